# Shared helpers for the end-to-end scripts: a private tmux server per script.
set -euo pipefail

: "${ORA_BUILD_DIR:?run through ctest, which sets ORA_BUILD_DIR}"
SOCK="ora-e2e-$$-$RANDOM"
WORKDIR=$(mktemp -d)
export LANG=C.UTF-8 LC_ALL=C.UTF-8

cleanup() {
    tmux -L "$SOCK" kill-server 2>/dev/null || true
    rm -rf "$WORKDIR"
}
trap cleanup EXIT

# start_in_tmux COMMAND... : runs COMMAND in an 80x25 terminal in $WORKDIR.
start_in_tmux() {
    tmux -L "$SOCK" -f /dev/null new-session -d -x "${COLS:-80}" -y "${ROWS:-25}" -s e2e \
        -c "$WORKDIR" "$* ; echo \"[exit \$?]\"; sleep 30"
    tmux -L "$SOCK" set-option -t e2e remain-on-exit on >/dev/null
}

# next_server: ends this tmux server and takes a fresh socket for the next
# start_in_tmux (a server being killed may still answer on the old one).
next_server() {
    tmux -L "$SOCK" kill-server 2>/dev/null || true
    SOCK="$SOCK-next"
}

screen() { tmux -L "$SOCK" capture-pane -p -t e2e; }
keys() { tmux -L "$SOCK" send-keys -t e2e "$@"; }

# wait_for TEXT [SECONDS]: until the screen shows TEXT.
wait_for() {
    local text=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 10; i++)); do
        if screen | grep -qF -- "$text"; then return 0; fi
        sleep 0.1
    done
    echo "timed out waiting for: $text" >&2
    screen >&2
    return 1
}

# wait_gone TEXT [SECONDS]: until the screen no longer shows TEXT.
wait_gone() {
    local text=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 10; i++)); do
        if ! screen | grep -qF -- "$text"; then return 0; fi
        sleep 0.1
    done
    echo "still showing: $text" >&2
    screen >&2
    return 1
}

# wait_line N REGEX [SECONDS]: until row N (1-based) matches REGEX.
wait_line() {
    local n=$1 re=$2 limit=${3:-10} i line
    for ((i = 0; i < limit * 10; i++)); do
        line=$(screen | sed -n "${n}p")
        if [[ $line =~ $re ]]; then return 0; fi
        sleep 0.1
    done
    echo "row $n never matched: $re" >&2
    screen >&2
    return 1
}

fail() { echo "FAIL: $*" >&2; screen >&2; exit 1; }
