#!/usr/bin/env bash
# The showcase in a real terminal at 80x25: every dialog opened through the
# menu by keyboard and through the status line by mouse, closed with Esc or
# its buttons; then the program quits and the terminal comes back.
. "$(dirname "$0")/tmux_helpers.bash"

prog="$ORA_BUILD_DIR/tv_showcase"
[ -x "$prog" ] || fail "tv_showcase is not built"

row() { screen | sed -n "$(($1 + 1))p"; }
pane() { tmux -L "$SOCK" display-message -p -t e2e "$1"; }

# click X Y: a left click at the 0-based cell, as an xterm reports it (SGR).
click() {
    keys -l $'\e[<0;'"$(($1 + 1));$(($2 + 1))M"
    keys -l $'\e[<0;'"$(($1 + 1));$(($2 + 1))m"
}
# column ROW TEXT: the 0-based column where TEXT starts on screen row ROW.
column() {
    local line prefix
    line=$(row "$1")
    [[ $line == *"$2"* ]] || fail "row $1 does not show: $2"
    prefix=${line%%"$2"*}
    echo "${#prefix}"
}
# click_text ROW TEXT: clicks the first character of TEXT on row ROW.
click_text() { click "$(column "$1" "$2")" "$1"; }
# result TEXT: the result window reports what the last dialog ended with.
result() { wait_line 20 "^║ $1 +║$" || fail "result is not: $1"; }

start_in_tmux "$prog"
wait_for "Alt-X Kilépés"
wait_line 1 '^  Ablakok  Kilépés *$' || fail "menu bar: $(row 0)"
[[ $(row 24) == " F2 Beállítás  F3 Lista  F4 Szövegek  F5 Hiba  F6 Rendben  Alt-X Kilépés"* ]] ||
    fail "status line: $(row 24)"
result "ready"
[ "$(pane '#{mouse_sgr_flag}#{mouse_button_flag}')" = 11 ] || fail "mouse reports are not on"

# --- Settings: three clusters, the port cluster two rows tall ---------------
keys M-a
wait_for "│ Beállítások  F2 │"
wait_line 7 "│ Uzenetek +► │" || fail "nested submenu item: $(row 6)"
keys Enter
wait_for "Konfiguráció"
wait_for "(•) COM 2"
screen | grep -qF "COM 3" && fail "the hidden port row is drawn"
wait_for "(•) 4800"
keys Down M-f Down
wait_for "(•) 9600"
wait_for "(•)  8bit / 1stop / páratlan"
keys M-p Down      # onto COM 3: chosen, not shown
wait_for "( ) COM 2"
screen | grep -qF "(•) COM" && fail "a port is shown chosen"
keys Enter
wait_gone "Konfiguráció"
result "settings: OK 4 2 4"

click_text 24 "F2 Beállítás"
wait_for "Konfiguráció"
wait_for "(•) 9600"
keys Up
wait_for "(•) 4800"
click_text 15 "Vissza"
wait_gone "Konfiguráció"
result "settings: Cancel 4 2 4"

# --- The list: scroll bar and a search that finds nothing -------------------
keys M-a l
wait_for "Program 01  Hétfő"
keys PageDown
wait_for "Program 09  Kedd"
screen | grep -qF "Program 01" && fail "PgDn did not scroll"
keys End C-PageDown
wait_for "Program 50  Hétfő"
# Typed letters are taken and move nothing; Tab then brightens the default
# button, a sign the letters were handled.
keys p r o Tab
wait_fg "iválaszt" 97 || fail "Tab did not reach the button"
row 15 | grep -qF "Program 50" || fail "typing moved the list: $(screen)"
keys Enter
wait_gone "Programok"
result "list: OK item 50"

click_text 24 "F3 Lista"
wait_for "Program 01  Hétfő"
click 78 14        # the bar's trough, just above the down arrow: the end
wait_for "Program 50  Hétfő"
click 78 8         # the up arrow
click_text 10 "Program 45"
click_text 17 "Vissza"
wait_gone "Programok"
result "list: Cancel item 45"

# --- Static texts and the input line -----------------------------------------
keys M-a s
wait_for "═ Szövegek ═"
wait_for "                Középre igazított szöveg                "
wait_for "Ez a hosszú szöveg a"
wait_for "  behúzott sor"
wait_for " Minta "
keys -l "Kovács"
wait_for " Kovács "
keys Enter
wait_gone "═ Szövegek ═"
result "texts: OK \[Kovács\]"

click_text 24 "F4 Szövegek"
wait_for " Kovács "
keys -l "xyz"
wait_for " xyz "
keys BTab Enter    # Shift-Tab to Mégse, the last control
wait_gone "═ Szövegek ═"
result "texts: Cancel \[Kovács\]"

# --- Message boxes, one through the nested submenu -----------------------------
keys M-a u
wait_for "│ Hiba     F5 │" || fail "nested submenu did not open"
keys h
wait_for " Hiba ! "
wait_for "Az adatfájl nem olvasható, a lista"
wait_for "változatlan marad."
keys Enter
wait_gone " Hiba ! "
result "error: OK"

click_text 24 "F5 Hiba"
wait_for " Hiba ! "
keys Escape
wait_gone " Hiba ! "
result "error: Cancel"

keys M-a u r
wait_for "═  Rendben  ═"
wait_for "Az adatok elküldve"
wait_for "a vezérlőnek"
keys Tab Enter
wait_gone "a vezérlőnek"
result "confirm: Cancel"

click_text 24 "F6 Rendben"
wait_for "a vezérlőnek"
click_text 13 "OK"
wait_gone "a vezérlőnek"
result "confirm: OK"

# --- Quit through the menu; the terminal is the shell's again -----------------
keys M-k
wait_for "│ Kilépés  Alt-X │"
keys Enter
wait_for "[exit 0]"
screen | grep -qF "Kilépés" && fail "the program's screen is still shown"
[ "$(pane '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
[ "$(pane '#{mouse_sgr_flag}#{mouse_button_flag}#{mouse_standard_flag}')" = 000 ] || fail "mouse reports left on"
[ "$(pane '#{cursor_flag}')" = 1 ] || fail "cursor left hidden"
echo "tv_showcase e2e: ok"
