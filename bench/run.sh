#!/usr/bin/env bash
# run.sh BUILD_DIR: the benchmark table of the program built in BUILD_DIR.
# Rows come from ora_bench (the program on a pseudo-terminal) and from every
# bench/rows_*.sh beside this script (called with BUILD_DIR; each prints rows
# as name<TAB>value<TAB>note), such as the transfer times against the
# line-rate limit.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rows="$work/rows"
# In a folder of its own, with the help file, as a user starts it.
cp "$build/ORAHELP.HLP" "$work/"
(cd "$work" && "$build/ora_bench" "$build/ora" "${BENCH_IDLE_SECONDS:-10}") > "$rows"
for extra in "$here"/rows_*.sh; do
    [ -e "$extra" ] || continue
    bash "$extra" "$build" >> "$rows"
done
# The transfer rows come from rows_transfers.sh; say so when there are none.
if ! grep -q '^transfer' "$rows"; then
    printf 'transfer times against the line-rate limit\t-\tnot measured yet: no transfers in this build\n' >> "$rows"
fi

printf '\n%-50s  %-22s  %s\n' "benchmark" "value" "note"
printf '%-50s  %-22s  %s\n' "$(printf '%.0s-' {1..50})" "$(printf '%.0s-' {1..22})" "$(printf '%.0s-' {1..40})"
while IFS=$'\t' read -r name value note; do
    printf '%-50s  %-22s  %s\n' "$name" "$value" "$note"
done < "$rows"
