#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# `make windows`: the game cross-built for Windows x86-64, as a portable
# folder, its .zip and an NSIS installer, all in build-windows/.
#   JOBS=8 sh tools/windows/build.sh
set -eu
# Every tool whose output is read here speaks C: objdump's labels, sort's
# order and zip's names must not depend on the builder's language. Times in
# the zip are written in UTC.
export LC_ALL=C TZ=UTC

raiz=$(cd "$(dirname "$0")/../.." && pwd)
cd "$raiz"
salida="$raiz/build-windows"
jobs="${JOBS:-8}"
inicio=$(date +%s)

say() { echo "[windows] $*" >&2; }

say "Checking the Debian packages of tools/windows-packages"
sh tools/setup-debian tools/windows-packages
# Its standard output is the folder alone; the rest goes to standard error.
deps=$(JOBS="$jobs" sh tools/windows/build-deps.sh) || exit 1

mapas="-ffile-prefix-map=$raiz=/usr/src/mirlavoz-doblaje -ffile-prefix-map=$deps=/usr/src/mirlavoz-windows"
say "Configuring the game for Windows in build-windows/cmake"
# A build tree configured against other Qt and SDL2 builds (another version,
# another cache folder) keeps their paths in its cache: start it afresh.
if [ -f "$salida/cmake/CMakeCache.txt" ] &&
    ! grep -qxF "MIRLAVOZ_WINDOWS_DEPS:UNINITIALIZED=$deps" "$salida/cmake/CMakeCache.txt"; then
    rm -rf "$salida/cmake"
fi
mkdir -p "$salida/cmake"
cmake -G Ninja -S . -B "$salida/cmake" \
    -DCMAKE_TOOLCHAIN_FILE="$raiz/tools/windows/mingw-w64.cmake" \
    -DMIRLAVOZ_WINDOWS_DEPS="$deps" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$raiz/tests/windows/wine-prueba" \
    -DCMAKE_CXX_FLAGS="$mapas" -DCMAKE_C_FLAGS="$mapas" \
    -DCMAKE_EXE_LINKER_FLAGS=-Wl,--no-insert-timestamp \
    -DCMAKE_SHARED_LINKER_FLAGS=-Wl,--no-insert-timestamp \
    -DCMAKE_BUILD_TYPE=Release >"$salida/cmake/configure.log" 2>&1 ||
    { tail -40 "$salida/cmake/configure.log" >&2; exit 1; }
# The version and the addresses, as the configure has them.
proyecto() { python3 tools/windows/proyecto.py "$salida/cmake" "$1"; }
version=$(proyecto version)
# Reproducible: every time in the package is the last commit's, and no path
# of this machine gets into the program.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$raiz" log -1 --format=%ct 2>/dev/null) ||
        SOURCE_DATE_EPOCH=$(date -d "$(proyecto fecha_version)" +%s)
fi
commit=$(git -C "$raiz" rev-parse HEAD 2>/dev/null || echo "$version")
# Where the game's own source is published; named in licencias/FUENTES.txt
# and as the help link of "Agregar o quitar programas".
fuente_juego=$(proyecto repositorio)
say "Building the game $version for Windows"
# rcc stores a time for each file it embeds: one fixed time, whatever the
# files' own (a checkout's, a configure's) or the commit's, so that a tree
# built before the last commit gives the same program as a fresh one.
env -u SOURCE_DATE_EPOCH QT_RCC_SOURCE_DATE_OVERRIDE=1 \
    nice cmake --build "$salida/cmake" -j "$jobs" --target mirlavoz-doblaje

