#!/usr/bin/env bash
# A working session against the controller simulator, as `make run` starts
# them, from a shell: two slots edited and saved; the program started again,
# the file loaded and sent; started a third time with empty slots, the
# programs read back with the same lines; the controller's clock set from
# the PC and read back; the programs stored in the EEPROM. Every run ends
# at the shell's prompt on a terminal as it was.
. "$(dirname "$0")/tmux_helpers.bash"

LINE3=" 3. Hétfő  8.30-tól     - Hétfő 17.45-ig    , 3 napig     ,1.[*] 2.[-] 3.[*]"
LINE4=" 4. Kedd  6.05-tol      - Kedd 19.40-ig     , 2 napig     ,1.[-] 2.[*] 3.[-]"

# --- edit two slots and save ---------------------------------------------------
start_with_sim --fast
open_list
wait_for " 3. Üres"
edit_slot 2 2 " 8:30" "17:45" 2 Enter Space Enter Enter Space Enter Enter
wait_for "$LINE3"
edit_slot 1 3 " 6:05" "19:40" 1 Enter Enter Space Enter Enter Enter
wait_for "$LINE4"
saved=$(slot_lines)
keys M-k                            # "Kimentés"
for ((i = 0; i < 50; i++)); do [ -s "$WORKDIR/ora.dat" ] && break; sleep 0.1; done
[ "$(stat -c %s "$WORKDIR/ora.dat")" = 910 ] || fail "ora.dat is not 910 bytes"
screen | grep -q "Hiba" && fail "an error box after saving"
close_list
quit_ora

# --- start again, load, send -----------------------------------------------------
start_with_sim --fast
open_list
wait_for " 3. Üres"
keys M-b                            # "Betöltés"
wait_for "$LINE4"
[ "$(slot_lines)" = "$saved" ] || fail "loaded lines differ from the saved ones"
close_list
open_controller
keys M-v                            # "Vezérlô adatok letöltése"
wait_for "Folytassam ?"
keys Enter
wait_for "Program átküldés."
wait_gone "Program átküldés." 20
screen | grep -q "Hiba" && fail "an error after sending"
sim_log | grep -q "rx 02 01 08 30 01 17 45 01 03 05 07 9E 09 C9 53 00 11 DB | program frame" ||
    fail "slot 3 not sent"
close_controller
quit_ora

# --- a third run: empty slots until the programs are read back -------------------
start_with_sim                      # at line rate: the progress window stays long enough to see
open_list
wait_for " 3. Üres"
screen | grep -qF "$LINE4" && fail "slot 4 already there before the read"
close_list
open_controller
keys M-k                            # "Vezérlô adatok kiolvasása"
wait_for "Program olvasás."
wait_gone "Program olvasás." 20
screen | grep -q "Hiba" && fail "an error after reading"
close_controller
open_list
wait_for "$LINE4"
[ "$(slot_lines)" = "$saved" ] || fail "lines read back differ: $(slot_lines)"
close_list

# The clock: set from the PC, then read back.
open_controller
keys M-l                            # "Dátum / idô letöltése"
box "Beállítási adatok feltöltve"
read_clock_box "the clock read back is not the PC's"

# The EEPROM: every slot stored as the controller holds it.
keys M-e                            # "Adatok SEEPROM-ba"
wait_for "A SEEPROM-ban lévő adatok törlődnek"
keys Enter
wait_for "Program beírás SEEPROM-ba."
wait_gone "Program beírás SEEPROM-ba." 30
screen | grep -q "Hiba" && fail "an error after the EEPROM write"
close_controller
quit_ora                            # stops the simulator, which saves its state
programs=$(grep '^program ' "$WORKDIR/ora-sim.state" | cut -d' ' -f2-)
eeprom=$(grep '^eeprom ' "$WORKDIR/ora-sim.state" | cut -d' ' -f2-)
[ "$(wc -l <<<"$eeprom")" = 50 ] && [ "$eeprom" = "$programs" ] ||
    fail "the EEPROM does not hold the programs: $(diff <(echo "$programs") <(echo "$eeprom") | head)"
echo "session e2e: ok"
