#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs accesibilidad.py with its own X display and session bus, so the game
# and the accessibility bus it talks to are this test's alone.
# Usage: accesibilidad.sh GAME CATALOGUE
set -eu
juego=$1
catalogo=$2
aqui=$(dirname "$0")
for herramienta in Xvfb dbus-run-session xdotool; do
    command -v $herramienta >/dev/null || { echo "FALLO: falta $herramienta (tools/setup-debian)" >&2; exit 1; }
done
# Debian's own Python, where python3-pyatspi is, whatever python3 is on PATH.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "FALLO: falta python3-pyatspi (tools/setup-debian)" >&2; exit 1; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "FALLO: falta at-spi2-core (tools/setup-debian)" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/mirlavoz-atspi.XXXXXX")
pid_x=""
trap '[ -z "$pid_x" ] || kill "$pid_x" 2>/dev/null || true; rm -rf "$tmp"' EXIT
mkfifo "$tmp/pantalla"
# A free display, or the one after MIRLAVOZ_PANTALLA_BASE on a shared machine.
Xvfb ${MIRLAVOZ_PANTALLA_BASE:+:$((MIRLAVOZ_PANTALLA_BASE + 1))} -displayfd 3 -nolisten tcp -screen 0 1024x768x24 \
    3>"$tmp/pantalla" >/dev/null 2>&1 &
pid_x=$!
n=$(timeout 60 head -n 1 "$tmp/pantalla") || { echo "FALLO: Xvfb no arrancó" >&2; exit 1; }
mkdir -m 700 "$tmp/ejecucion"
# Under AddressSanitizer: libxkbcommon-x11 (the X keyboard map, read when the
# game connects to the display) strndup()s names that the X reply does not
# end with a NUL, which strict string checks take for an overflow.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
# The session bus ends with the script, and the accessibility bus with it.
DISPLAY=":$n" XDG_RUNTIME_DIR="$tmp/ejecucion" HOME="$tmp" NO_AT_BRIDGE=1 \
    dbus-run-session -- "$python" "$aqui/accesibilidad.py" "$juego" "$catalogo"