# Nothing to do when the program and everything packed beside it are those
# of the last run.
nombre="mirlavoz-doblaje-$version"
huella=$(cat "$salida/cmake/mirlavoz-doblaje.exe" "$deps/.completo" tools/windows/*.sh tools/windows/*.py \
    tools/windows/*.nsi tools/windows/*.txt tools/windows/*.cmake \
    "$salida/cmake/proyecto-windows.json" README.md LICENSE | sha256sum | cut -c1-64)
huella="$huella $deps $SOURCE_DATE_EPOCH $commit"
if [ -f "$salida/$nombre-setup.exe" ] && [ -f "$salida/$nombre-windows-x64.zip" ] &&
    [ "$(cat "$salida/.huella" 2>/dev/null)" = "$huella" ]; then
    say "Up to date: build-windows/$nombre-windows-x64.zip and $nombre-setup.exe"
    exit 0
fi
rm -f "$salida/.huella"

# The portable folder: the program, the DLLs it imports (and they import),
# the Qt plugins it loads, and the licences. Qt's Spanish texts are built
# into the program.
carpeta="$salida/$nombre"
say "Assembling build-windows/$nombre"
rm -rf "$carpeta"
mkdir -p "$carpeta/platforms" "$carpeta/styles" "$carpeta/imageformats" "$carpeta/licencias"
# qt_standard_project_setup() puts every Windows program in the top build folder.
cp "$salida/cmake/mirlavoz-doblaje.exe" "$carpeta/"
cp "$deps/qt/plugins/platforms/qwindows.dll" "$carpeta/platforms/"
cp "$deps/qt/plugins/styles/qwindowsvistastyle.dll" "$carpeta/styles/"
# Photos are JPEG, frames GIF; the icons are PNG, which QtGui reads itself.
cp "$deps/qt/plugins/imageformats/qjpeg.dll" "$deps/qt/plugins/imageformats/qgif.dll" \
    "$carpeta/imageformats/"
# Qt looks for its plugins beside the program, never in the folder above it.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\n' >"$carpeta/qt.conf"

# The DLLs the programs import, and those they import, from the build's folders.
cmake -DCARPETA="$carpeta" \
    "-DDIRECTORIOS=$deps/qt/bin;$deps/sdl2/bin;/usr/lib/gcc/x86_64-w64-mingw32/12-posix;/usr/x86_64-w64-mingw32/lib" \
    -P tools/windows/dlls.cmake >"$salida/dlls.log" 2>&1 || { cat "$salida/dlls.log" >&2; exit 1; }
# Stripped, and each section at a page boundary in the file as it is in
# memory: a loader can then map the file's pages as they are, and touch only
# those it uses, where MinGW's default (sections 512 bytes apart) makes Wine
# read every DLL whole into fresh memory at every start. Under Wine that
# halves the page faults of a start (about 10,400 to 4,900) and takes some
# 15 ms off it (make bench-windows); the code is the same. objcopy writes a
# new PE time stamp: the commit's.
find "$carpeta" \( -name '*.exe' -o -name '*.dll' \) -exec env SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" \
    x86_64-w64-mingw32-objcopy --strip-unneeded --file-alignment 4096 {} \;

# Nothing ships that imports a DLL the folder lacks.
say "Checking every import of every program and DLL in the folder"
sh tools/windows/comprobar-dlls.sh "$carpeta"

# Text files as Windows editors expect them (CRLF), and the README under a
# name Windows opens.
cp LICENSE "$carpeta/LICENSE.txt"
cp README.md "$carpeta/LEEME.txt"
python3 tools/windows/licencias.py "$deps" "$carpeta" "$version" "$commit" "$fuente_juego"
find "$carpeta" -name '*.txt' -exec sed -i 's/\r*$/\r/' {} +
# The same modes and times whoever builds it, and entries in one order.
find "$carpeta" -type d -exec chmod 755 {} +
find "$carpeta" -type f -exec chmod 644 {} +
find "$carpeta" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

say "Zipping build-windows/$nombre-windows-x64.zip"
rm -f "$salida/$nombre-windows-x64.zip"
(cd "$salida" && find "$nombre" -type f | sort | zip -q -X -D -9 "$nombre-windows-x64.zip" -@)

# The installer copies and removes exactly the files of the portable folder.
say "Making the installer build-windows/$nombre-setup.exe"
lista="$salida/archivos.nsh"
: >"$lista"
: >"$lista.borrar"
(cd "$carpeta" && find . -type d | sort) | while read -r d; do
    d=${d#./}
    [ "$d" = . ] && continue
    printf 'CreateDirectory "$INSTDIR\\%s"\n' "$(printf %s "$d" | tr / '\\')" >>"$lista"
done
(cd "$carpeta" && find . -type f | sort) | while read -r f; do
    f=${f#./}
    w=$(printf %s "$f" | tr / '\\')
    printf 'File "/oname=%s" "%s"\n' "$w" "$carpeta/$f" >>"$lista"
    printf 'Delete "$INSTDIR\\%s"\n' "$w" >>"$lista.borrar"
done
(cd "$carpeta" && find . -mindepth 1 -type d | sort -r) | while read -r d; do
    printf 'RMDir "$INSTDIR\\%s"\n' "$(printf %s "${d#./}" | tr / '\\')" >>"$lista.borrar"
done
# In bytes rather than blocks, which differ from one file system to another.
tamano=$(find "$carpeta" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%d", (s + 1023) / 1024 }')
makensis -V2 -NOCD -DVERSION="$version" -DORIGEN="$carpeta" -DARCHIVOS="$lista" \
    -DSALIDA="$salida/$nombre-setup.exe" -DTAMANO_KB="$tamano" \
    -DICONO="$(proyecto icono)" -DAYUDA="$fuente_juego" -DWEB="$(proyecto web_autor)" \
    tools/windows/instalador.nsi >&2
echo "$huella" >"$salida/.huella"

fin=$(date +%s)
say "Done in $((fin - inicio)) s:"
ls -l "$salida/$nombre-windows-x64.zip" "$salida/$nombre-setup.exe" >&2
