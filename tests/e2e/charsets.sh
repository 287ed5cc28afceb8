#!/usr/bin/env bash
# The program in terminals that are not UTF-8: an ISO-8859-2 one (luit turns
# it into the UTF-8 of tmux, as a Latin-2 terminal would show it) keeps every
# Hungarian letter and draws its lines with the terminal's line-drawing set;
# the C locale gets the letters without accents; NO_COLOR gets no colours.
. "$(dirname "$0")/tmux_helpers.bash"

locales=$(bash "$ORA_SOURCE_DIR/tests/make_latin2_locale.sh" "$ORA_BUILD_DIR/test-locales")
cp "$ORA_BUILD_DIR/ORAHELP.HLP" "$WORKDIR/"

# No replacement characters, no C1 controls shown as something, no stray bytes.
clean_screen() {
    local s
    s=$(screen)
    if grep -qP '[\x{80}-\x{9F}\x{FFFD}]' <<< "$s"; then fail "garbage on the screen"; fi
}

start_in_tmux "LOCPATH='$locales' LC_ALL=hu_HU luit -- '$ORA_BUILD_DIR/ora'"
wait_for "Tovább"
wait_for "Súgó: F1 billentyű" || fail "letters lost in ISO-8859-2"
wait_for "Mikrogép kapcsolóórához" || fail "letters lost in ISO-8859-2"
# The information box's double frame, drawn with the terminal's single lines.
wait_until 10 eval "screen | grep -qE '▒┌─+┐▒'" || fail "no frame from the line-drawing set"
clean_screen
keys F1
wait_for "A kapcsolóóra programozója"
clean_screen
close_help_and_quit

start_in_tmux "LC_ALL=C luit -- '$ORA_BUILD_DIR/ora'"
wait_for "Tovabb"
wait_for "Sugo: F1 billentyu" || fail "no plain letters in the C locale"
wait_line 25 "F3 Szerkesztes │   F6 Mikrogep │   F10 Kilepes │" || fail "status line"
clean_screen
keys Enter
wait_gone "Tovabb"
keys F10
wait_for "[exit 0]"
next_server

# NO_COLOR: the monochrome palette (its markers show the default button), so
# no colour reaches the terminal: the escapes tmux shows for the pane carry
# attributes and the default colours (39, 49) only.
start_in_tmux "NO_COLOR=1 '$ORA_BUILD_DIR/ora'"
wait_for "»[Tovább]«"
colours=$(tmux -L "$SOCK" capture-pane -p -e -t e2e | grep -oP '\e\[[0-9;]*m' | grep -E '\[(.*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;|m)' || true)
[ -z "$colours" ] || fail "colours with NO_COLOR: $(head -3 <<< "$colours" | cat -v)"
keys Enter
wait_gone "Tovább"
keys F10
wait_for "[exit 0]"
echo "charsets e2e: ok"
