#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a portable folder of the game before it is packed: every program
# and DLL in it may import only the DLLs shipped beside the program and those
# of Windows itself (tools/windows/dll-sistema.txt), and the DLLs loaded at
# run time rather than imported must be there. Prints each missing import as
# "FILE: DLL" and fails if there is one, or if no program is found.
#   sh tools/windows/comprobar-dlls.sh build-windows/mirlavoz-doblaje-1.0.0
set -eu
# objdump's labels are translated ("Nombre DLL:" under a Spanish locale).
export LC_ALL=C
carpeta=${1:?folder}
sistema="$(dirname "$0")/dll-sistema.txt"
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}

# Windows resolves a plugin's imports from the program's folder too.
ls "$carpeta" | tr 'A-Z' 'a-z' >"${TMPDIR:-/tmp}/comprobar-dlls.$$"
grep -v '^#' "$sistema" | tr 'A-Z' 'a-z' >>"${TMPDIR:-/tmp}/comprobar-dlls.$$"
conocidas="${TMPDIR:-/tmp}/comprobar-dlls.$$"
trap 'rm -f "$conocidas"' EXIT

faltan=0
pe=0
for f in $(cd "$carpeta" && find . -type f \( -iname '*.exe' -o -iname '*.dll' \) | sort); do
    pe=$((pe + 1))
    importa=$("$objdump" -p "$carpeta/$f" | sed -n 's/^[[:space:]]*DLL Name: //p') || {
        echo "${f#./}: not a PE file objdump can read" >&2
        faltan=$((faltan + 1))
        continue
    }
    for dll in $importa; do
        if ! printf '%s\n' "$dll" | tr 'A-Z' 'a-z' | grep -qxFf "$conocidas"; then
            echo "${f#./}: $dll" >&2
            faltan=$((faltan + 1))
        fi
    done
done
# Loaded at run time: SDL2 by the sound service, the plugins by Qt through qt.conf.
for dll in SDL2.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll \
    imageformats/qgif.dll qt.conf; do
    [ -f "$carpeta/$dll" ] || { echo "missing: $dll" >&2; faltan=$((faltan + 1)); }
done
if [ "$pe" -eq 0 ] || [ ! -f "$carpeta/mirlavoz-doblaje.exe" ]; then
    echo "$carpeta: no mirlavoz-doblaje.exe" >&2
    exit 1
fi
[ "$faltan" -eq 0 ] || { echo "$faltan DLL(s) missing: imported or loaded, neither shipped nor Windows' own" >&2; exit 1; }
