# Shared helpers for the end-to-end scripts: a private tmux server per script.
set -euo pipefail

: "${ORA_BUILD_DIR:?run through ctest, which sets ORA_BUILD_DIR}"
SOCK_BASE="ora-e2e-$$-$RANDOM"
SOCK=$SOCK_BASE
SERVERS=0
WORKDIR=$(mktemp -d)
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# Recovery files of unsaved edits go to the script's own folder, never the user's.
export XDG_STATE_HOME=$WORKDIR/state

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
    # Numbered, not grown: a socket's path has a length limit.
    SERVERS=$((SERVERS + 1))
    SOCK="$SOCK_BASE-$SERVERS"
}

# Closes the help window opened over the information box, closes the box and
# quits; the shell around the program says how it ended.
close_help_and_quit() {
    keys Escape
    wait_gone "A kapcsolóóra programozója"
    keys Enter
    wait_gone "Tovább"
    keys F10
    wait_for "[exit 0]"
    next_server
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

# wait_until SECONDS COMMAND...: until COMMAND succeeds.
wait_until() {
    local limit=$1 i
    shift
    for ((i = 0; i < limit * 10; i++)); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# fg TEXT: the foreground colour code last set before TEXT on its row.
fg() {
    local line prefix
    line=$(tmux -L "$SOCK" capture-pane -p -e -t e2e | grep -F -- "$1" | head -1)
    prefix=${line%%"$1"*}
    grep -oE $'\e\\[(3[0-7]|9[0-7])m' <<<"$prefix" | tail -1 | tr -dc '0-9'
}

# wait_fg TEXT CODE [SECONDS]: until TEXT is drawn in foreground colour CODE
# (a focus that moved shows only in its colours).
fg_is() { [ "$(fg "$1")" = "$2" ]; }
wait_fg() {
    wait_until "${3:-10}" fg_is "$1" "$2" && return 0
    echo "not drawn in colour $2: $1 (but $(fg "$1"))" >&2
    screen >&2
    return 1
}

# fail MESSAGE: the message, the last screen and the simulator's log, if any.
fail() {
    echo "FAIL: $*" >&2
    echo "--- the last screen:" >&2
    screen >&2 || true
    if [ -f "$WORKDIR/ora-sim.log" ]; then
        echo "--- the simulator's log (its end):" >&2
        tail -n 60 "$WORKDIR/ora-sim.log" >&2
    fi
    exit 1
}

# ---- the program in a shell, against the simulator ----------------------
#
# The scripts of a user's session run the program from an interactive shell,
# as a user does, and look at that shell's terminal after quitting.

PROMPT='ora-e2e$ '

# key NAME... : one key at a time, so that no two run together into one
# escape sequence.
key() {
    local k
    for k in "$@"; do
        keys "$k"
        sleep 0.15
    done
}

# shell_line TEXT: types TEXT and Enter at the shell's prompt.
shell_line() {
    keys -l "$1"
    keys Enter
}

# start_shell [DIR]: a bare interactive shell in an 80x25 terminal in DIR
# (default $WORKDIR); it keeps the terminal's settings to compare after.
start_shell() {
    tmux -L "$SOCK" -f /dev/null new-session -d -x 80 -y 25 -s e2e -c "${1:-$WORKDIR}" \
        "env PS1='$PROMPT' bash --norc --noprofile -i"
    wait_for "${PROMPT% }"
    shell_line 'TTY0=$(stty -g); clear; printf "[%s]\n" ready'
    wait_for "[ready]"
}

# past_start_up: closes the information box and the menu that opens by
# itself once the program shows them.
past_start_up() {
    wait_for "Tovább"
    keys Enter
    wait_for "Szerkesztés  F3"
    keys Escape
    wait_gone "Szerkesztés  F3"
}

# start_ora COMMAND: runs COMMAND (the program) from the shell, past its
# start-up.
start_ora() {
    start_shell "${ORA_DIR:-$WORKDIR}"
    shell_line "$1"
    past_start_up
}

# ora_pid: the program, the only child of the pane's shell.
ora_pid() {
    local shell
    shell=$(tmux -L "$SOCK" display-message -p -t e2e '#{pane_pid}')
    wait_until 10 pgrep -P "$shell" -x ora >/dev/null || fail "no program running under the shell"
    pgrep -P "$shell" -x ora
}

# start_with_sim [SIMULATOR SWITCH...]: the program as `make run` starts it,
# in $WORKDIR, with the simulator behind COM2 given these switches.
start_with_sim() {
    start_ora "ORA_SIM_ARGS='$*' $ORA_SOURCE_DIR/tools/run_with_sim.sh $ORA_BUILD_DIR $WORKDIR"
}

# quit_ora: F10; the shell's prompt comes back on a terminal as it was:
# exit status 0, the same line settings (echo, canonical input...), the
# normal screen, the cursor shown, no mouse or keypad modes left on.
quit_ora() {
    keys F10
    wait_gone "F10 Kilépés"
    back_at_prompt 0
}

# back_at_prompt STATUS: the program has ended with STATUS, and the shell's
# prompt is back on a terminal as it was (see quit_ora).
back_at_prompt() {
    local pane
    wait_for "${PROMPT% }"
    shell_line 'echo "[exit $?] [$([ "$(stty -g)" = "$TTY0" ] && echo same || echo changed)\
 $(stty -a | tr " ;" "\n\n" | grep -xE -- "-?(icanon|echo|isig)" | paste -sd" ")]"'
    wait_for "[exit $1] [same isig icanon echo]" 5 || fail "the shell's terminal is not as it was"
    pane=$(tmux -L "$SOCK" display-message -p -t e2e \
        '#{alternate_on} #{cursor_flag} #{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag} #{keypad_cursor_flag}')
    [ "$pane" = "0 1 000 0" ] || fail "terminal left changed (alternate cursor mouse keypad): $pane"
    screen | grep -qF "Szerkesztés  Mikrogép" && fail "the program's screen is still shown"
    tmux -L "$SOCK" kill-session -t e2e
}

# settings_save_refused: the settings dialog's OK cannot write hom.cfg, and
# the box says so; the controller dialog is closed again.
settings_save_refused() {
    open_controller
    keys M-s                        # "Soros port konfiguráció"
    wait_for "═ Konfiguráció ═"
    keys Enter                      # OK
    box "Konfigurációs file-t" "nem lehet lementeni"
    wait_gone "═ Konfiguráció ═"
    close_controller
}

# read_clock_box WHAT: reads the controller's clock ("Dátum / idô kiolvasás")
# and fails with WHAT unless the box shows the PC's date and time of the
# moment before or after the read (the minute may turn meanwhile).
CLOCK_MONTHS=(Január Február Március Ćprilis Május Június Július Augusztus Szeptember OktĽber November December)
CLOCK_DAYS=(Vasárnap Hétfô Kedd Szerda Csütörtök Péntek Szombat)
clock_now() {   # the box's date line and time line for now, DATE|TIME
    local y m d w H M
    read -r y m d w H M < <(date '+%Y %-m %-d %w %-H %-M')
    printf ' %s.%s.%2d %s|%2d:%02d\n' "$y" "${CLOCK_MONTHS[m - 1]}" "$d" "${CLOCK_DAYS[w]}" "$H" "$M"
}
read_clock_box() {
    local before after clock want found=no
    before=$(clock_now)
    keys M-d
    wait_for "Adatok letöltve"
    after=$(clock_now)
    clock=$(screen)
    for want in "$before" "$after"; do
        if grep -qF -- "${want%|*}" <<<"$clock" && grep -qF -- "${want#*|}" <<<"$clock"; then found=yes; fi
    done
    [ "$found" = yes ] || fail "$1: wanted ${before} or ${after}"
    box "Adatok letöltve"
}

# open_list / close_list: the program list (F3) and back.
open_list() {
    keys F3
    wait_for "Programok"
}
close_list() {
    keys Escape
    wait_gone "Programok"
}

# slot_lines: the slot lines the list shows, one a line.
slot_lines() {
    screen | grep -oE '[ 0-9][0-9]\. (Üres|[^│║▓]*[0-9]\.\[.\])'
}

# edit_slot DOWNS DAYSTEPS ON OFF COUNTSTEPS OUTPUTKEYS...: from the focused
# line DOWNS lines down, the switch-on day stepped DAYSTEPS times, times ON
# and OFF, daily, the count stepped COUNTSTEPS times; OUTPUTKEYS walk the
# outputs and end the dialog.
edit_slot() {
    local downs=$1 days=$2 on=$3 off=$4 counts=$5 i
    shift 5
    for ((i = 0; i < downs; i++)); do key Down; done
    key Enter
    wait_for "Bekapcsolás"
    for ((i = 0; i < days; i++)); do key Space; done
    key Tab
    keys -l "$on"
    key Enter Enter
    keys -l "$off"
    key Enter Space                 # Naponta
    wait_for "Naponta"
    key Enter
    for ((i = 0; i < counts; i++)); do key Space; done
    key "$@"
    wait_gone "Bekapcsolás"
}

# open_controller / close_controller: the controller dialog (F6) and back.
open_controller() {
    keys F6
    wait_for "═ Mikrogép ═"
}
close_controller() {
    keys Escape
    wait_gone "═ Mikrogép ═"
}

# box TEXT...: waits until a box shows every TEXT, then Enter closes it. The texts are the program's message, checked line by line.
box() {
    local t
    for t in "$@"; do wait_for "$t" 20; done
    keys Enter
    wait_gone "$1"
}

# sim_log: the simulator's exchange so far, once it is all in the log: the
# simulator writes its log in the background and, on SIGUSR1, logs a mark
# once it is at rest (run_with_sim.sh leaves its pid in ora-sim.pid).
sim_log() {
    local log=$WORKDIR/ora-sim.log pid marks
    pid=$(cat "$WORKDIR/ora-sim.pid" 2>/dev/null || true)
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        marks=$(grep -c ' -- | log mark ' "$log" || true)
        kill -USR1 "$pid" 2>/dev/null &&
            wait_until 10 sim_log_marked "$log" "$marks" || true
    fi
    cat "$log"
}
sim_log_marked() { [ "$(grep -c ' -- | log mark ' "$1" || true)" -gt "$2" ]; }

# write_program_file FILE: an ora.dat with slot 3 in use (Monday 08:30 to
# 17:45, daily, three times, outputs 1 and 3) and the other slots empty.
SLOT3_LINE=" 3. Hétfő  8.30-tól     - Hétfő 17.45-ig    , 3 napig     ,1.[*] 2.[-] 3.[*]"
write_program_file() {
    local n
    {
        printf '\xf0\0\0\0\0\0\0\0\0\x55'
        for ((n = 1; n <= 50; n++)); do
            if ((n == 3)); then
                printf '\x03\x01\x08\x30\x01\x17\x45\x01\x03\x05\x07\x9e\x09\xc9\x53\x00\x11\xdb'
            else
                printf "\\x$(printf %02x "$n")"'\x08\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\0\0'
            fi
        done
    } >"$1"
}
