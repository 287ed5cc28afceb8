#!/usr/bin/env bash
# The framework demo in a real terminal: desktop, window, modal dialog, quit.
. "$(dirname "$0")/tmux_helpers.bash"

start_in_tmux "$ORA_BUILD_DIR/tv_demo"
wait_for "Window"
wait_for "░" || fail "desktop pattern missing"
wait_for "╔" || fail "active window frame missing"
keys F2
wait_for "Modal dialog"
keys Escape
wait_gone "Modal dialog"
keys F10
wait_for "[exit 0]"
