#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots for docs/: the first start with the instructions over the game,
# and a game in progress. Needs xvfb, xdotool and imagemagick; run from the
# top folder after `make build`.
set -eu
juego=${1:-build/src/app/mirlavoz-doblaje}
salida=${2:-docs}
tmp=$(mktemp -d)
trap 'kill $pid_x 2>/dev/null || true; rm -rf "$tmp"' EXIT
Xvfb :93 -screen 0 800x700x24 -nolisten tcp >/dev/null 2>&1 &
pid_x=$!
export DISPLAY=:93 XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data" SDL_AUDIODRIVER=dummy
sleep 1

captura() {  # name
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        ventana=$(xdotool search --name "^Mirlavoz Doblaje$" 2>/dev/null | head -n 1) && [ -n "$ventana" ] && break
        sleep 0.3
    done
    sleep 1
    import -window root "$tmp/pantalla.png"
    eval "$(xdotool getwindowgeometry --shell "$ventana")"
    convert "$tmp/pantalla.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip "$salida/$1"
}

# First start: no saved game, so the instructions open over the game.
"$juego" & pid=$!
captura screenshot-inicio.png
kill $pid

# A game in progress: dubbers 1 and 22 complete (green), some characters
# placed with the wrong dubber or with one still incomplete (red).
mkdir -p "$tmp/cache/Mirlavoz" && chmod 700 "$tmp/cache/Mirlavoz"
python3 - "$tmp/cache/Mirlavoz/Mirlavoz_Doblaje_1.ini" <<'PY'
import sys
sys.path.insert(0, "tools")
import catalogo
cuentas = catalogo.leer().huecos()
listas = {1: "065.022.079.023", 2: "001.000.000", 5: "000.016.000.000.000", 21: "000.008",
          22: "010.003", 36: "004.000"}
completos = {1, 22}
with open(sys.argv[1], "wb") as f:
    for d in range(1, 41):
        lista = listas.get(d, ".".join(["000"] * cuentas[d - 1]))
        f.write((lista + "\r\n" + ("S" if d in completos else "") + "\r\n").encode("ascii"))
PY
"$juego" & pid=$!
captura screenshot-juego.png
kill $pid
