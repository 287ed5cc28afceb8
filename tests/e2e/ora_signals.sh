#!/usr/bin/env bash
# The program ended by a signal, and saving under a file-size limit, from a
# shell: SIGPIPE leaves it running; SIGUSR1 ends it, and the shell gets its
# terminal back as it was. Under `ulimit -f 0` "Kimentés" and the serial
# settings' OK say they cannot save, the old ora.dat stays byte for byte and
# no temporary file is left; the program goes on with its edits, which a
# save writes once the limit is lifted.
. "$(dirname "$0")/tmux_helpers.bash"

LINE4=" 4. Kedd  6.05-tol      - Kedd 19.40-ig     , 2 napig     ,1.[-] 2.[*] 3.[-]"

# ended_with STATUS: the program is gone and the shell's prompt is back on a
# terminal as it was, the program's status STATUS.
ended_with() {
    wait_gone "F10 Kilépés"
    back_at_prompt "$1"
}

# --- signals -----------------------------------------------------------------
start_ora "$ORA_BUILD_DIR/ora"
pid=$(ora_pid)
kill -PIPE "$pid"
open_list                           # still there, still taking keys
close_list
kill -USR1 "$pid"
ended_with $((128 + $(kill -l USR1)))

# --- a file-size limit while saving --------------------------------------------
RUN=$WORKDIR/run
mkdir "$RUN"
write_program_file "$RUN/ora.dat"
cp "$RUN/ora.dat" "$WORKDIR/ora.orig"
# Only the soft limit, so that it can be lifted from outside later.
ORA_DIR=$RUN start_ora "(ulimit -S -f 0; exec $ORA_BUILD_DIR/ora)"
pid=$(ora_pid)
open_list
wait_for " 3. Üres"
edit_slot 3 3 " 6:05" "19:40" 1 Enter Enter Space Enter Enter Enter
wait_for "$LINE4"
keys M-k                            # "Kimentés"
box "Hiba történt az adatfile írása" "közben !"
wait_for "$LINE4"
close_list
settings_save_refused
cmp -s "$RUN/ora.dat" "$WORKDIR/ora.orig" || fail "ora.dat changed under the limit"
[ "$(ls -A "$RUN")" = ora.dat ] || fail "files left beside ora.dat: $(ls -A "$RUN")"

hard=$(ulimit -H -f)
[ "$hard" = unlimited ] || hard=$((hard * 1024))
prlimit --pid "$pid" --fsize="$hard": || fail "cannot lift the limit"
open_list
wait_for "$LINE4"
keys M-k
for ((i = 0; i < 100; i++)); do
    cmp -s "$RUN/ora.dat" "$WORKDIR/ora.orig" || break
    sleep 0.1
done
cmp -s "$RUN/ora.dat" "$WORKDIR/ora.orig" && fail "ora.dat not written once the limit was lifted"
screen | grep -q "Hiba" && fail "an error box after the limit was lifted"
[ "$(stat -c %s "$RUN/ora.dat")" = 910 ] || fail "ora.dat is not 910 bytes"
# Slot 3 as the program had it (empty), slot 4 as edited.
slot() { od -An -tx1 -j $((10 + ($1 - 1) * 18)) -N 4 "$RUN/ora.dat" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
[ "$(slot 3)" = "03 08 00 00" ] || fail "slot 3 in ora.dat: $(slot 3)"
[ "$(slot 4)" = "04 02 06 05" ] || fail "slot 4 in ora.dat: $(slot 4)"
close_list
quit_ora
echo "signals e2e: ok"
