#!/usr/bin/env bash
# The program started from a folder without a help file finds the one beside
# it: F1 shows the help window. A copy with no help file anywhere near it, run
# from a folder holding a folder named ORAHELP.HLP: F1 gives the error box and
# the program goes on.
. "$(dirname "$0")/tmux_helpers.bash"

start_in_tmux "$ORA_BUILD_DIR/ora"
wait_for "Tovább"
keys F1
wait_for "A kapcsolóóra programozója"
screen | grep -qF "A helpfile-t nem lehet megnyitni" && fail "help not found beside the program"
close_help_and_quit

if [ -e /usr/local/share/ora/ORAHELP.HLP ]; then
    echo "an installed help file would be found: the error box is not checked"
    exit 0
fi
mkdir "$WORKDIR/bin" "$WORKDIR/ORAHELP.HLP"
cp "$ORA_BUILD_DIR/ora" "$WORKDIR/bin/"
start_in_tmux "$WORKDIR/bin/ora"
wait_for "Tovább"
keys F1
wait_for "A helpfile-t nem lehet megnyitni"
keys Enter
wait_gone "A helpfile-t nem lehet megnyitni"
keys Enter                      # closes the information box
wait_gone "Tovább"
keys F10
wait_for "[exit 0]"
