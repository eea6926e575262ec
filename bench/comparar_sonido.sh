#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Today's sound figures beside a baseline's, in one run: the same benchmark
# source built in two trees, run alternately (base, new; with RONDAS=2 then
# new, base again), then the idle figures of both games beside an empty
# window under a private X server.
#
#   bench/comparar_sonido.sh BASE_BUILD NEW_BUILD [DISPLAY_NUMBER] [--veces N]
#
# BASE_BUILD is a build of the baseline tree with this benchmark's source
# copied in (bench/bench_sonido.cpp, tests/sound/pulse_privado.*,
# tests/support/wav.h); needs xvfb and xdotool.
set -eu
base=$1 nuevo=$2 pantalla=${3:-99}
shift 2; [ $# -gt 0 ] && shift
ordenes="base nuevo"
[ "${RONDAS:-1}" -ge 2 ] && ordenes="base nuevo nuevo base"
for orden in $ordenes; do
    eval dir=\$$orden
    echo "=== $orden: $dir"
    "$dir/bench/bench_sonido" "$@" 2>&1 | grep -v '^ALSA lib'
done
Xvfb ":$pantalla" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
echo "=== idle"
DISPLAY=":$pantalla" "$nuevo/bench/bench_sonido" --reposo \
    "vacia=$nuevo/bench/bench_sonido" "base=$base/src/app/mirlavoz-doblaje" "nuevo=$nuevo/src/app/mirlavoz-doblaje" \
    "vacia=$nuevo/bench/bench_sonido" 2>&1 | grep -v '^ALSA lib'
