#!/usr/bin/env bash
# The line faults a user meets, each in its own run from a shell with slot 3
# loaded from ora.dat: no controller (the simulator silent, alone on the
# line or with another program that has it open too), the adapter
# unplugged in the middle of a read and of a send (the line drops), and the
# controller at another speed or frame format than hom.cfg (every byte
# garbled). Each ends with the program's message; the list still shows the
# loaded lines, ora.dat is untouched, and the shell gets its terminal back.
. "$(dirname "$0")/tmux_helpers.bash"

write_program_file "$WORKDIR/ora.dat"
cp "$WORKDIR/ora.dat" "$WORKDIR/ora.dat.orig"

# fault_run "SIMULATOR SWITCHES" OPERATION_KEY WINDOW_TEXT [BOX_TEXT]: the
# operation (Alt+letter in the controller dialog; a send is confirmed) fails
# with WINDOW_TEXT in the progress window, which a key closes, and then
# BOX_TEXT in a box when given.
fault_run() {
    local switches=$1 op=$2 window=$3 why=${4:-} before
    start_with_sim $switches
    open_list
    keys M-b                        # "Betöltés"
    wait_for "$SLOT3_LINE"
    before=$(slot_lines)
    close_list
    open_controller
    keys "$op"
    if [ "$op" = M-v ]; then
        wait_for "Folytassam ?"
        keys Enter
    fi
    wait_for "$window" 10
    wait_for "Ellenőrizze a helyes öszzeköttetést!"
    keys Enter                      # the window waits for a key
    wait_gone "$window"
    if [ -n "$why" ]; then
        box "A soros port nem használható:" "COM2: /dev/pts/" "$why"
    fi
    screen | grep -q "Hiba !" && fail "$switches: another error box"
    close_controller
    open_list
    [ "$(slot_lines)" = "$before" ] || fail "$switches: the list changed: $(slot_lines)"
    close_list
    quit_ora
    cmp -s "$WORKDIR/ora.dat" "$WORKDIR/ora.dat.orig" || fail "$switches: ora.dat changed"
}

# No controller: the read gives up after its synchronisations; so does the clock.
fault_run --mute M-k "Timeout !!!"
sim_log | grep -q "not sent (--mute)" || fail "the simulator answered"
start_with_sim --mute
open_controller
keys M-d                            # "Dátum / idô kiolvasás"
box "Timeout!" "Ellenőrizze a helyes" "öszzeköttetést!"
close_controller
quit_ora

# A forgotten program that has the line open too (it would eat the answers):
# each time-out names it, found by the device behind COM2's link.
start_with_sim --mute
shell=$(tmux -L "$SOCK" display-message -p -t e2e '#{pane_pid}')
wait_until 10 pgrep -P "$(pgrep -P "$shell")" -x ora >/dev/null || fail "no program under the simulator's runner"
line=$(tr '\0' '\n' </proc/"$(pgrep -P "$(pgrep -P "$shell")" -x ora)"/environ | sed -n 's/^ORA_COM2=//p')
sleep 300 <"$line" &
other=$!
trap 'kill "$other" 2>/dev/null || true; cleanup' EXIT
wait_until 10 grep -qx sleep /proc/$other/comm || fail "the other program did not start"
named="Más program is nyitva tartja: sleep (PID $other)."
open_controller
keys M-d                            # "Dátum / idô kiolvasás"
box "Timeout!" "Ellenőrizze a helyes" "$named"
keys M-k
wait_for "Timeout !!!" 10
wait_for "$named"
keys Enter
wait_gone "Timeout !!!"
kill "$other"
trap cleanup EXIT
close_controller
quit_ora

# Unplugged: the line drops after slot 18's request, and in the send's tenth frame.
fault_run "--drop-after 20" M-k "Timeout !!!" "A vonal megszakadt, az eszköz eltűnt."
fault_run "--drop-after 200" M-v "Timeout !!!" "A vonal megszakadt, az eszköz eltűnt."
sim_log | grep -q "the line dropped after 200 bytes" || fail "the line did not drop"

# Another speed than hom.cfg's (none: 4800), and another frame format (8E1 there).
fault_run "--speed 9600" M-k "Timeout !!!"
sim_log | grep -q "so bytes arrive garbled" || fail "the bytes were not garbled"
printf '\x03\x01\x02' >"$WORKDIR/hom.cfg"
fault_run "" M-v "Timeout !!!"
sim_log | grep -q "the program's end is at 4800 baud, 1 stop bit" ||
    fail "hom.cfg's format not used: $(sim_log | grep line:)"
sim_log | grep -q "program frame" && fail "a frame got through the garbled line"
echo "line faults e2e: ok"
