#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds bench/web/hola against the cached Qt for WebAssembly, into
# build-web/hola/sitio, with the game's page around it.
set -eu
raiz=$(cd "$(dirname "$0")/../.." && pwd)
deps=$(sh "$raiz/tools/web/build-deps.sh")
export NODE_PATH=/usr/share/nodejs EMSDK="$deps/emsdk"
b="$raiz/build-web/hola"
# Configured against another Qt (the configure writes down the one it found): afresh.
if [ -f "$b/cmake/CMakeCache.txt" ] &&
    [ "$(cat "$b/cmake/qt6-dir.txt" 2>/dev/null)" != "$(readlink -f "$deps/qt")/lib/cmake/Qt6" ]; then
    rm -rf "$b/cmake"
fi
"$deps/qt/bin/qt-cmake" -G Ninja -S "$raiz/bench/web/hola" -B "$b/cmake" -DCMAKE_BUILD_TYPE=Release \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake >"$b.log" 2>&1 ||
    { tail -30 "$b.log" >&2; exit 1; }
nice cmake --build "$b/cmake" -j "${JOBS:-8}" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; exit 1; }
rm -rf "$b/sitio"
mkdir -p "$b/sitio"
cp "$b/cmake/hola.wasm" "$b/cmake/hola.js" "$b/sitio/"
sed -e "s/@PROGRAMA@/hola/" -e "s/@CLIPS@//" -e "s/@BYTES_WASM@/$(stat -c %s "$b/sitio/hola.wasm")/" \
    "$raiz/tools/web/index.html" >"$b/sitio/index.html"
for f in "$b/sitio/hola.wasm" "$b/sitio/hola.js"; do gzip -9 -n -k "$f"; brotli -q 11 -k "$f"; done
echo "$b/sitio"
