#!/usr/bin/env bash
# The program at 80x25: menu bar, clock, status line, the information box,
# the help window of the highlighted menu item, and F10.
. "$(dirname "$0")/tmux_helpers.bash"

cp "$ORA_BUILD_DIR/ORAHELP.HLP" "$WORKDIR/"
start_in_tmux "$ORA_BUILD_DIR/ora"
wait_for "Tovább"
wait_line 1 "Szerkesztés  Mikrogép  Exit" || fail "menu bar: $(screen | head -1)"
# The clock ends at the right edge: year.month.day weekday  h:mm.ss
wait_line 1 '[0-9]{4}\.[^.]+\.[ 0-9][0-9] [^ ]+  [ 0-9]?[0-9]:[0-9]{2}\.[0-9]{2}$' 5
wait_line 25 "F1 Help │   F3 Szerkesztés │   F6 Mikrogép │   F10 Kilépés │" ||
    fail "status line: $(screen | sed -n 25p)"

keys F1                         # help over the information box: context 0
wait_for "A kapcsolóóra programozója"
help_top=$(screen | grep -n "═ Help ═" | cut -d: -f1)
help_line=$(screen | sed -n "${help_top}p")
[ "$help_top" = 4 ] && [ "${help_line:15:1}" = "╔" ] || fail "help window (50x18) not centred: row $help_top"
keys Escape
wait_gone "A kapcsolóóra programozója"
wait_for "Tovább"
keys Enter                      # closes the information box
wait_gone "Tovább"
wait_for "Szerkesztés  F3"      # the first menu is open without a key
keys Right                      # highlight "Mikrógép"
wait_for "Mikrógép  F6"
keys F1
wait_for "═ Help ═"             # the window's title: the status line says "Help" too
wait_for "Mikrogép (F6)"        # the controller dialog's topic
keys Escape
wait_gone "Mikrogép (F6)"
keys Escape
wait_gone "Mikrógép  F6"
keys F10
wait_for "[exit 0]"
