#!/usr/bin/env bash
# A folder named ORAHELP.HLP: F1 gives the error box and the program goes on.
. "$(dirname "$0")/tmux_helpers.bash"

mkdir "$WORKDIR/ORAHELP.HLP"
start_in_tmux "$ORA_BUILD_DIR/ora"
wait_for "Tovább"
keys F1
wait_for "A helpfile-t nem lehet megnyitni"
keys Enter
wait_gone "A helpfile-t nem lehet megnyitni"
keys Enter                      # closes the information box
wait_gone "Tovább"
keys F10
wait_for "[exit 0]"
