#!/usr/bin/env bash
# The program at 80x25: F3, slot 3 edited to Monday 08:30-17:45, daily, three
# times, outputs 1 and 3; the list line, the saved bytes of ora.dat, and the
# same line again after a restart and "Betöltés".
. "$(dirname "$0")/tmux_helpers.bash"

LINE=" 3. Hétfő  8.30-tól     - Hétfő 17.45-ig    , 3 napig     ,1.[*] 2.[-] 3.[*]"

# key NAME... : one key at a time, so that no two run together into one
# escape sequence.
key() {
    local k
    for k in "$@"; do
        keys "$k"
        sleep 0.15
    done
}

open_list() {
    wait_for "Tovább"
    keys Enter                      # the information box
    wait_for "Szerkesztés  F3"      # the menu opened by itself
    keys Escape
    wait_gone "Szerkesztés  F3"
    keys F3
    wait_for "Programok"
}

cp "$ORA_BUILD_DIR/ORAHELP.HLP" "$WORKDIR/"
start_in_tmux "$ORA_BUILD_DIR/ora"
open_list
wait_for " 3. Üres"
key Down Down Enter             # slot 3, "Szerkesztés" by Enter
wait_for "Bekapcsolás"
key Space Space                 # Vasárnap, then Hétfő
wait_for "Hétfő"
key Tab                         # the switch-on time
keys -l " 8:30"
key Enter Enter                 # checked; past the switch-off day
keys -l "17:45"
key Enter                       # stores both times; on to the repeat type
key Space                       # Naponta
wait_for "Naponta"
key Enter Space Space           # the count: 3-szor
wait_for "3-szor"
key Enter Space Enter Enter Space   # outputs 1 and 3 on
key Enter Enter                 # "Rendben"
wait_gone "Bekapcsolás"
wait_for "$LINE"

keys M-k                        # "Kimentés"
for ((i = 0; i < 50; i++)); do [ -s "$WORKDIR/ora.dat" ] && break; sleep 0.1; done
size=$(stat -c %s "$WORKDIR/ora.dat")
[ "$size" = 910 ] || fail "ora.dat is $size bytes"
slot3=$(od -An -tx1 -j $((10 + 2 * 18)) -N 18 "$WORKDIR/ora.dat" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
[ "$slot3" = "03 01 08 30 01 17 45 01 03 05 07 9e 09 c9 53 00 11 db" ] || fail "slot 3 in ora.dat: $slot3"

keys Escape
wait_gone "Programok"
keys F10
wait_for "[exit 0]"

# A new run starts with empty slots; "Betöltés" brings slot 3 back.
tmux -L "$SOCK" kill-session -t e2e
start_in_tmux "$ORA_BUILD_DIR/ora"
open_list
wait_for " 3. Üres"
keys M-b
wait_for "$LINE"
screen | grep -q "Hiba" && fail "an error box after loading"
keys Escape
wait_gone "Programok"
keys F10
wait_for "[exit 0]"
