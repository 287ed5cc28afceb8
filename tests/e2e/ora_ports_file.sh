#!/usr/bin/env bash
# The ports file as the full-screen program takes it: `ora ports --set`
# points COM2 (the default port) at a stable by-id style name of the
# simulator's line, and the program reads the controller's clock through it
# with no ORA_COM2 set. A bad line of the file is named in a box at
# start-up, with its file and line, and the good lines still serve.
. "$(dirname "$0")/tmux_helpers.bash"

export XDG_CONFIG_HOME=$WORKDIR/config
PORTS=$XDG_CONFIG_HOME/ora/ports
"$ORA_BUILD_DIR/ora-sim" --fast --link "$WORKDIR/ttyCTRL" --state "$WORKDIR/ora-sim.state" \
    --log "$WORKDIR/ora-sim.log" </dev/null >"$WORKDIR/sim.out" 2>&1 &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; cleanup' EXIT
wait_until 10 test -L "$WORKDIR/ttyCTRL" || fail "the simulator made no link: $(cat "$WORKDIR/sim.out")"
mkdir -p "$WORKDIR/serial/by-id"
BYID=$WORKDIR/serial/by-id/usb-Test_Controller_T0001-if00-port0
ln -s "$(readlink "$WORKDIR/ttyCTRL")" "$BYID"

ORA_COM2='' "$ORA_BUILD_DIR/ora" ports --set COM2 "$BYID" >"$WORKDIR/set.out" 2>&1 ||
    fail "ports --set: $(cat "$WORKDIR/set.out")"
[ "$(cat "$PORTS")" = "COM2 = $BYID" ] || fail "the ports file holds: $(cat "$PORTS")"

# ora_from_shell: the program from an interactive shell, no COM in its environment.
ora_from_shell() {
    start_shell
    shell_line "ORA_COM1= ORA_COM2= ORA_COM3= ORA_COM4= $ORA_BUILD_DIR/ora"
}

ora_from_shell
past_start_up
open_controller
# The box shows the simulator's clock, which runs on the PC's.
read_clock_box "the clock not read through the ports file's COM2"
close_controller
quit_ora

# A bad line: named in a box before the information box, then the rest works.
printf '# COM3 wants its full path\nCOM3 = ttyUSB1\n' >>"$PORTS"
ora_from_shell
# (a long folder may wrap the file name: its end is on one row)
box "A ports fájl hibás sora kimarad:" "ora/ports, 3. sor" "COM3: az eszközt teljes útvonallal kell megadni"
past_start_up
open_controller
read_clock_box "the good line of a file with a bad one not used"
close_controller
quit_ora
echo "ports file e2e: ok"
