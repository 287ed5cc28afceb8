#!/usr/bin/env bash
# `cmake --install` into a staging folder: the programs, the help file and the
# manual pages land where a Linux user expects them, and the installed program
# started from another folder finds its help.
. "$(dirname "$0")/tmux_helpers.bash"

root="$WORKDIR/root"
DESTDIR="$root" cmake --install "$ORA_BUILD_DIR" --prefix /usr > "$WORKDIR/install.log" \
    || { cat "$WORKDIR/install.log" >&2; fail "cmake --install failed"; }

expect_file() { [ -f "$root$1" ] || fail "not installed: $1"; }
expect_file /usr/bin/ora
[ -x "$root/usr/bin/ora" ] || fail "ora is not executable"
expect_file /usr/share/ora/ORAHELP.HLP
cmp -s "$root/usr/share/ora/ORAHELP.HLP" "$ORA_BUILD_DIR/ORAHELP.HLP" || fail "installed help differs"
programs=(ora)
[ -x "$ORA_BUILD_DIR/ora-sim" ] && programs+=(ora-sim)
for p in "${programs[@]}"; do
    expect_file "/usr/bin/$p"
    page="$root/usr/share/man/man1/$p.1.gz"
    [ -f "$page" ] || fail "no manual page for $p"
    gzip -t "$page" || fail "$p.1.gz is not gzip'd"
    # The page renders without a warning and names its program.
    warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1) || fail "groff failed on $p.1"
    [ -z "$warnings" ] || fail "$p.1: $warnings"
    zcat "$page" | grep -q "^$p \\\\-" || fail "$p.1 has no NAME line"
done
# The licence and the changelog, as Debian keeps them.
expect_file /usr/share/doc/ora/copyright
grep -q "^Copyright: the ora authors$" "$root/usr/share/doc/ora/copyright" || fail "copyright names no holder"
grep -q "^ Permission is hereby granted" "$root/usr/share/doc/ora/copyright" || fail "copyright lacks the licence"
expect_file /usr/share/doc/ora/changelog.gz
gzip -t "$root/usr/share/doc/ora/changelog.gz" || fail "changelog.gz is not gzip'd"
expect_file /usr/share/doc/ora/examples/ora.dat
cmp -s "$root/usr/share/doc/ora/examples/ora.dat" "$ORA_SOURCE_DIR/examples/ora.dat" || fail "installed examples differ"
# Nothing outside the prefix, nothing but what a user needs (the clock-sync
# units are checked by clock_sync_units.sh).
unexpected=$(cd "$root" && find . -type f | grep -vE '^\./usr/(bin/ora(-sim)?|share/ora/ORAHELP\.HLP|share/man/man1/ora(-sim)?\.1\.gz|share/doc/ora/(copyright|changelog\.gz|examples/ora\.dat)|lib/systemd/system/ora-clock-sync@\.(service|timer))$' || true)
[ -z "$unexpected" ] || fail "unexpected files installed: $unexpected"

# From an empty folder: F1 over the information box opens the help window.
mkdir "$WORKDIR/elsewhere"
start_in_tmux "cd '$WORKDIR/elsewhere' && '$root/usr/bin/ora'"
wait_for "Tovább"
keys F1
wait_for "A kapcsolóóra programozója"
screen | grep -q "A helpfile-t nem lehet megnyitni" && fail "help not found"
close_help_and_quit

# Without the installed help file the program says it cannot open one (unless
# a system-wide installation would answer for it).
if [ ! -e /usr/local/share/ora/ORAHELP.HLP ] && [ ! -e /usr/share/ora/ORAHELP.HLP ]; then
    rm "$root/usr/share/ora/ORAHELP.HLP"
    start_in_tmux "cd '$WORKDIR/elsewhere' && '$root/usr/bin/ora'"
    wait_for "Tovább"
    keys F1
    wait_for "A helpfile-t nem lehet megnyitni"
    keys Enter
    wait_gone "A helpfile-t nem lehet megnyitni"
    keys Enter
    wait_gone "Tovább"
    keys F10
    wait_for "[exit 0]"
fi
echo "install e2e: ok"
