#!/usr/bin/env bash
# An idle program waits in poll(): it must use well under 1% of a core. Measured
# on the showcase at rest and with a modal dialog open, and on the program
# itself (its clock ticks and its start-up box waits).
. "$(dirname "$0")/tmux_helpers.bash"

hz=$(getconf CLK_TCK)

# cpu_ticks PID: user + system time so far, in clock ticks (fields 14 and 15
# of /proc/PID/stat; the name in parentheses may hold blanks).
cpu_ticks() {
    local stat f
    stat=$(<"/proc/$1/stat") || fail "process $1 is gone"
    read -ra f <<< "${stat##*) }"
    echo $((f[11] + f[12]))
}

# program_pid NAME: the pane's process named NAME, or the one its shell started.
program_pid() {
    local shell d stat f
    shell=$(tmux -L "$SOCK" list-panes -t e2e -F '#{pane_pid}')
    if [ "$(<"/proc/$shell/comm")" = "$1" ]; then
        echo "$shell"
        return
    fi
    for d in /proc/[0-9]*; do
        { stat=$(<"$d/stat"); } 2>/dev/null || continue
        read -ra f <<< "${stat##*) }"
        if [ "${f[1]}" = "$shell" ] && [ "$(<"$d/comm")" = "$1" ]; then
            echo "${d#/proc/}"
            return
        fi
    done
    fail "no process $1 under the pane's shell $shell"
}

# idle_check LABEL PID: CPU time over 4 s of wall time stays below 1 %.
idle_check() {
    local t0 t1 w0 w1 used_ms wall_ms
    t0=$(cpu_ticks "$2")
    w0=$(date +%s%N)
    sleep 4
    t1=$(cpu_ticks "$2")
    w1=$(date +%s%N)
    used_ms=$(((t1 - t0) * 1000 / hz))
    wall_ms=$(((w1 - w0) / 1000000))
    echo "$1: ${used_ms} ms of CPU in ${wall_ms} ms"
    ((used_ms * 100 < wall_ms)) || fail "$1 is busy while idle: ${used_ms} ms of CPU in ${wall_ms} ms"
}

start_in_tmux "$ORA_BUILD_DIR/tv_showcase"
wait_for "Alt-X Kilépés"
sleep 1
pid=$(program_pid tv_showcase)
idle_check "showcase at rest" "$pid"

keys F3
wait_for "Program 01"
sleep 1
idle_check "showcase with the list dialog open" "$pid"
keys Escape
wait_gone "Program 01"
keys M-x
wait_for "[exit 0]"
tmux -L "$SOCK" kill-server

if [ -x "$ORA_BUILD_DIR/ora" ]; then
    [ -f "$ORA_BUILD_DIR/ORAHELP.HLP" ] && cp "$ORA_BUILD_DIR/ORAHELP.HLP" "$WORKDIR/"
    start_in_tmux "$ORA_BUILD_DIR/ora"
    wait_for "Tovább"
    sleep 1
    idle_check "the program with its start-up box" "$(program_pid ora)"
    keys Enter
    wait_gone "Tovább"
    wait_for "Szerkesztés  F3"   # the first menu opens by itself
    keys Escape
    wait_gone "Szerkesztés  F3"
    keys F10
    wait_for "[exit 0]"
fi
echo "idle e2e: ok"
