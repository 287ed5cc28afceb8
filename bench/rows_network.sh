#!/usr/bin/env bash
# rows_network.sh BUILD_DIR: the row of the network line benchmark
# (network_bench.cpp): the 50 slots sent through ser2net in RFC 2217 mode
# behind a relay of 5 ms each way, against the local send plus those
# round trips.
set -euo pipefail
build=${1:?build folder}
[ -x "$build/network_bench" ] || exit 0
(cd "$build" && ORA_BUILD_DIR=$PWD ./network_bench) | awk '
    # rfc2217 5.210 local 4.120 expected 5.130 ratio 1.016
    /^skipped/ { printf "transfer: send through RFC 2217 at 4800 bit/s\t-\t%s\n", $0; next }
    {
        note = "local " $4 " s + 101 round trips of 10 ms = " $6 " s, ratio " $8 " (goal 1.05)"
        if ($0 ~ /FAILED/) note = note ", FAILED"
        printf "transfer: send through RFC 2217 at 4800 bit/s, 5 ms each way\t%s s\t%s\n", $2, note
    }'
