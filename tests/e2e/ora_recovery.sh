#!/usr/bin/env bash
# Edits nobody saved outlive the program: F10, SIGTERM, SIGHUP, SIGUSR1, a
# real-time signal, Ctrl-C at the small-terminal notice and a lost terminal
# leave them in a recovery file under $XDG_STATE_HOME/ora that `ora
# list` reads, the shell gets one line naming it and its terminal back as it
# was, ora.dat stays as it was. Right after a save or a load nothing is left;
# without a place for the file the line says so. A save before a load keeps
# the ora.dat it replaces, or is refused where that cannot be kept.
. "$(dirname "$0")/tmux_helpers.bash"

STATE=$XDG_STATE_HOME/ora
LINE4=" 4. Kedd  6.05-tol      - Kedd 19.40-ig     , 2 napig     ,1.[-] 2.[*] 3.[-]"
LIST4=$LINE4

# wait_said TEXT: until the shell shows TEXT, lines wrapped at the edge joined.
said() { tmux -L "$SOCK" capture-pane -p -J -t e2e | grep -qF -- "$1"; }
wait_said() { wait_until 10 said "$1" || fail "the shell never showed: $1"; }

recovery_files() { find "$STATE" -maxdepth 1 -name 'ora-*.dat' ! -name '*-replaced.dat' 2>/dev/null | sort; }
replaced_files() { find "$STATE" -maxdepth 1 -name 'ora-*-replaced.dat' 2>/dev/null | sort; }
count_files() { recovery_files | wc -l; }
at_least() { [ "$(count_files)" -ge "$1" ]; }

# edit_slot4: slot 4 to Tuesday 06:05-19:40, daily, twice, output 2.
edit_slot4() {
    open_list
    wait_for " 3. Üres"
    edit_slot 3 3 " 6:05" "19:40" 1 Enter Enter Space Enter Enter Enter
    wait_for "$LINE4"
    close_list
}

# kept_file N: the Nth recovery file is there and the shell's line names it;
# prints its path.
kept_file() {
    local file
    wait_until 10 at_least "$1" || fail "no recovery file"
    file=$(recovery_files | tail -1)
    wait_said "ora: A ki nem mentett programok ide kerültek: $file" >&2
    echo "$file"
}

# check_kept FILE: ora list shows the edit; the file is the owner's alone.
check_kept() {
    "$ORA_BUILD_DIR/ora" list "$1" | grep -qxF -- "$LIST4" || fail "ora list of $1: $("$ORA_BUILD_DIR/ora" list "$1")"
    [ "$(stat -c %a "$1")" = 600 ] || fail "mode of $1: $(stat -c %a "$1")"
    [ "$(stat -c %s "$1")" = 910 ] || fail "size of $1: $(stat -c %s "$1")"
}

write_program_file "$WORKDIR/ora.dat"
cp "$WORKDIR/ora.dat" "$WORKDIR/ora.orig"
mkdir -p "$WORKDIR/blocked"
: >"$WORKDIR/blocked/ora"           # a file where the state folder would be

# --- F10 with an edit ----------------------------------------------------------
start_ora "$ORA_BUILD_DIR/ora"
edit_slot4
keys F10
wait_gone "F10 Kilépés"
file=$(kept_file 1)
[[ $(basename "$file") =~ ^ora-[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}-[0-9]{2}-[0-9]{2}\.dat$ ]] ||
    fail "name of $file"
[ "$(stat -c %a "$STATE")" = 700 ] || fail "mode of $STATE: $(stat -c %a "$STATE")"
back_at_prompt 0
next_server
check_kept "$file"
cmp -s "$WORKDIR/ora.dat" "$WORKDIR/ora.orig" || fail "ora.dat changed"
"$ORA_BUILD_DIR/ora" diff "$WORKDIR/ora.dat" "$file" >/dev/null && fail "ora diff finds no difference"

# --- right after a load, and right after a save: nothing -------------------------
start_ora "$ORA_BUILD_DIR/ora"
edit_slot4
open_list
keys M-b                            # "Betöltés": slot 4 as the file has it
wait_for "$SLOT3_LINE"
wait_gone "$LINE4"
close_list
quit_ora
next_server
[ "$(count_files)" = 1 ] || fail "a recovery file after a load: $(recovery_files)"

