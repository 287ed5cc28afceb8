#!/usr/bin/env bash
# The controller dialog at 80x25 with COM1..COM4 on pseudo-terminals: F6
# opens it with the first button focused, Up wraps to "Vissza", and its
# settings button opens the settings dialog with four ports, laid out cell
# by cell; OK writes hom.cfg.
. "$(dirname "$0")/tmux_helpers.bash"

"$ORA_BUILD_DIR/pty_hold" 4 >"$WORKDIR/ptys" &
HOLD=$!
trap 'kill "$HOLD" 2>/dev/null || true; cleanup' EXIT
for ((i = 0; i < 50; i++)); do
    [ "$(wc -l <"$WORKDIR/ptys")" -ge 4 ] && break
    sleep 0.1
done
mapfile -t PTY <"$WORKDIR/ptys"
[ "${#PTY[@]}" -eq 4 ] || fail "no pseudo-terminals"

cp "$ORA_BUILD_DIR/ORAHELP.HLP" "$WORKDIR/"
start_in_tmux "ORA_COM1=${PTY[0]} ORA_COM2=${PTY[1]} ORA_COM3=${PTY[2]} ORA_COM4=${PTY[3]} $ORA_BUILD_DIR/ora"
past_start_up

bright=97 normal=30

keys F6
wait_for "═ Mikrogép ═"
[ "$(screen | sed -n 5p)" = "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╔══════════════ Mikrogép ══════════════╗▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓" ] ||
    fail "dialog frame not at rows 5-20, columns 21-60"
wait_fg "átum / idô kiolvasás" $bright || fail "first button not focused"
[ "$(fg "Vissza")" = $normal ] || fail "Vissza focused at opening"
keys Up
wait_fg "Vissza" $bright || fail "Up did not wrap to Vissza"
[ "$(fg "átum / idô kiolvasás")" = $normal ] || fail "first button still focused"
keys Down
wait_fg "átum / idô kiolvasás" $bright || fail "Down did not wrap to the first button"

keys Down Down Down Down
wait_fg "oros port konfiguráció" $bright || fail "settings button not reached"
keys Enter
wait_for "═ Konfiguráció ═"
expected=(
    "▓▓▓▓▓▓▓▓▓▓╔═════════════════════ Konfiguráció ══════════════════════╗▓▓▓▓▓▓▓▓▓▓▓"
    "▓▓▓▓▓▓▓▓▓▓║  Sebesség    Portok       Formátum                      ║▓▓▓▓▓▓▓▓▓▓▓"
    "▓▓▓▓▓▓▓▓▓▓║  ( )  600    ( ) COM 1    ( )  8bit / 1stop / nincs     ║▓▓▓▓▓▓▓▓▓▓▓"
    "▓▓▓▓▓▓▓▓▓▓║  ( ) 1200    (•) COM 2    ( )  8bit / 2stop / nincs     ║▓▓▓▓▓▓▓▓▓▓▓"
    "▓▓▓▓▓▓▓▓▓▓║  ( ) 2400    ( ) COM 3    ( )  8bit / 1stop / páros     ║▓▓▓▓▓▓▓▓▓▓▓"
    "▓▓▓▓▓▓▓▓▓▓║  (•) 4800    ( ) COM 4    (•)  8bit / 2stop / páros     ║▓▓▓▓▓▓▓▓▓▓▓"
    "▓▓▓▓▓▓▓▓▓▓║  ( ) 9600                 ( )  8bit / 1stop / páratlan  ║▓▓▓▓▓▓▓▓▓▓▓"
    "▓▓▓▓▓▓▓▓▓▓║                           ( )  8bit / 2stop / páratlan  ║▓▓▓▓▓▓▓▓▓▓▓"
    "▓▓▓▓▓▓▓▓▓▓║                                                         ║▓▓▓▓▓▓▓▓▓▓▓"
    "▓▓▓▓▓▓▓▓▓▓║         OK   ▄                              Vissza ▄    ║▓▓▓▓▓▓▓▓▓▓▓"
    "▓▓▓▓▓▓▓▓▓▓║       ▀▀▀▀▀▀▀▀                              ▀▀▀▀▀▀▀▀    ║▓▓▓▓▓▓▓▓▓▓▓"
    "▓▓▓▓▓▓▓▓▓▓╚═════════════════════════════════════════════════════════╝▓▓▓▓▓▓▓▓▓▓▓"
)
shown=$(screen)
for i in "${!expected[@]}"; do
    row=$((i + 7))
    got=$(sed -n "${row}p" <<<"$shown")
    [ "$got" = "${expected[$i]}" ] || fail "settings dialog row $row: got '$got'"
done
# The speed cluster has the focus: its chosen item is drawn bright.
[ "$(fg "4800")" = $bright ] || fail "speed cluster not focused"
[ "$(fg "COM 4")" = $normal ] || fail "port cluster focused"

# No hom.cfg yet; OK writes the defaults.
[ ! -e "$WORKDIR/hom.cfg" ] || fail "hom.cfg made before OK"
keys Enter
wait_gone "═ Konfiguráció ═"
hom_cfg() { od -An -tu1 "$WORKDIR/hom.cfg" 2>/dev/null | tr -s ' '; }
wait_until 5 eval '[ "$(hom_cfg)" = " 3 1 3" ]' || fail "hom.cfg: $(hom_cfg)"
keys Escape
wait_gone "═ Mikrogép ═"
keys F10
wait_for "[exit 0]"
