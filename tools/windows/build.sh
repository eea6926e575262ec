#!/bin/sh
# `make windows`: the game cross-built for Windows x86-64, as a portable
# folder, its .zip and an NSIS installer, all in build-windows/.
#   JOBS=8 sh tools/windows/build.sh
set -eu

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

version=$(sed -n 's/^project(MirlavozDoblaje VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
say "Building the game $version for Windows in build-windows/cmake"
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
    -DCMAKE_BUILD_TYPE=Release >"$salida/cmake/configure.log" 2>&1 ||
    { tail -40 "$salida/cmake/configure.log" >&2; exit 1; }
nice cmake --build "$salida/cmake" -j "$jobs" --target mirlavoz-doblaje

# The portable folder: the program, the DLLs it imports (and they import),
# the Qt plugins it loads, and the licences. Qt's Spanish texts are built
# into the program.
nombre="mirlavoz-doblaje-$version"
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

dirs="$deps/qt/bin $deps/sdl2/bin /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib"
importa() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'; }
busca() {
    for d in $dirs; do
        f=$(find "$d" -maxdepth 1 -iname "$1" 2>/dev/null | head -n 1)
        [ -n "$f" ] && { echo "$f"; return 0; }
    done
    return 1
}
# SDL2 is loaded at run time rather than imported; it goes in either way.
pendientes="$(find "$carpeta" -name '*.exe' -o -name '*.dll') SDL2.dll"
while [ -n "$pendientes" ]; do
    siguiente=""
    for f in $pendientes; do
        case "$f" in */*) imports=$(importa "$f") ;; *) imports="$f" ;; esac
        for dll in $imports; do
            [ -e "$carpeta/$dll" ] && continue
            # Not found in the build's folders: a system DLL of Windows itself.
            origen=$(busca "$dll") || continue
            cp "$origen" "$carpeta/$dll"
            siguiente="$siguiente $carpeta/$dll"
        done
    done
    pendientes="$siguiente"
done
find "$carpeta" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

cp LICENSE "$carpeta/LICENSE.txt"
cp -r "$deps"/licencias/. "$carpeta/licencias/"
cp README.md "$carpeta/README.md"

say "Zipping build-windows/$nombre-windows-x64.zip"
rm -f "$salida/$nombre-windows-x64.zip"
(cd "$salida" && zip -q -r -9 "$nombre-windows-x64.zip" "$nombre")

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
tamano=$(du -sk "$carpeta" | cut -f1)
makensis -V2 -NOCD -DVERSION="$version" -DORIGEN="$carpeta" -DARCHIVOS="$lista" \
    -DSALIDA="$salida/$nombre-setup.exe" -DTAMANO_KB="$tamano" \
    -DICONO="$raiz/assets/icon/mirlavoz.ico" tools/windows/instalador.nsi >&2

fin=$(date +%s)
say "Done in $((fin - inicio)) s:"
ls -l "$salida/$nombre-windows-x64.zip" "$salida/$nombre-setup.exe" >&2
