#!/usr/bin/env bash
# run_valgrind.sh BUILD_DIR SUPPRESSIONS JOBS: every suite of the unit test
# executables in BUILD_DIR under valgrind, side by side; a suite's log
# (BUILD_DIR/valgrind/EXE.SUITE.log) is kept only when it fails.
# ORA_UNDER_VALGRIND tells the tests that cannot run there (a crash the
# tool catches first, a timer faster than it runs) to skip or slow down.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
suppressions=${2:?suppressions file}
jobs=${3:-4}
logs="$build/valgrind"
rm -rf "$logs"
mkdir -p "$logs"

export ORA_UNDER_VALGRIND=1 ORA_SOURCE_DIR=${ORA_SOURCE_DIR:-$(dirname "$build")} ORA_BUILD_DIR=$build
export VALGRIND_OPTS="-q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite --suppressions=$suppressions"
cd "$build"
for exe in *_tests; do
    [ -x "$exe" ] || continue
    "./$exe" --gtest_list_tests | awk -v exe="$exe" '/^[^ ]/ { sub(/\..*/, ""); print exe " " $1 }'
done > "$logs/suites"

failed=$(xargs -P "$jobs" -L 1 sh -c '
    log="$0/$1.$(echo "$2" | tr / _).log"
    valgrind "./$1" --gtest_filter="$2.*" > "$log" 2>&1 && rm -f "$log" || echo "$1.$2"
' "$logs" < "$logs/suites")
if [ -n "$failed" ]; then
    echo "failed under valgrind:" $failed "(logs: $logs/EXE.SUITE.log)"
    exit 1
fi
echo "valgrind: every unit test suite ran clean ($(wc -l < "$logs/suites") suites)"
