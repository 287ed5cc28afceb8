#!/usr/bin/env bash
# Terminals smaller than 80x25: a notice in place of the screen, and after it
# the screen as it would have been, a dialog still open with what was typed
# into it; F10 and Ctrl-C quit from behind the notice. Above 80x25 a centred
# dialog is centred at every size, any other window kept whole inside.
. "$(dirname "$0")/tmux_helpers.bash"

resize() { tmux -L "$SOCK" resize-window -t e2e -x "$1" -y "$2"; }
# below_clock: the screen without its first line (the clock ticks), with colours.
below_clock() { tmux -L "$SOCK" capture-pane -e -p -t e2e | tail -n +2; }
cursor() { tmux -L "$SOCK" display-message -p -t e2e '#{cursor_x},#{cursor_y}'; }

# --- the start-up screen at 80x25, to compare with ------------------------------
start_in_tmux "$ORA_BUILD_DIR/ora"
wait_for "Tovább"
usual=$(below_clock)
keys Enter
wait_gone "Tovább"
keys F10
wait_for "[exit 0]"
next_server

# --- started at 60x20 ---------------------------------------------------------
COLS=60 ROWS=20 start_in_tmux "$ORA_BUILD_DIR/ora"
wait_for "Legalább 80x25 karakteres terminál kell (most: 60x20)"
screen | grep -qF "Tovább" && fail "the information box shows on a 60x20 terminal"
resize 80 25
wait_for "Tovább"
[ "$(below_clock)" = "$usual" ] || fail "after the notice the screen is not the usual one"

# A dialog with something typed into it, behind the notice and back.
keys Enter                      # closes the information box
wait_for "Szerkesztés  F3"
keys Escape
wait_gone "Szerkesztés  F3"
keys F3
wait_for "Programok"
keys Enter                      # the edit dialog of slot 1
wait_for "Bekapcsolás"
keys Space                      # a day: the times are shown
wait_for "Vasárnap"
keys Tab
keys -l "6:05"
wait_for " 6:05"
before=$(below_clock)
cursor_before=$(cursor)
resize 70 20
wait_for "(most: 70x20)"
wait_gone "Bekapcsolás"
resize 80 25
wait_for "Bekapcsolás"
[ "$(below_clock)" = "$before" ] || fail "the edit dialog is not as it was before the notice"
[ "$(cursor)" = "$cursor_before" ] || fail "the cursor moved: $(cursor), was $cursor_before"
next_server

# --- quitting from behind the notice, a dialog open under it --------------------
for quit in F10:0 C-c:130; do
    start_ora "$ORA_BUILD_DIR/ora"
    open_list
    resize 60 20
    wait_for "(most: 60x20)"
    keys "${quit%%:*}"
    back_at_prompt "${quit##*:}"
    next_server
done

# --- shrinking above 80x25 ------------------------------------------------------
# The list (80 columns) centred on 100 columns starts at column 10 of row 8;
# at 85 columns it is centred again, at column 2, and at 100 at column 10.
COLS=100 ROWS=30 start_in_tmux "$ORA_BUILD_DIR/ora"
past_start_up
keys F3
wait_for "Programok"
wait_line 8 '^▓{10}╔═+ Szerkesztés ═+╗▓{10}$'
resize 85 30
wait_line 8 '^▓{2}╔═+ Szerkesztés ═+╗▓{3}$'
screen | grep -qF "Vissza" || fail "the list's buttons are not on the screen"
resize 100 30
wait_line 8 '^▓{10}╔═+ Szerkesztés ═+╗▓{10}$'
keys Escape
wait_gone "Programok"
keys F10
wait_for "[exit 0]"
next_server

# --- three windows from 120x40 down to 80x25, through the notice and back -------
# The controller dialog (40x16) and the settings dialog (59x12) centred, the
# help window dragged by its title towards the bottom right corner.
mouse() { keys -l $'\e[<'"$1;$(($2 + 1));$(($3 + 1))$4"; }
COLS=120 ROWS=40 start_in_tmux "$ORA_BUILD_DIR/ora"
past_start_up
keys F6
wait_for "═ Mikrogép ═"
keys M-s
wait_for "═ Konfiguráció ═"
keys F1
wait_for "═ Help ═"
wait_line 12 '^▓{35}╔═\[■\]═+ Help ═+\[↑\]═╗▓{35}$'
mouse 0 50 11 M
mouse 32 75 25 M
mouse 32 100 35 M
mouse 0 100 35 m
wait_line 36 '^▓{85}╔═\[■\]═+ Help'
resize 80 25
# Centred on the 80x23 desktop: the controller dialog at (20, 4), the settings
# dialog at (10, 6) over it; the help window scaled and moved in to end at the
# screen's last column and row.
wait_line 5 '^▓{20}╔═+ Mikrogép ═+╗▓{20}$'
wait_line 7 '^▓{10}╔═+ Konfiguráció ═+╗▓{11}$'
wait_line 20 '^▓{20}╚═+║'   # its bottom, the help window over its right end
help_top=$(screen | grep -n '═ Help ═' | cut -d: -f1)
[ -n "$help_top" ] || fail "the help window's title is not on the screen"
help_re='╔═\[■\]═+ Help ═+\[↑\]═╗$'
[[ $(screen | sed -n "${help_top}p") =~ $help_re ]] || fail "the help window's top is cut"
help_re='╚═◄.*►═╝$'
[[ $(screen | sed -n 25p) =~ $help_re ]] || fail "the help window's bottom is not on the last row"
before=$(below_clock)
resize 70 20
wait_for "(most: 70x20)"
resize 80 25
wait_for "═ Help ═"
[ "$(below_clock)" = "$before" ] || fail "after the notice the windows are not where they were"
keys Escape
wait_gone "═ Help ═"
keys Escape
wait_gone "═ Konfiguráció ═"
wait_line 5 '^▓{20}╔═+ Mikrogép ═+╗▓{20}$'
keys Escape
wait_gone "═ Mikrogép ═"
keys F10
wait_for "[exit 0]"
