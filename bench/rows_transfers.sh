#!/usr/bin/env bash
# rows_transfers.sh BUILD_DIR: the rows of the transfer benchmark
# (transfer_bench.cpp): the 50 slots sent and read back against
# the simulator at line speed, next to the line-rate limit.
set -euo pipefail
build=${1:?build folder}
[ -x "$build/transfer_bench" ] || exit 0
(cd "$build" && ORA_BUILD_DIR=$PWD ./transfer_bench) | awk '
    # write_prog  9600 bit/s    5.361 s   limit   1.099 s (1052 bytes, 0.500 s pauses)   ratio 4.878
    {
        what = $1 == "write_prog" ? "send the 50 programs" : $1 == "read_prog" ? "read the 50 programs back" : $1
        note = "line-rate limit " $7 " s, ratio " $15
        if ($0 ~ /FAILED/) note = note ", FAILED"
        printf "transfer: %s at %s bit/s\t%s s\t%s\n", what, $2, $4, note
    }'
