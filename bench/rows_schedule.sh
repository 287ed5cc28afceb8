#!/usr/bin/env bash
# rows_schedule.sh BUILD_DIR: the time of one run of `ora week` and `ora check`
# on a file with all 50 slots in use, the program started each time as a
# script starts it.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
ora="$build/ora"
[ -x "$ora" ] || exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=${BENCH_SCHEDULE_RUNS:-200}

# 50 programs of every kind (each weekday and every day, timings, each
# repeat type, every set of outputs), their controller bytes derived by the
# import.
awk 'BEGIN {
    split("Vasárnap Hétfő Kedd Szerda Csütörtök Péntek Szombat Mindig", day, " ")
    split("1|2|1 2|3|1 3|2 3|1 2 3", outs, "|")
    print "slot,on_day,on_time,off_day,off_time,timing_s,repeat,repeat_count,outputs,controller_bytes"
    for (n = 1; n <= 50; n++) {
        d = (n - 1) % 8; h = (n * 7) % 24; m = (n * 13) % 60
        r = n % 3
        rep = r == 0 ? "Nincs" : r == 1 ? "Naponta" : "Hetente"
        count = r == 0 ? 1 : r == 1 ? 1 + n % 6 : 1 + n % 4
        offDay = d == 7 ? "Mindig" : day[(d + n % 2) % 7 + 1]
        off = sprintf("%02d:%02d", (h + 3) % 24, m)
        timing = 0
        if (n % 5 == 0) { offDay = day[d + 1]; off = sprintf("%02d:%02d", h, m); timing = 1 + n % 59 }
        printf "%d,%s,%02d:%02d,%s,%s,%d,%s,%d,%s,\n", n, day[d + 1], h, m, offDay, off, timing, rep, count, outs[(n - 1) % 7 + 1]
    }
}' > "$work/full.csv"
"$ora" import "$work/full.csv" "$work/full.dat" --yes

# Milliseconds per run of the command, output thrown away. Findings and
# overlaps are what a full file has, so check's exit status 1 is expected.
perRun() {
    local start end
    start=$(date +%s%N)
    for ((i = 0; i < runs; i++)); do
        "$@" > /dev/null || [ $? -eq 1 ]
    done
    end=$(date +%s%N)
    awk -v ns=$((end - start)) -v n="$runs" 'BEGIN { printf "%.2f ms", ns / n / 1e6 }'
}

printf 'ora week on a full file (chart, piped)\t%s\tper run, of %d; 50 slots in use, start-up included\n' \
    "$(perRun "$ora" week "$work/full.dat")" "$runs"
printf 'ora week --svg on a full file\t%s\tper run, of %d; the picture written whole each time\n' \
    "$(perRun "$ora" week "$work/full.dat" --svg "$work/full.svg")" "$runs"
printf 'ora check on a full file\t%s\tper run, of %d; every finding printed\n' \
    "$(perRun "$ora" check "$work/full.dat")" "$runs"
