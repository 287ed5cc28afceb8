#!/usr/bin/env bash
# The exchanges while the disk lags behind: a writer keeps the page cache
# full of dirty pages (several GB, bounded in time, removed afterwards)
# while a send, a read-back and an EEPROM store run against the simulator
# at 4800 and 600 bit/s. The simulator's state file and log, and the
# command line's progress, are on that disk. Every acknowledgement must
# arrive. It runs alone (RUN_SERIAL): the writer would slow every test
# beside it.
. "$(dirname "$0")/tmux_helpers.bash"

# The build's disk, not a temporary folder that may be in memory.
DISK=$(mktemp -d "$ORA_BUILD_DIR/slow-disk.XXXXXX")
writers=()
sim=""
finish() {
    local status=$?
    if ((${#writers[@]})); then
        kill "${writers[@]}" 2>/dev/null || true
        wait "${writers[@]}" 2>/dev/null || true
    fi
    if [ -n "$sim" ]; then kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; fi
    rm -rf "$DISK"
    cleanup
    exit "$status"
}
trap finish EXIT

# fail_with MESSAGE: the message, the command's standard error and the
# simulator's log.
fail_with() {
    echo "FAIL: $*" >&2
    echo "--- ora's standard error:" >&2
    cat "$DISK/stderr" >&2 || true
    echo "--- the simulator's log (its end):" >&2
    tail -n 60 "$DISK/sim.log" >&2 || true
    exit 1
}

# Three writers side by side, each rewriting a file of up to 4 GB (several
# GB in the cache, never more than half of what the disk has free): one
# alone leaves an fsync fast, three make it wait for hundreds of ms.
free_mb=$(df --output=avail -BM "$DISK" | tail -1 | tr -dc 0-9)
ballast_mb=$((free_mb / 6 < 4096 ? free_mb / 6 : 4096))
if ((ballast_mb < 512)); then
    echo "SKIP: only ${free_mb} MB free on $DISK; the dirty-cache test needs at least 3 GB"
    exit 0
fi
# At most ten minutes, until the exchanges are done.
writers=()
for n in 1 2 3; do
    (
        dd=""
        trap '[ -n "$dd" ] && kill "$dd" 2>/dev/null; exit 0' TERM
        end=$((SECONDS + 600))
        while ((SECONDS < end)); do
            dd if=/dev/zero of="$DISK/ballast$n" bs=1M count="$ballast_mb" status=none 2>/dev/null &
            dd=$!
            wait "$dd" || true
            rm -f "$DISK/ballast$n"
        done
    ) &
    writers+=($!)
done

write_program_file "$DISK/ora.dat"

# exchanges SPEED FORMAT: send, fetch and SEEPROM at that speed and format.
exchanges() {
    local speed=$1 format=$2 pty
    rm -f "$DISK/sim.state"
    coproc SIM { exec "$ORA_BUILD_DIR/ora-sim" --state "$DISK/sim.state" --log "$DISK/sim.log" \
        --speed "$speed" --format "$format" </dev/null; }
    sim=$SIM_PID
    read -r -t 10 pty <&"${SIM[0]}" || fail_with "the simulator did not start"
    local line=(--port COM2 --speed "$speed" --format "$format")
    (cd "$DISK" && ORA_COM2=$pty "$ORA_BUILD_DIR/ora" send ora.dat --yes "${line[@]}" 2>stderr) ||
        fail_with "send at $speed $format"
    (cd "$DISK" && ORA_COM2=$pty "$ORA_BUILD_DIR/ora" fetch back.dat "${line[@]}" 2>stderr) ||
        fail_with "fetch at $speed $format"
    (cd "$DISK" && "$ORA_BUILD_DIR/ora" diff ora.dat back.dat >stderr 2>&1) ||
        fail_with "what was read back differs from what was sent at $speed $format"
    (cd "$DISK" && ORA_COM2=$pty "$ORA_BUILD_DIR/ora" seeprom --yes "${line[@]}" 2>stderr) ||
        fail_with "SEEPROM at $speed $format"
    kill "$sim"
    wait "$sim" || fail_with "the simulator ended badly at $speed $format"
    sim=""
    local programs eeprom
    programs=$(grep '^program ' "$DISK/sim.state" | cut -d' ' -f2-)
    eeprom=$(grep '^eeprom ' "$DISK/sim.state" | cut -d' ' -f2-)
    [ "$(wc -l <<<"$eeprom")" = 50 ] && [ "$eeprom" = "$programs" ] ||
        fail_with "the state file does not hold the EEPROM as stored at $speed $format"
}

exchanges 4800 8E2
exchanges 600 8N1
echo "slow disk e2e: ok"
