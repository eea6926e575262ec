#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The window at a scale factor too large for the screen: drawn at the largest
# scale that fits, the whole window on the screen, under Xvfb screens of a
# given size; at a scale that fits, drawn as asked.
# Usage: escala.sh GAME
set -eu
juego=$1
for herramienta in Xvfb xdotool; do
    command -v $herramienta >/dev/null || { echo "FALLO: falta $herramienta (tools/setup-debian)" >&2; exit 1; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/mirlavoz-escala.XXXXXX")
pid_x="" pid=""
limpiar() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    [ -z "$pid_x" ] || kill "$pid_x" 2>/dev/null || true
    pid="" pid_x=""
}
trap 'limpiar; rm -rf "$tmp"' EXIT
fallos=0
falla() { echo "FALLO: $*" >&2; fallos=$((fallos + 1)); }

# A restored game, so that only the game's window opens.
mkdir -p -m 700 "$tmp/datos/Mirlavoz" "$tmp/cache" "$tmp/ejecucion"
for n in 4 3 4 2 5 3 2 2 2 2 3 2 2 3 4 3 3 2 3 3 2 2 2 2 2 2 2 2 2 2 2 2 2 3 3 2 2 3 3 3; do
    lista=000
    while [ $n -gt 1 ]; do lista=$lista.000; n=$((n - 1)); done
    printf '%s\r\n\r\n' "$lista"
done >"$tmp/datos/Mirlavoz/Mirlavoz_Doblaje_1.ini"

# SCREEN FACTOR WIDTH HEIGHT: the size the window must have, to a pixel or
# two of rounding; 0 0 for "the largest that fits the screen's height".
caso() {
    pantalla=$1 factor=$2 ancho=$3 alto=$4
    mkfifo "$tmp/pantalla"
    # A free display, or the third from MIRLAVOZ_PANTALLA_BASE on a shared machine.
    Xvfb ${MIRLAVOZ_PANTALLA_BASE:+:$((MIRLAVOZ_PANTALLA_BASE + 2))} -displayfd 3 -nolisten tcp \
        -screen 0 "${pantalla}x24" 3>"$tmp/pantalla" >/dev/null 2>&1 &
    pid_x=$!
    d=$(timeout 60 head -n 1 "$tmp/pantalla") || { falla "Xvfb no arrancó"; rm -f "$tmp/pantalla"; return; }
    rm -f "$tmp/pantalla"
    DISPLAY=":$d" HOME="$tmp" XDG_DATA_HOME="$tmp/datos" XDG_CACHE_HOME="$tmp/cache" \
        XDG_RUNTIME_DIR="$tmp/ejecucion" SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$factor \
        "$juego" >"$tmp/salida" 2>&1 &
    pid=$!
    w=$(DISPLAY=":$d" timeout 60 xdotool search --sync --onlyvisible --name '^Mirlavoz Doblaje$' | head -n 1) ||
        { falla "$pantalla a $factor: no se vio la ventana"; limpiar; return; }
    eval "$(DISPLAY=":$d" xdotool getwindowgeometry --shell "$w")"
    echo "$pantalla a escala $factor: ventana ${WIDTH}x$HEIGHT en $X,$Y"
    sw=${pantalla%x*} sh=${pantalla#*x}
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$sw" ] && [ $((Y + HEIGHT)) -le "$sh" ] ||
        falla "$pantalla a $factor: la ventana se sale de la pantalla"
    if [ "$ancho" -eq 0 ]; then
        # The largest that fits: the screen's height less the frame allowance.
        [ "$HEIGHT" -ge $((sh - 40 - 3)) ] || falla "$pantalla a $factor: alta $HEIGHT, cabría más"
        # Proportions kept: 515 x 560 at any scale.
        [ $((WIDTH * 560 - HEIGHT * 515)) -le $((560 * 3)) ] && [ $((HEIGHT * 515 - WIDTH * 560)) -le $((515 * 3)) ] ||
            falla "$pantalla a $factor: proporciones ${WIDTH}x$HEIGHT"
    else
        [ $((WIDTH - ancho)) -le 2 ] && [ $((ancho - WIDTH)) -le 2 ] && [ $((HEIGHT - alto)) -le 2 ] &&
            [ $((alto - HEIGHT)) -le 2 ] || falla "$pantalla a $factor: ${WIDTH}x$HEIGHT, no ${ancho}x$alto"
    fi
    limpiar
}

caso 1280x1024 2 0 0
caso 1920x1080 2 0 0
caso 1280x1024 1 515 560
caso 1920x1080 1.5 773 840
# Fitting the frame too would take less than a screen pixel per pixel of the
# window, which Qt cannot draw: 1:1, the window itself still on the screen.
caso 1024x580 1 515 560

[ $fallos -eq 0 ] || exit 1
echo "ok"
