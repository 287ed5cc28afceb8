#!/usr/bin/env bash
# The file faults a user meets, from a shell: a damaged ora.dat (a wrong
# checksum in slot 7, then a file cut short) loads what it can and says so;
# in a read-only folder "Kimentés" and the serial settings' OK say they
# cannot save. Nothing on disk changes, and the shell gets its terminal back.
. "$(dirname "$0")/tmux_helpers.bash"

# load_damaged: "Betöltés" of the ora.dat in $WORKDIR, which must give the
# damaged-records box, keep it as it is, and still bring slot 3.
load_damaged() {
    cp "$WORKDIR/ora.dat" "$WORKDIR/damaged.orig"
    start_ora "$ORA_BUILD_DIR/ora"
    open_list
    keys M-b                        # "Betöltés"
    box "Hiba történt az adatbeolvasás" "közben !"
    wait_for "$SLOT3_LINE"
    wait_for " 7. Üres"
    close_list
    quit_ora
    cmp -s "$WORKDIR/ora.dat" "$WORKDIR/damaged.orig" || fail "the damaged ora.dat was changed"
}

write_program_file "$WORKDIR/ora.dat"
printf '\x44' | dd of="$WORKDIR/ora.dat" bs=1 seek=$((10 + 6 * 18 + 17)) conv=notrunc status=none
load_damaged
write_program_file "$WORKDIR/ora.dat"
truncate -s $((10 + 18 * 20 + 5)) "$WORKDIR/ora.dat"
load_damaged

# A read-only folder: a small file system of its own, mounted read-only
# (root writes anywhere else); without the right to mount, a folder and a
# file without write permission do for a user who is not root (a file it
# may write is saved in place).
RO=$WORKDIR/ro
mkdir "$RO"
if mount -t tmpfs -o size=64k,mode=0755 tmpfs "$RO" 2>/dev/null; then
    trap 'umount -l "$RO" 2>/dev/null || true; cleanup' EXIT
    write_program_file "$RO/ora.dat"
    mount -t tmpfs -o remount,ro tmpfs "$RO" || fail "cannot remount read-only"
elif [ "$(id -u)" != 0 ]; then
    trap 'chmod -R u+w "$RO" 2>/dev/null || true; cleanup' EXIT
    write_program_file "$RO/ora.dat"
    chmod a-w "$RO/ora.dat" "$RO"
else
    echo "file faults e2e: no read-only folder for root without mount; skipped that part"
    exit 0
fi
cp "$RO/ora.dat" "$WORKDIR/ro.orig"
ORA_DIR=$RO start_ora "$ORA_BUILD_DIR/ora"
open_list
keys M-b
wait_for "$SLOT3_LINE"
keys M-k                            # "Kimentés"
box "Hiba történt az adatfile megnyitása" "közben !"
close_list
settings_save_refused
quit_ora
cmp -s "$RO/ora.dat" "$WORKDIR/ro.orig" || fail "ora.dat in the read-only folder changed"
[ "$(ls "$RO")" = ora.dat ] || fail "files left in the read-only folder: $(ls "$RO")"
echo "file faults e2e: ok"
