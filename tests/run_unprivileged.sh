#!/usr/bin/env bash
# run_unprivileged.sh COMMAND...: runs a test again as an ordinary user, so
# that what only root gets away with (a file it may always open, a device it
# may always use, a folder it may always write) fails here.
#
# As root: COMMAND runs as the user nobody (group nogroup, no other groups,
# no capabilities) in a fresh folder that user owns, which is also its HOME
# and TMPDIR; it keeps only the environment a test needs. Not as root, or
# when that user cannot reach the build, the test is skipped (status 77):
# it ran as this user already.
set -euo pipefail

skip() { echo "skipped: $*"; exit 77; }

[ "$(id -u)" = 0 ] || skip "not root; the test itself ran as this user"
command -v setpriv >/dev/null || skip "no setpriv (util-linux)"
user=nobody
group=nogroup
uid=$(id -u "$user" 2>/dev/null) || skip "no user $user"
gid=$(getent group "$group" | cut -d: -f3) || skip "no group $group"
[ -n "$gid" ] || skip "no group $group"

as_user() { setpriv --reuid="$uid" --regid="$gid" --clear-groups --inh-caps=-all "$@"; }

reachable() { as_user sh -c '[ -r "$1" ] && { [ ! -d "$1" ] || [ -x "$1" ]; }' sh "$1"; }

home=$(mktemp -d /tmp/ora-unprivileged.XXXXXX)
trap 'rm -rf "$home"' EXIT
chown "$uid:$gid" "$home"
chmod 711 "$home"

# The user must reach the program and the sources. Where a folder above them
# is closed to other users (a clone in root's home, or in a folder mktemp
# made), the test runs in a mirror of hard links that the user can reach.
closed=false
for path in "$@" "${ORA_BUILD_DIR:-}" "${ORA_SOURCE_DIR:-}"; do
    [[ $path == /* ]] || continue
    reachable "$path" || closed=true
done
if $closed; then
    # The folders mirrored, the source first: the build usually lies inside it.
    from=() to=()
    for dir in "${ORA_SOURCE_DIR:-}" "${ORA_BUILD_DIR:-}"; do
        [ -n "$dir" ] || continue
        inside=false
        for f in "${from[@]}"; do [[ $dir == "$f" || $dir == "$f"/* ]] && inside=true; done
        $inside && continue
        place="$home/mirror${#from[@]}"
        cp -al "$dir" "$place" 2>/dev/null || skip "cannot mirror $dir for $user (another file system)"
        from+=("$dir") to+=("$place")
    done
    # mirrored PATH: where PATH lies in the mirror (PATH itself outside it).
    mirrored() {
        local i
        for i in "${!from[@]}"; do
            [[ $1 == "${from[i]}" || $1 == "${from[i]}"/* ]] && { echo "${to[i]}${1#"${from[i]}"}"; return; }
        done
        echo "$1"
    }
    [ -z "${ORA_SOURCE_DIR:-}" ] || export ORA_SOURCE_DIR="$(mirrored "$ORA_SOURCE_DIR")"
    [ -z "${ORA_BUILD_DIR:-}" ] || export ORA_BUILD_DIR="$(mirrored "$ORA_BUILD_DIR")"
    args=()
    for arg in "$@"; do args+=("$(mirrored "$arg")"); done
    set -- "${args[@]}"
    for path in "$@" "${ORA_BUILD_DIR:-}" "${ORA_SOURCE_DIR:-}"; do
        [[ $path == /* ]] || continue
        reachable "$path" || skip "$user cannot reach $path, nor a mirror of it"
    done
fi

# A shell of its own: the user's login shell may refuse (nologin), and tmux runs
# commands through it.
environment=(HOME="$home" TMPDIR="$home" TMUX_TMPDIR="$home" USER="$user" LOGNAME="$user" SHELL=/bin/bash
             PATH=/usr/local/bin:/usr/bin:/bin LANG="${LANG:-C.UTF-8}")
for name in ORA_SOURCE_DIR ORA_BUILD_DIR ORA_COM1 ORA_COM2 ORA_COM3 ORA_COM4 LC_ALL TERM; do
    if [ -n "${!name+set}" ]; then environment+=("$name=${!name}"); fi
done

cd "$home"
status=0
as_user env -i "${environment[@]}" "$@" || status=$?
exit "$status"