start_ora "$ORA_BUILD_DIR/ora"
edit_slot4
open_list
keys M-k                            # "Kimentés"
wait_until 10 bash -c "! cmp -s '$WORKDIR/ora.dat' '$WORKDIR/ora.orig'" || fail "ora.dat not saved"
close_list
keys F10
wait_gone "F10 Kilépés"
# The ora.dat it replaced was never loaded: kept, and the line names it.
kept=$(replaced_files)
[ "$(echo "$kept" | wc -w)" = 1 ] || fail "replaced files after a save before a load: $kept"
wait_said "ora: A Kimentés előtti ora.dat másolata: $kept"
said "ide kerültek" && fail "a recovery file's line after a save"
back_at_prompt 0
cmp -s "$kept" "$WORKDIR/ora.orig" || fail "the kept file is not the replaced ora.dat"
[ "$(stat -c %a "$kept")" = 600 ] || fail "mode of $kept: $(stat -c %a "$kept")"
next_server
[ "$(count_files)" = 1 ] || fail "a recovery file after a save: $(recovery_files)"
cp "$WORKDIR/ora.orig" "$WORKDIR/ora.dat"

# --- a replaced ora.dat that cannot be kept: the save is refused -----------------
start_ora "XDG_STATE_HOME=$WORKDIR/blocked $ORA_BUILD_DIR/ora"
edit_slot4
open_list
keys M-k
wait_for "Hiba történt az adatfile írása"
keys Enter
close_list
keys F10
wait_gone "F10 Kilépés"
wait_said "ora: A Kimentés elmaradt: a felülírandó ora.dat nem tehető el: $WORKDIR/blocked/ora: Not a directory"
back_at_prompt 0
next_server
cmp -s "$WORKDIR/ora.dat" "$WORKDIR/ora.orig" || fail "ora.dat changed by a refused save"

# --- SIGTERM, SIGHUP and the signals that end it by their default action ------
n=1
for sig in TERM HUP USR1 RTMIN+3; do
    start_ora "$ORA_BUILD_DIR/ora"
    edit_slot4
    pid=$(ora_pid)
    kill -"$sig" "$pid"
    n=$((n + 1))
    file=$(kept_file $n)
    back_at_prompt $((128 + $(kill -l "$sig")))
    next_server
    check_kept "$file"
done
cmp -s "$WORKDIR/ora.dat" "$WORKDIR/ora.orig" || fail "ora.dat changed"

# --- Ctrl-C behind the small-terminal notice ----------------------------------------
start_ora "$ORA_BUILD_DIR/ora"
edit_slot4
tmux -L "$SOCK" resize-window -t e2e -x 60 -y 20
wait_for "Legalább 80x25"
keys C-c
n=$((n + 1))
file=$(kept_file $n)
back_at_prompt 130
next_server
check_kept "$file"

# --- the terminal gone ------------------------------------------------------------
start_in_tmux "$ORA_BUILD_DIR/ora"
past_start_up
edit_slot4
tmux -L "$SOCK" kill-server
next_server
n=$((n + 1))
wait_until 10 at_least $n || fail "no recovery file after the terminal went"
check_kept "$(recovery_files | tail -1)"

# --- nowhere to put it: the line says so, the ending is the same ----------------
start_shell
shell_line "env -u HOME XDG_STATE_HOME=relative $ORA_BUILD_DIR/ora"
past_start_up
edit_slot4
keys F10
wait_gone "F10 Kilépés"
wait_said "ora: A ki nem mentett programok elvesztek: nincs hová tenni őket (se HOME, se abszolút XDG_STATE_HOME)."
back_at_prompt 0
next_server
[ "$(count_files)" = $n ] || fail "a recovery file without a place for it"
[ -e "$WORKDIR/relative" ] && fail "a relative XDG_STATE_HOME was used"

# --- a folder that takes no file ----------------------------------------------------
start_ora "XDG_STATE_HOME=$WORKDIR/blocked $ORA_BUILD_DIR/ora"
edit_slot4
pid=$(ora_pid)
kill -TERM "$pid"
wait_said "ora: A ki nem mentett programok elvesztek, nem írhatók ide: $WORKDIR/blocked/ora: Not a directory"
back_at_prompt 143
next_server
echo "recovery e2e: ok"
