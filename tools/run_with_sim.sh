#!/usr/bin/env bash
# Runs the program against the controller simulator: the simulator on a
# pseudo-terminal, the program's COM2 pointed at it. Quitting the program
# stops the simulator.
#
#   tools/run_with_sim.sh [BUILD_DIR [WORK_DIR]]
#
# BUILD_DIR holds ora, ora-sim and ORAHELP.HLP (default build). The program
# runs in WORK_DIR (default BUILD_DIR; made when missing), where it keeps
# hom.cfg and ora.dat; the simulator keeps ora-sim.state and writes its
# exchange to ora-sim.log there, and its process id is in ora-sim.pid while
# it runs. The help file is copied from BUILD_DIR on
# every run, so a rebuilt one is what F1 shows. Extra simulator switches
# (faults, speed) come from ORA_SIM_ARGS.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
mkdir -p "${2:-$build}"
work=$(cd "${2:-$build}" && pwd)
cd "$work"
[ "$work" -ef "$build" ] || cp "$build/ORAHELP.HLP" .

# shellcheck disable=SC2086 # ORA_SIM_ARGS is a list of switches
coproc SIM { exec "$build/ora-sim" --state ora-sim.state --log ora-sim.log ${ORA_SIM_ARGS:-} </dev/null; }
sim_pid=$SIM_PID
echo "$sim_pid" > ora-sim.pid
stop_sim() {
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
    rm -f ora-sim.pid
}
trap stop_sim EXIT

if ! read -r -t 10 pty <&"${SIM[0]}"; then
    echo "the controller simulator did not start (see $work/ora-sim.log)" >&2
    exit 1
fi

status=0
ORA_COM2=$pty "$build/ora" || status=$?
stop_sim
echo "controller simulator log: $work/ora-sim.log"
exit "$status"
