#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# `make web`: the game for a browser, as a folder any static web server can
# serve (build-web/sitio/), against qtbase built for WebAssembly from Debian's
# source (cached per user, tools/web/build-deps.sh).
#   JOBS=8 sh tools/web/build.sh
set -eu

raiz=$(cd "$(dirname "$0")/../.." && pwd)
cd "$raiz"
salida="$raiz/build-web"
jobs="${JOBS:-8}"
inicio=$(date +%s)
say() { echo "[web] $*" >&2; }

say "Checking the Debian packages of tools/web-packages"
sh tools/setup-debian tools/web-packages
deps=$(JOBS="$jobs" sh tools/web/build-deps.sh) || exit 1

export NODE_PATH=/usr/share/nodejs
export EMSDK="$deps/emsdk"
# The same commit gives the same bytes: no clock, no build path in them.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || echo 0)
export SOURCE_DATE_EPOCH QT_RCC_SOURCE_DATE_OVERRIDE="$SOURCE_DATE_EPOCH"
mapa="-ffile-prefix-map=$raiz=. -ffile-prefix-map=$salida/cmake=build -ffile-prefix-map=$deps=qt"

# Configured once against this Qt (the configure writes down the one it
# found, by its resolved path, in qt6-dir.txt); after that Ninja reruns CMake
# itself when a CMake file changes, and a build with nothing changed does nothing.
if [ -f "$salida/cmake/CMakeCache.txt" ] &&
    [ "$(cat "$salida/cmake/qt6-dir.txt" 2>/dev/null)" != "$(readlink -f "$deps/qt")/lib/cmake/Qt6" ]; then
    rm -rf "$salida/cmake"
fi
if [ ! -f "$salida/cmake/build.ninja" ]; then
    mkdir -p "$salida/cmake"
    say "Configuring the game for WebAssembly in build-web/cmake"
    "$deps/qt/bin/qt-cmake" -G Ninja -S . -B "$salida/cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$mapa" \
        >"$salida/cmake/configure.log" 2>&1 || { rm -f "$salida/cmake/build.ninja"; tail -40 "$salida/cmake/configure.log" >&2; exit 1; }
fi
say "Building (linking with asyncify takes a minute or two)"
nice cmake --build "$salida/cmake" -j "$jobs" --target mirlavoz-doblaje

sitio="$salida/sitio"
prog="$salida/cmake/src/app"
# The site is made again only when something that goes into it changed
# (compressing the program at brotli's best takes most of a minute).
clips="$salida/cmake/src/recursos/clips.rcc"
huella=$(cat "$prog/mirlavoz-doblaje.wasm" "$prog/mirlavoz-doblaje.js" "$clips" tools/web/build.sh tools/web/index.html \
    tools/web/manifest.webmanifest assets/icon/256.png LICENSE "$deps"/licencias/* | sha256sum | cut -c1-16)
if [ "$(cat "$salida/sitio.huella" 2>/dev/null)" = "$huella" ]; then
    say "Nothing changed: build-web/sitio/"
    exit 0
fi
rm -rf "$salida/sitio.huella" "$sitio"
mkdir -p "$sitio/licencias"
cp "$prog/mirlavoz-doblaje.wasm" "$prog/mirlavoz-doblaje.js" "$clips" "$sitio/"
bytes=$(stat -c %s "$sitio/mirlavoz-doblaje.wasm")
sed -e "s/@PROGRAMA@/mirlavoz-doblaje/" -e "s/@BYTES_WASM@/$bytes/" -e "s/@CLIPS@/clips.rcc/" \
    tools/web/index.html >"$sitio/index.html"
cp tools/web/manifest.webmanifest "$sitio/"
cp assets/icon/256.png "$sitio/icono-256.png"
cp LICENSE "$sitio/licencias/LICENSE.txt"
cp -r "$deps"/licencias/. "$sitio/licencias/"
cp /usr/share/doc/fonts-liberation/copyright "$sitio/licencias/fonts-liberation-copyright"
cp /usr/share/doc/fonts-dejavu-core/copyright "$sitio/licencias/fonts-dejavu-copyright"
# Compressed twins for servers that serve them (tools/web/serve.py does).
for f in "$sitio/mirlavoz-doblaje.wasm" "$sitio/mirlavoz-doblaje.js" "$sitio/clips.rcc"; do
    gzip -9 -n -k "$f"
    brotli -q 11 -k "$f"
done
touch -d "@$SOURCE_DATE_EPOCH" "$sitio"/* "$sitio"/licencias/*
echo "$huella" >"$salida/sitio.huella"

fin=$(date +%s)
say "Done in $((fin - inicio)) s: build-web/sitio/"
for f in mirlavoz-doblaje.wasm mirlavoz-doblaje.js clips.rcc; do
    a="$sitio/$f"
    printf '[web] %s: %s bytes raw, %s gzip, %s brotli\n' "$f" \
        "$(stat -c %s "$a")" "$(stat -c %s "$a.gz")" "$(stat -c %s "$a.br")" >&2
done
