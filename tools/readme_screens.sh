#!/usr/bin/env bash
# The screens shown in README.md, captured from the real program at 80x25
# against the simulator. Without arguments it writes them into README.md in
# place of the old ones; with --check it only compares and fails when
# README.md shows anything else (the clock in the menu line aside).
#
#   tools/readme_screens.sh [--check] [BUILD_DIR]
#
# In README.md each capture is the code block after a line
# "<!-- screen: NAME -->".
set -euo pipefail

check=no
if [ "${1:-}" = --check ]; then
    check=yes
    shift
fi
ORA_SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
ORA_BUILD_DIR=$(cd "${1:-$ORA_SOURCE_DIR/build}" && pwd)
export ORA_SOURCE_DIR ORA_BUILD_DIR
readme=$ORA_SOURCE_DIR/README.md
. "$ORA_SOURCE_DIR/tests/e2e/tmux_helpers.bash"

shots=$WORKDIR/screens
mkdir "$shots"
shot() { screen >"$shots/$1.txt"; }

# The simulator never reports an EEPROM slot written, so the progress
# window stays on its first slot for as long as the capture needs.
write_program_file "$WORKDIR/ora.dat"
start_with_sim --no-89
open_list
keys M-b                            # "Betöltés"
wait_for "$SLOT3_LINE"
key Down Down
shot list
key Enter
wait_for "Bekapcsolás"
sleep 0.3
shot edit
keys Escape
wait_gone "Bekapcsolás"
close_list
open_controller
sleep 0.3
shot controller
keys M-e                            # "Adatok SEEPROM-ba"
wait_for "Folytassam ?"
keys Enter
wait_for "Beírás...."
sleep 0.3
shot transfer

# with_screens FILE: README.md with the blocks replaced by the captures.
with_screens() {
    awk -v dir="$shots" '
        /^<!-- screen: [a-z]+ -->$/ {
            print
            file = dir "/" $3 ".txt"
            if ((getline) <= 0 || $0 != "```text") { print "screen " $3 ": no ```text block" > "/dev/stderr"; exit 1 }
            print
            while ((getline line < file) > 0) print line
            close(file)
            while ((getline) > 0 && $0 != "```") {}
            print "```"
            next
        }
        { print }' "$1"
}
# The clock in the menu line differs from run to run.
no_clock() { sed -E 's/^(  Szerkesztés  Mikrogép  Exit) .*[0-9]:[0-9]{2}\.[0-9]{2}$/\1 (clock)/' "$1"; }

with_screens "$readme" >"$WORKDIR/README.new"
if [ "$check" = yes ]; then
    if ! diff -u <(no_clock "$readme") <(no_clock "$WORKDIR/README.new") >&2; then
        echo "README.md's screens differ from the program's; tools/readme_screens.sh renews them" >&2
        exit 1
    fi
    echo "README.md's screens match the program"
else
    cp "$WORKDIR/README.new" "$readme"
    echo "README.md: screens renewed"
fi
