#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds qtbase for WebAssembly from Debian's own source package, at the
# version of the host's Qt tools, with Debian's emscripten, and installs it
# into a per-user cache folder keyed by the versions, the options and the
# patches. A second run with the same inputs does nothing. Prints the cache
# folder on its last line. Sound in the browser is Web Audio: no SDL2.
#
#   JOBS=8 tools/web/build-deps.sh
set -eu

here=$(cd "$(dirname "$0")" && pwd)
jobs="${JOBS:-8}"
say() { echo "[web] $*" >&2; }

qt_ver=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
em_ver=$(dpkg-query -W -f='${Version}' emscripten)
emcmake_toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# Static, no threads (no host can be assumed to send COOP/COEP), Core, Gui,
# Widgets and Test; bundled zlib, PCRE2, FreeType, HarfBuzz, libpng and
# libjpeg; the JPEG and GIF plugins. The MIME database is compressed by
# Qt's Perl script, whose gzip header carries no time stamp (CMake's archive
# call writes the clock into it, so two builds would differ).
qt_opciones="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
 -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
 -DFEATURE_thread=OFF
 -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
 -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=ON
 -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
 -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF
 -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
 -DFEATURE_jpeg=ON -DFEATURE_gif=ON
 -DQT_AVOID_CMAKE_ARCHIVING_API=ON"

huella=$( (printf %s "$qt_opciones prefix=/opt/mirlavoz-qt-wasm rcc-date=changelog"; cat "$here"/patches/*.patch) |
    sha256sum | cut -c1-8)
key=$(echo "qt-${qt_ver}_emscripten-${em_ver}_${huella}" | tr ':/~+' '____')
cache="${XDG_CACHE_HOME:-$HOME/.cache}/mirlavoz-web"
dest="$cache/$key"
# Two builds at once (two worktrees, two terminals) take turns.
mkdir -p "$cache"
exec 9>"$cache/.cerrojo"
flock 9
if [ -f "$dest/.completo" ]; then
    say "Qt for WebAssembly already built: $dest"
    echo "$dest"
    exit 0
fi

# Debian's emscripten runs its JavaScript tools with the node on PATH, which
# must find Debian's node-acorn.
export NODE_PATH=/usr/share/nodejs
# Qt's configure insists on $EMSDK/.emscripten and $EMSDK/<root>/emcc: a
# minimal fake SDK over Debian's wrappers serves.
export EMSDK="$dest/emsdk"
mkdir -p "$EMSDK/bin"
echo "EMSCRIPTEN_ROOT = 'bin'" >"$EMSDK/.emscripten"
for t in emcc em++ emar emranlib em-config; do ln -sf /usr/bin/$t "$EMSDK/bin/$t"; done

work="$cache/work-$key"
rm -rf "$work"
mkdir -p "$work/src"
cd "$work/src"
say "Fetching Debian's source of qt6-base $qt_ver"
# A stock Debian lists no source entry: then one of our own, beside the cache.
sh "$here/fuentes-debian.sh" "$cache/apt" "qt6-base=$qt_ver"
dpkg-source -q --skip-patches -x qt6-base_*.dsc qtbase >&2
# Debian's security fixes, then ours (see tools/web/patches/README.md).
for p in $(grep -Ei '^cve-' qtbase/debian/patches/series || true); do
    patch -d qtbase -p1 -s <"qtbase/debian/patches/$p"
done
for p in "$here"/patches/*.patch; do
    patch -d qtbase -p1 -s <"$p"
done

# Qt's own resources carry their files' times, which are the extraction's:
# rcc takes the date of Debian's last changelog entry instead.
SOURCE_DATE_EPOCH=$(LC_ALL=C date -d "$(sed -n 's/^ -- .*>  //p' qtbase/debian/changelog | head -1)" +%s)
export SOURCE_DATE_EPOCH QT_RCC_SOURCE_DATE_OVERRIDE="$SOURCE_DATE_EPOCH"

# Qt keeps its install prefix inside QtCore: a fixed one, whoever builds it
# and wherever, installed under the cache folder (Qt's CMake files find
# their own place).
prefijo=/opt/mirlavoz-qt-wasm
# No build path of this machine in what ships: the game is reproducible.
mapa="-ffile-prefix-map=$work/src/qtbase=qtbase -ffile-prefix-map=$work/qt-build=qt-build -ffile-prefix-map=$dest=."
say "Configuring qtbase for WebAssembly (log: $work/qt-configure.log)"
# shellcheck disable=SC2086
nice -n 10 cmake -G Ninja -S qtbase -B "$work/qt-build" \
    -DCMAKE_TOOLCHAIN_FILE="$emcmake_toolchain" \
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefijo" $qt_opciones \
    -DCMAKE_C_FLAGS="$mapa" -DCMAKE_CXX_FLAGS="$mapa" \
    >"$work/qt-configure.log" 2>&1 || { tail -40 "$work/qt-configure.log" >&2; exit 1; }
say "Building qtbase with $jobs jobs (log: $work/qt-build.log)"
nice -n 10 cmake --build "$work/qt-build" -j "$jobs" >"$work/qt-build.log" 2>&1 ||
    { grep -B5 -A20 'FAILED' "$work/qt-build.log" | head -80 >&2; exit 1; }
DESTDIR="$dest/raiz" cmake --install "$work/qt-build" >"$work/qt-install.log" 2>&1
ln -sfn "raiz$prefijo" "$dest/qt"

mkdir -p "$dest/licencias"
cp qtbase/LICENSES/* "$dest/licencias/" 2>/dev/null || cp qtbase/LICENSE* "$dest/licencias/"
cp qtbase/debian/copyright "$dest/licencias/qtbase-copyright"
rm -rf "$work"
touch "$dest/.completo"
say "Installed $dest"
echo "$dest"
