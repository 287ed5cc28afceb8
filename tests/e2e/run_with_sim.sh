#!/usr/bin/env bash
# The launcher of `make run`: the program opens with the controller
# simulator behind COM2, and quitting the program stops the simulator.
. "$(dirname "$0")/tmux_helpers.bash"

# A folder of its own, as `make run` gives it, holding the help file of an
# older build: the launcher renews it.
work=$WORKDIR/run
mkdir "$work"
printf 'old help\n' > "$work/ORAHELP.HLP"
log=$work/ora-sim.log
start_in_tmux "$ORA_SOURCE_DIR/tools/run_with_sim.sh" "$ORA_BUILD_DIR" "$work"
wait_for "Tovább"
cmp -s "$work/ORAHELP.HLP" "$ORA_BUILD_DIR/ORAHELP.HLP" || fail "the help file was not renewed from the build"
grep -q "pseudo-terminal /dev/pts/[0-9]* at 4800 baud 8E2" "$log" || fail "simulator log: $(cat "$log")"
keys Enter
wait_gone "Tovább"
keys F10
wait_for "[exit 0]"
grep -q "stopped by signal 15" "$log" || fail "the simulator was not stopped: $(cat "$log")"
