#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Started where no session bus runs (a plain startx, a kiosk), the game starts
# none: while it runs, no process but the game carries its environment, and
# once it has gone none is left.
# Usage: sin_bus.sh GAME
set -eu
juego=$1
for herramienta in Xvfb xdotool dbus-launch; do
    command -v $herramienta >/dev/null || { echo "FALLO: falta $herramienta (tools/setup-debian)" >&2; exit 1; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/mirlavoz-sin-bus.XXXXXX")
marca=mirlavoz-sin-bus-$$
pid_x="" pid=""
# Every process that inherited the game's environment, the game included.
procesos() {
    for p in /proc/[0-9]*; do
        tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "MIRLAVOZ_MARCA=$marca" && echo "${p#/proc/}"
    done
    return 0
}
limpiar() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    # Whatever the game left behind was started by this test.
    for p in $(procesos); do kill "$p" 2>/dev/null || true; done
    [ -z "$pid_x" ] || kill "$pid_x" 2>/dev/null || true
    rm -rf "$tmp"
}
trap limpiar EXIT
fallos=0
falla() { echo "FALLO: $*" >&2; fallos=$((fallos + 1)); }

mkfifo "$tmp/pantalla"
# A free display, or the one MIRLAVOZ_PANTALLA_BASE gives on a shared machine.
Xvfb ${MIRLAVOZ_PANTALLA_BASE:+:$MIRLAVOZ_PANTALLA_BASE} -displayfd 3 -nolisten tcp -screen 0 1024x768x24 \
    3>"$tmp/pantalla" >/dev/null 2>&1 &
pid_x=$!
n=$(timeout 60 head -n 1 "$tmp/pantalla") || { echo "FALLO: Xvfb no arrancó" >&2; exit 1; }
mkdir -m 700 "$tmp/home" "$tmp/ejecucion"

env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/ejecucion" XDG_CACHE_HOME="$tmp/cache" \
    XDG_DATA_HOME="$tmp/datos" DISPLAY=":$n" SDL_AUDIODRIVER=dummy MIRLAVOZ_MARCA="$marca" \
    "$juego" >"$tmp/juego.log" 2>&1 &
pid=$!
# The bus lookups happen while the window is built, before it maps.
DISPLAY=":$n" timeout 60 xdotool search --sync --name '^Mirlavoz Doblaje$' >/dev/null ||
    { cat "$tmp/juego.log" >&2; echo "FALLO: la ventana no apareció" >&2; exit 1; }

for p in $(procesos); do
    [ "$p" = "$pid" ] || falla "mientras juega, otro proceso: $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)"
done
kill "$pid"
wait "$pid" || true
pid=""
for p in $(procesos); do
    falla "sigue vivo tras el juego: $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)"
done
[ ! -e "$tmp/home/.dbus" ] || falla "se arrancó un bus de sesión para la pantalla ($(ls "$tmp/home/.dbus/session-bus"))"

[ "$fallos" -eq 0 ] || { echo "$fallos fallos" >&2; exit 1; }
echo "Ningún proceso sobrevive al juego"
