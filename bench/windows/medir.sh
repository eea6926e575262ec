#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# `make bench-windows` (after `make windows`): the installed game under Wine,
# in a private Xvfb, prefix and PulseAudio daemon. Prints, as median and
# spread over the runs:
#  - start-up: `wine PROGRAM` started to its window mapped, for the game (with
#    a saved game, so that no instructions open) and for bench_vacia (an empty
#    window of the game's size, menu bar and manifest), each with Qt's windows
#    plugin as built with tools/windows/patches and the files laid out as
#    tools/windows/build.sh lays them out, and as Debian's source builds and
#    MinGW links them; beside them Wine's floor (bench_suelo: a plain Win32 window of the
#    same title and size) and that floor after loading Qt's DLLs and the
#    patched plugin (bench_suelo_qt), which show how much of a start is Wine,
#    how much the loading of Qt, and how much Qt's and the game's own work;
#    15 warm rounds, the six programs interleaved in each;
#  - press to first sample: a click on "Escuchar ..." to the first sample of
#    the clip on the null sink's monitor (recorded bytes at the click against
#    the first sound after them), 20 presses, each stopped by a second press.
set -u
# Before comun.sh points the XDG folders elsewhere: Qt is in the cache of
# whoever runs this.
deps=$(sh "$(dirname "$0")/../../tools/windows/build-deps.sh" 2>/dev/null) || exit 1
. "$(dirname "$0")/../../tests/windows/comun.sh"
cd "$raiz"
version=$(python3 tools/windows/proyecto.py "$salida/cmake" version)
instalador="$salida/mirlavoz-doblaje-$version-setup.exe"

mediana() {  # values on stdin -> "median (min to max), n=N"
    sort -n | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.0f ms (%.0f to %.0f), n=%d\n", m, v[1], v[NR], NR }'
}
ahora_ms() { date +%s%3N; }

iniciar_xvfb || exit 1
nuevo_prefijo medir || exit 1
iniciar_pulse || exit 1
wine "$instalador" /S || exit 1
destino="$(ruta_windows LOCALAPPDATA)/Programs/Mirlavoz Doblaje"
# A saved game, so that no instructions open: at the first release's place,
# %TEMP%\Mirlavoz, from where the game moves it to %LOCALAPPDATA%\Mirlavoz.
partida="$(ruta_windows TEMP)/Mirlavoz/Mirlavoz_Doblaje_1.ini"
mkdir -p "$(dirname "$partida")"
python3 tests/windows/partida_esperada.py src/game/catalogo.txt 1 0 1 >"$partida"

# The empty window beside the installed game's files, and each program once
# more with the windows plugin Debian's source builds.
nice cmake --build "$salida/cmake" --target bench_vacia bench_suelo bench_suelo_qt >"$tmp/vacia-build.log" 2>&1 ||
    { tail -20 "$tmp/vacia-build.log" >&2; exit 1; }
for copia in vacia-parche vacia-debian juego-debian; do
    cp -r "$destino" "$tmp/$copia"
done
# Laid out as the game's own files (tools/windows/build.sh).
alinear() { x86_64-w64-mingw32-objcopy --strip-unneeded --file-alignment 4096 "$@"; }
for copia in vacia-parche vacia-debian; do
    alinear "$salida/cmake/bench_vacia.exe" "$tmp/$copia/bench_vacia.exe"
done
for suelo in bench_suelo bench_suelo_qt; do
    alinear "$salida/cmake/$suelo.exe" "$tmp/vacia-parche/$suelo.exe"
done
# The yardstick is Qt as Debian's source builds it: its windows plugin, and
# every program and DLL laid out as MinGW links them (sections 512 bytes
# apart in the file), as the game shipped before build.sh aligned them.
for copia in vacia-debian juego-debian; do
    cp "$deps/sin-parches/platforms/qwindows.dll" "$tmp/$copia/platforms/qwindows.dll"
    find "$tmp/$copia" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-objcopy --file-alignment 512 {} \;
done

arrancar() {  # [FOLDER PROGRAM]: the installed game unless given
    carpeta=${1:-$destino} programa=${2:-mirlavoz-doblaje.exe}
    t0=$(ahora_ms)
    (cd "$carpeta" && exec wine "./$programa") >/dev/null 2>&1 &
    pid_juego=$!
    # xdotool's own --sync looks twice a second: poll faster.
    limite=$((t0 + 60000))
    ventana=""
    while [ -z "$ventana" ] && [ "$(ahora_ms)" -lt "$limite" ]; do
        ventana=$(xdotool search --onlyvisible --name '^Mirlavoz Doblaje$' 2>/dev/null | head -n 1)
        [ -n "$ventana" ] || sleep 0.005
    done
    t1=$(ahora_ms)
    [ -n "$ventana" ]
}
cerrar() {
    timeout 20 xdotool windowfocus --sync "$ventana" key alt+F4 2>/dev/null
    # The next start must not find this one still running (and be turned
    # away by it as a second start).
    esperar 30 sh -c "! kill -0 $pid_juego" || { kill "$pid_juego"; wineserver -k; }
}

