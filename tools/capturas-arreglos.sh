#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots for docs/ of the window's edge cases: the game complete (100 %),
# the damaged-game message before the window shows, scale factor 2 on a
# 1280 x 1024 screen, and a link no program can open. Needs xvfb, xdotool,
# imagemagick and g++; run from the top folder after `make build`.
# Usage: tools/capturas-arreglos.sh [BUILD [DOCS [DISPLAY_NUMBER]]]
set -eu
build=${1:-build}
salida=${2:-docs}
n=${3:-94}
juego=$build/src/app/mirlavoz-doblaje
tmp=$(mktemp -d)
pid_x=""
trap '[ -z "$pid_x" ] || kill $pid_x 2>/dev/null || true; rm -rf "$tmp"' EXIT

# A saved game with every dubber complete, written by the game's own code.
cat >"$tmp/completa.cpp" <<'CPP'
#include <cstdio>
#include "juego.h"
#include "partida.h"
int main() {
    mirlavoz::Juego j;
    for (int d = 1; d <= mirlavoz::kNumDobladores; ++d) {
        j.PonerAsignados(d, j.Solucion(d));
        j.ComprobarCompletado(d);
    }
    const QByteArray b = mirlavoz::BytesPartida(j);
    return std::fwrite(b.constData(), 1, size_t(b.size()), stdout) == size_t(b.size()) ? 0 : 1;
}
CPP
# shellcheck disable=SC2046
g++ -std=c++20 -fPIC "$tmp/completa.cpp" -Isrc/game -Isrc/storage $(pkg-config --cflags Qt6Core) \
    "$build/src/storage/libmirlavoz_storage.a" "$build/src/game/libmirlavoz_game.a" $(pkg-config --libs Qt6Core) \
    -o "$tmp/completa"
"$tmp/completa" >"$tmp/completa.ini"
head -c 100 "$tmp/completa.ini" >"$tmp/danada.ini"

pantalla() {  # WIDTHxHEIGHT
    [ -z "$pid_x" ] || { kill $pid_x; wait $pid_x 2>/dev/null || true; }
    Xvfb ":$n" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
    pid_x=$!
    export DISPLAY=":$n"
    for _ in 1 2 3 4 5 6 7 8 9 10; do xdotool getdisplaygeometry >/dev/null 2>&1 && return; sleep 0.3; done
}
jugar() {  # saved-game file, then extra environment
    partida=$1
    shift
    rm -rf "$tmp/casa"
    mkdir -p -m 700 "$tmp/casa/cache/Mirlavoz" "$tmp/casa/ejecucion"
    cp "$partida" "$tmp/casa/cache/Mirlavoz/Mirlavoz_Doblaje_1.ini"
    env HOME="$tmp/casa" XDG_CACHE_HOME="$tmp/casa/cache" XDG_DATA_HOME="$tmp/casa/datos" \
        XDG_RUNTIME_DIR="$tmp/casa/ejecucion" SDL_AUDIODRIVER=dummy "$@" "$juego" >/dev/null 2>&1 &
    pid=$!
}
esperar() {  # window title; sets $ventana
    ventana=$(timeout 20 xdotool search --sync --name "$1" | head -n 1)
    sleep 1  # let it paint
}
foto() {  # name, crop to the game window or not
    import -window root "$tmp/pantalla.png"
    if [ "${2:-}" = ventana ]; then
        eval "$(xdotool getwindowgeometry --shell "$ventana")"
        convert "$tmp/pantalla.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip "$salida/$1"
    else
        convert "$tmp/pantalla.png" -strip "$salida/$1"
    fi
    kill $pid
}

pantalla 800x700
jugar "$tmp/completa.ini"
esperar '^Mirlavoz Doblaje$'
foto screenshot-completado-100.png ventana

# A link no program can open: an xdg-open that finds no handler (exit 3).
mkdir -p "$tmp/bin"
printf '#!/bin/sh\nexit 3\n' >"$tmp/bin/xdg-open"
chmod +x "$tmp/bin/xdg-open"
jugar "$tmp/completa.ini" PATH="$tmp/bin:$PATH"
esperar '^Mirlavoz Doblaje$'
xdotool mousemove --window "$ventana" 200 540 click 1  # the mail link
sleep 1
foto screenshot-enlace-fallido.png

pantalla 1024x768
jugar "$tmp/danada.ini"
esperar '^Mirlavoz$'
foto screenshot-partida-danada.png

pantalla 1280x1024
jugar "$tmp/completa.ini" QT_SCALE_FACTOR=2
esperar '^Mirlavoz Doblaje$'
foto screenshot-escala-2.png
