#!/usr/bin/env bash
# The line shared with the command line, as `make run` starts the program:
# while the program sits open on the desktop, `ora clock --set` from another
# shell sets the controller's clock, and the program then reads it itself;
# while the controller dialog holds the line another command is refused and
# told who holds it, and one with --wait gets the line once the dialog closes.
. "$(dirname "$0")/tmux_helpers.bash"

LINK=$WORKDIR/com2
# ora_cli ARGS...: the command line from this script's shell, on the
# simulator's link, its output in $WORKDIR/cli.out and cli.err.
ora_cli() {
    (cd "$WORKDIR" && ORA_COM2=$LINK "$ORA_BUILD_DIR/ora" "$@" >"$WORKDIR/cli.out" 2>"$WORKDIR/cli.err")
}
# wait_file FILE TEXT [SECONDS]: until FILE holds TEXT.
wait_file() {
    local i
    for ((i = 0; i < ${3:-20} * 10; i++)); do
        grep -qF -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "$1 never said: $2 (it says: $(cat "$1" 2>/dev/null))"
}

# A controller half an hour behind; the program open, idle.
printf 'ora-sim state 1\nclock-offset -1800\n' >"$WORKDIR/ora-sim.state"
start_with_sim --fast --link "$LINK"
[ -L "$LINK" ] || fail "no link to the simulator"

ora_cli clock --set || fail "clock --set with the program open: exit $?: $(cat "$WORKDIR/cli.err")"
grep -q "^Beállítási adatok feltöltve: " "$WORKDIR/cli.out" || fail "clock --set said: $(cat "$WORKDIR/cli.out")"

# The program reads the clock as the command line set it: the PC's.
open_controller
read_clock_box "the program does not read the clock the command line set"

# The dialog has used the line and holds it: another command is refused it.
status=0
ora_cli clock || status=$?
[ "$status" = 2 ] || fail "clock while the dialog holds the line: exit $status"
grep -q "Egy másik program használja: ora (PID [0-9]*)\." "$WORKDIR/cli.err" ||
    fail "the holder not named: $(cat "$WORKDIR/cli.err")"

# With --wait it waits, and gets the line once the dialog is closed.
ora_cli clock --wait 60 &
waiter=$!
wait_file "$WORKDIR/cli.err" "Várakozás legfeljebb 60 másodpercig"
close_controller
status=0
wait "$waiter" || status=$?
[ "$status" = 0 ] || fail "clock --wait: exit $status: $(cat "$WORKDIR/cli.err")"
grep -qE '^[0-9]{4}-[0-9]{2}-[0-9]{2} ' "$WORKDIR/cli.out" || fail "clock --wait said: $(cat "$WORKDIR/cli.out")"

# And the program takes it back for its next operation.
open_controller
keys M-d
box "Adatok letöltve"
close_controller
quit_ora
echo "shared line e2e: ok"
