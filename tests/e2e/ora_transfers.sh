#!/usr/bin/env bash
# The program against the controller simulator, as `make run` starts them:
# two slots edited and sent, the program quit and started again, the
# programs read back into the list with the same lines; the controller's
# clock set from the PC and read back.
. "$(dirname "$0")/tmux_helpers.bash"

LINE3=" 3. Hétfő  8.30-tól     - Hétfő 17.45-ig    , 3 napig     ,1.[*] 2.[-] 3.[*]"
LINE4=" 4. Kedd  6.05-tol      - Kedd 19.40-ig     , 2 napig     ,1.[-] 2.[*] 3.[-]"

# key NAME... : one key at a time, so that no two run together into one
# escape sequence.
key() {
    local k
    for k in "$@"; do
        keys "$k"
        sleep 0.15
    done
}

start_program() {
    start_in_tmux "$ORA_SOURCE_DIR/tools/run_with_sim.sh" "$ORA_BUILD_DIR" "$WORKDIR"
    wait_for "Tovább"
    keys Enter                      # the information box
    wait_for "Szerkesztés  F3"      # the menu opened by itself
    keys Escape
    wait_gone "Szerkesztés  F3"
}

quit_program() {
    keys F10
    wait_for "[exit 0]"
    tmux -L "$SOCK" kill-session -t e2e
}

# edit_slot DOWNS DAYSTEPS ON OFF COUNTSTEPS OUTPUTKEYS...
edit_slot() {
    local downs=$1 days=$2 on=$3 off=$4 counts=$5 i
    shift 5
    for ((i = 0; i < downs; i++)); do key Down; done
    key Enter
    wait_for "Bekapcsolás"
    for ((i = 0; i < days; i++)); do key Space; done
    key Tab
    keys -l "$on"
    key Enter Enter
    keys -l "$off"
    key Enter Space                 # Naponta
    wait_for "Naponta"
    key Enter
    for ((i = 0; i < counts; i++)); do key Space; done
    key "$@"
    wait_gone "Bekapcsolás"
}

start_program
keys F3
wait_for "Programok"
wait_for " 3. Üres"
edit_slot 2 2 " 8:30" "17:45" 2 Enter Space Enter Enter Space Enter Enter
wait_for "$LINE3"
edit_slot 1 3 " 6:05" "19:40" 1 Enter Enter Space Enter Enter Enter
wait_for "$LINE4"
keys Escape
wait_gone "Programok"

keys F6
wait_for "═ Mikrogép ═"
keys M-v                            # "Vezérlô adatok letöltése"
wait_for "Folytassam ?"
keys Enter
wait_for "Program átküldés."
wait_gone "Program átküldés." 20
screen | grep -q "Hiba" && fail "an error after sending"
grep -q "rx 02 01 08 30 01 17 45 01 03 05 07 9E 09 C9 53 00 11 DB | program frame" "$WORKDIR/ora-sim.log" ||
    fail "slot 3 not sent: $(tail -5 "$WORKDIR/ora-sim.log")"
keys Escape
wait_gone "═ Mikrogép ═"
quit_program

# A new run starts with empty slots; the controller still holds the programs.
start_program
keys F3
wait_for " 3. Üres"
screen | grep -qF "$LINE4" && fail "slot 4 already there before the read"
keys Escape
wait_gone "Programok"
keys F6
wait_for "═ Mikrogép ═"
keys M-k                            # "Vezérlô adatok kiolvasása"
wait_for "Program olvasás."
wait_gone "Program olvasás." 20
screen | grep -q "Hiba" && fail "an error after reading"
keys Escape
wait_gone "═ Mikrogép ═"
keys F3
wait_for "$LINE3"
wait_for "$LINE4"
keys Escape
wait_gone "Programok"

# The clock: set from the PC, then read back.
months=(Január Február Március Ćprilis Május Június Július Augusztus Szeptember OktĽber November December)
days=(Vasárnap Hétfô Kedd Szerda Csütörtök Péntek Szombat)
shown() {   # the date and time lines the box shows for the moment `date` gives
    local y m d w H M
    read -r y m d w H M < <(date '+%Y %-m %-d %w %-H %-M')
    printf ' %s.%s.%2d %s|%2d:%02d\n' "$y" "${months[m - 1]}" "$d" "${days[w]}" "$H" "$M"
}
keys F6
wait_for "═ Mikrogép ═"
keys M-l                            # "Dátum / idô letöltése"
wait_for "Beállítási adatok feltöltve"
keys Enter
wait_gone "Beállítási adatok feltöltve"
before=$(shown)
keys M-d                            # "Dátum / idô kiolvasás"
wait_for "Adatok letöltve"
after=$(shown)
box=$(screen)
found=no
for want in "$before" "$after"; do
    if grep -qF -- "${want%|*}" <<<"$box" && grep -qF -- "${want#*|}" <<<"$box"; then found=yes; fi
done
[ "$found" = yes ] || fail "the clock read back is not the PC's: wanted ${before} or ${after}"
keys Enter
wait_gone "Adatok letöltve"
keys Escape
wait_gone "═ Mikrogép ═"
quit_program
