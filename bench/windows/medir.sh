#!/bin/sh
# `make bench-windows` (after `make windows`): the installed game under Wine,
# in a private Xvfb, prefix and PulseAudio daemon. Prints, as median and
# spread over the runs:
#  - start-up: `wine mirlavoz-doblaje.exe` started to the game's window mapped
#    (with a saved game, so that no instructions open), 10 runs;
#  - press to first sample: a click on "Escuchar ..." to the first sample of
#    the clip on the null sink's monitor (recorded bytes at the click against
#    the first sound after them), 20 presses, each stopped by a second press.
set -u
. "$(dirname "$0")/../../tests/windows/comun.sh"
cd "$raiz"
version=$(sed -n 's/^project(MirlavozDoblaje VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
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

arrancar() {
    t0=$(ahora_ms)
    (cd "$destino" && exec wine ./mirlavoz-doblaje.exe) >/dev/null 2>&1 &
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
    esperar 30 sh -c "! kill -0 $pid_juego" || { kill "$pid_juego"; wineserver -k; }
}

# Wine's own first start (fonts, registry) is not the game's.
arrancar && cerrar
: >"$tmp/arranque"
for _ in 1 2 3 4 5 6 7 8 9 10; do
    arrancar || { echo "the window did not appear" >&2; exit 1; }
    echo $((t1 - t0)) >>"$tmp/arranque"
    cerrar
done
echo "start-up under Wine, wine started to window mapped: $(mediana <"$tmp/arranque")"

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
