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
# The simulator writes its log in the background: wait for the line.
wait_until 10 grep -q "pseudo-terminal /dev/pts/[0-9]* at 4800 baud 8E2" "$log" ||
    fail "simulator log: $(cat "$log")"
[ -f "$work/ora-sim.pid" ] || fail "no ora-sim.pid while the simulator runs"
keys Enter
wait_gone "Tovább"
keys F10
wait_for "[exit 0]"
[ -f "$work/ora-sim.pid" ] && fail "ora-sim.pid left behind"
grep -q "stopped by signal 15" "$log" || fail "the simulator was not stopped: $(cat "$log")"
