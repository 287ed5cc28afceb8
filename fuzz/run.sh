#!/usr/bin/env bash
# run.sh BUILD_DIR SECONDS [TARGET...]: runs each fuzz target of BUILD_DIR for
# SECONDS, all at once, each in a process of its own. The corpus grows in
# BUILD_DIR/fuzz-corpus/<target>/ from run to run, seeded from
# fuzz/seeds/<target less _fuzzer>/ and what the build makes; what crashes
# lands in BUILD_DIR/fuzz-artifacts/ and fails the run.
set -uo pipefail
build=${1:?build folder}
seconds=${2:?seconds per target}
shift 2
src=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in "$build"/fuzz/*_fuzzer; do [ -x "$f" ] && targets+=("$(basename "$f")"); done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
declare -A pids
for t in "${targets[@]}"; do
    seeds="$src/seeds/${t%_fuzzer}"
    corpus="$build/fuzz-corpus/$t"
    mkdir -p "$corpus"
    # Seeds the build makes: the program's own help file for the help reader.
    built="$build/fuzz-seeds/$t"
    mkdir -p "$built"
    [ "$t" = help_file_fuzzer ] && cp "$build/ORAHELP.HLP" "$built/"
    "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="$artifacts/$t-" "$corpus" "$seeds" "$built" \
        > "$build/fuzz-$t.log" 2>&1 &
    pids[$t]=$!
done
status=0
for t in "${targets[@]}"; do
    if wait "${pids[$t]}"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$t.log" | grep -o '[0-9]*$')
        echo "fuzz $t: ${seconds}s, ${runs:-?} inputs, nothing found"
    else
        echo "fuzz $t: FOUND A FAULT (log: $build/fuzz-$t.log)" >&2
        grep -E 'ERROR|SUMMARY|Test unit written' "$build/fuzz-$t.log" >&2
        status=1
    fi
done
exit $status
