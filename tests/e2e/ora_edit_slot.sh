#!/usr/bin/env bash
# The program at 80x25: F3, slot 3 edited to Monday 08:30-17:45, daily, three
# times, outputs 1 and 3; the list line, the saved bytes of ora.dat, and the
# same line again after a restart and "Betöltés"; times then typed and left
# with Tab reach the list by Alt-R.
. "$(dirname "$0")/tmux_helpers.bash"

LINE=" 3. Hétfő  8.30-tól     - Hétfő 17.45-ig    , 3 napig     ,1.[*] 2.[-] 3.[*]"

cp "$ORA_BUILD_DIR/ORAHELP.HLP" "$WORKDIR/"
start_ora "$ORA_BUILD_DIR/ora"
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

close_list
quit_ora

# A new run starts with empty slots; "Betöltés" brings slot 3 back.
start_ora "$ORA_BUILD_DIR/ora"
open_list
wait_for " 3. Üres"
keys M-b
wait_for "$LINE"
screen | grep -q "Hiba" && fail "an error box after loading"

# Times typed and left with Tab, then Alt-R: "Rendben" stores what they show.
key Down Down Enter             # slot 3 again
wait_for "Bekapcsolás"
key Tab                         # the switch-on time
keys -l "12:00"
key Tab Tab                     # past the switch-off day, no check
keys -l "13:30"
key Tab
keys M-r
wait_gone "Bekapcsolás"
wait_for " 3. Hétfő 12.00-tól     - Hétfő 13.30-ig    , 3 napig     ,1.[*] 2.[-] 3.[*]"
close_list
quit_ora
