#!/usr/bin/env bash
# The clock-sync template as `cmake --install` lays it out: systemd's own
# check accepts the service and the timer of an instance, the service runs
# the installed program, and both are shipped disabled.
. "$(dirname "$0")/tmux_helpers.bash"

prefix="$WORKDIR/usr"
cmake --install "$ORA_BUILD_DIR" --prefix "$prefix" > "$WORKDIR/install.log" \
    || { cat "$WORKDIR/install.log" >&2; fail "cmake --install failed"; }
units="$prefix/lib/systemd/system"
service="$units/ora-clock-sync@.service"
timer="$units/ora-clock-sync@.timer"
[ -f "$service" ] && [ -f "$timer" ] || fail "the units are not installed in lib/systemd/system"

grep -qxF "ExecStart=$prefix/bin/ora clock --set --wait 300 --port %i --speed \${ORA_SPEED} --format \${ORA_FORMAT}" \
    "$service" || fail "the service does not run the installed program: $(grep ExecStart "$service")"
grep -qxF 'EnvironmentFile=-/etc/ora/clock-sync-%i' "$service" || fail "no optional environment file per port"
grep -qxF 'OnCalendar=*-*-* 03:05' "$timer" || fail "the timer's calendar changed"
# Enabling is the operator's: nothing in the package wants the timer.
[ ! -e "$units/timers.target.wants" ] || fail "a timer is enabled by the install"

if ! command -v systemd-analyze >/dev/null; then
    echo "clock-sync units: systemd-analyze is not installed; systemd's check skipped"
    exit 0
fi
# The manual page the units name, from the install; without man(1) that check is left out.
man_check=(--man=no)
command -v man >/dev/null && man_check=()
# An instance of each, checked as systemd would load it.
cp "$service" "$WORKDIR/ora-clock-sync@COM2.service"
cp "$timer" "$WORKDIR/ora-clock-sync@COM2.timer"
if ! out=$(MANPATH="$prefix/share/man" systemd-analyze verify "${man_check[@]}" \
    "$WORKDIR/ora-clock-sync@COM2.service" "$WORKDIR/ora-clock-sync@COM2.timer" 2>&1) || [ -n "$out" ]; then
    fail "systemd-analyze verify: $out"
fi
echo "clock-sync units e2e: ok"