# name|folder|program (the folders have spaces), in the order of the first
# round; later rounds turn the order round, so that no program always
# follows the same one.
programas="juego|$destino|mirlavoz-doblaje.exe
juego-debian|$tmp/juego-debian|mirlavoz-doblaje.exe
vacia-debian|$tmp/vacia-debian|bench_vacia.exe
vacia-parche|$tmp/vacia-parche|bench_vacia.exe
suelo|$tmp/vacia-parche|bench_suelo.exe
suelo-qt|$tmp/vacia-parche|bench_suelo_qt.exe"
una_ronda() {  # ROUND: each program once; RECORD=1 keeps the times
    printf '%s\n' "$programas" | awk -v r="$1" '{ l[NR - 1] = $0 } END { for (i = 0; i < NR; i++) print l[(i + r) % NR] }' |
        while IFS='|' read -r nombre carpeta programa; do
            arrancar "$carpeta" "$programa" || { echo "no window: $programa in $carpeta" >&2; return 1; }
            [ "${RECORD:-0}" = 1 ] && echo "$1 $nombre $((t1 - t0))" >>"$tmp/arranque"
            cerrar
        done
}
# Wine's own first start (fonts, registry) and the first load of each
# program's files are not what is measured: two rounds of warm-up.
una_ronda 0 && una_ronda 1 || exit 1
: >"$tmp/arranque"
for r in $(seq 1 15); do RECORD=1 una_ronda "$r" || exit 1; done
de() { awk -v n="$1" '$2 == n { print $3 }' "$tmp/arranque"; }
echo "start-up under Wine, wine started to window mapped, 15 interleaved warm rounds:"
echo "  game, patched plugin:                $(de juego | mediana)"
echo "  game, Debian's plugin and layout:    $(de juego-debian | mediana)"
echo "  empty window, Debian's plugin and layout: $(de vacia-debian | mediana)"
echo "  empty window, patched plugin:        $(de vacia-parche | mediana)"
echo "  Wine's floor, a plain Win32 window:  $(de suelo | mediana)"
echo "  the same after loading Qt's DLLs:    $(de suelo-qt | mediana)"
# The ratio of each round's pair, and the ratio of the medians.
cociente() {  # A B: A's time over B's, round by round
    awk -v a="$1" -v b="$2" '$2 == a { x[$1] = $3 } $2 == b { y[$1] = $3 }
        END { for (r in x) printf "%.3f\n", x[r] / y[r] }' "$tmp/arranque" | sort -n |
        awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.2f (%.2f to %.2f)", m, v[1], v[NR] }'
}
echo "  game patched / empty window Debian's plugin and layout: $(cociente juego vacia-debian) (target: at most 0.55)"
echo "  game patched / empty window patched plugin:  $(cociente juego vacia-parche)"
echo "  game Debian's / empty window Debian's (plugin and layout): $(cociente juego-debian vacia-debian)"

arrancar || exit 1
eval "$(xdotool getwindowgeometry --shell "$ventana")"
ox=$((X + (WIDTH - 515) / 2))
oy=$((Y + HEIGHT - (WIDTH - 515) / 2 - 542))
clip="$raiz/assets/clips/101.wav"
: >"$tmp/pulsacion"
primero=""
# Onto the button once: a --sync move to where the pointer already is waits
# for a motion that never comes.
xdotool mousemove --sync $((ox + 469)) $((oy + 49))
for i in $(seq 1 21); do
    desde=$(grabado)
    xdotool click 1
    # Wait for the clip's first second to be recorded, then measure.
    esperar 30 sh -c "[ \$(wc -c <'$tmp/monitor.raw') -ge $((desde + 96000 * 3)) ]"
    retardo=$(python3 tests/windows/oir.py "$tmp/monitor.raw" "$desde" "$clip" | head -n 1)
    # The first press after start-up is reported apart; the device opens then.
    if [ -z "$primero" ]; then primero=$retardo; else echo "$retardo" >>"$tmp/pulsacion"; fi
    xdotool click 1  # stop
    hasta=$(grabado)
    esperar 30 sh -c "[ \$(wc -c <'$tmp/monitor.raw') -ge $((hasta + 96000)) ]"
done
cerrar
echo "press to first sample under Wine, first press after start-up: $primero ms"
echo "press to first sample under Wine, later presses: $(mediana <"$tmp/pulsacion") (target: under 50 ms)"
