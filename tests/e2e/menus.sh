#!/usr/bin/env bash
# The menu bar and status line in a real terminal: the first submenu is open
# at start, Esc closes it, Alt+M opens another, Enter issues its command, an
# item key works from anywhere, F10 ends the program and the terminal comes back.
source "$(dirname "$0")/tmux_helpers.bash"

demo="$ORA_BUILD_DIR/menu_demo"
[ -x "$demo" ] || fail "menu_demo is not built"

row() { screen | sed -n "$(($1 + 1))p"; }
# wait_row N PATTERN: until screen row N matches the extended regex.
wait_row() {
    local i
    for ((i = 0; i < 100; i++)); do
        row "$1" | grep -qE -- "$2" && return 0
        sleep 0.1
    done
    return 1
}
# wait_row_without N TEXT: until screen row N no longer shows TEXT.
wait_row_without() {
    local i
    for ((i = 0; i < 100; i++)); do
        row "$1" | grep -qF -- "$2" || return 0
        sleep 0.1
    done
    return 1
}

start_in_tmux "$demo"
wait_for "F10 Kilépés │" || fail "status line not shown"
wait_row 0 "^  Szerkesztés  Mikrogép  Exit( |$)" || fail "menu bar not shown"

# Alt+S was posted before the loop started: its box hangs below the bar,
# the key hint right-aligned against the frame.
wait_row 1 "^ ┌─+┐" || fail "first submenu not open at start"
wait_row 2 "^ │ Szerkesztés  F3 │" || fail "Szerkesztés item or its hint not shown"

keys Escape
wait_row_without 1 "┌" || fail "Esc did not close the menu"

keys M-m
wait_row 2 "│ Mikrógép  F6 │" || fail "Alt+M did not open the Mikrogép box"

keys Enter
wait_for "Konf chosen" || fail "the item's command did not act"
wait_row_without 1 "┌" || fail "box still shown after choosing"

# An item's key from anywhere.
keys F3
wait_for "Edit chosen" || fail "F3 did not issue its command"

keys M-e
wait_row 2 "│ Kilépés  F10 │" || fail "Exit box not open"
keys F10
wait_for "[exit 0]" || fail "F10 did not end the program"
screen | grep -qF "Kilépés" && fail "the program's screen is still shown after exit"
echo "menus e2e: ok"
