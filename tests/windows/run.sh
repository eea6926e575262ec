#!/bin/sh
# `make test-windows` (after `make windows`): the game's tests cross-built and
# run under Wine, then the real game installed, played, listened to and
# uninstalled under Wine in a private Xvfb. Ends with "N passed, N failed".
set -u
# Before comun.sh points the XDG folders elsewhere: Qt and SDL2 are in the
# cache of whoever runs the tests.
deps=$(sh "$(dirname "$0")/../../tools/windows/build-deps.sh" 2>/dev/null) || exit 1
[ -f "$deps/.completo" ] || { echo "run make windows first" >&2; exit 1; }
# The builder's own paths, which nothing shipped may name.
casa_real=$HOME
. "$(dirname "$0")/comun.sh"
cd "$raiz"

jobs="${JOBS:-8}"
version=$(python3 tools/windows/proyecto.py "$salida/cmake" version)
carpeta="$salida/mirlavoz-doblaje-$version"
instalador="$salida/mirlavoz-doblaje-$version-setup.exe"
bien=0
mal=0

comprobar() {  # NAME COMMAND...: one check, counted
    nombre=$1
    shift
    if "$@"; then
        bien=$((bien + 1))
        echo "ok      $nombre"
    else
        mal=$((mal + 1))
        echo "FALLO   $nombre"
    fi
}

iniciar_xvfb || exit 1

# ---- The package, as built ------------------------------------------------
# The import check, under a Spanish locale of our own (objdump then says
# "Nombre DLL:"): it passes on the folder and fails on a copy lacking a DLL.
mkdir -p "$tmp/locale"
localedef -i es_ES -f UTF-8 "$tmp/locale/es_ES.UTF-8" 2>/dev/null
en_espanol() { env LOCPATH="$tmp/locale" LANG=es_ES.UTF-8 LC_ALL= "$@"; }
comprobar "the locale speaks Spanish" sh -c \
    "LOCPATH='$tmp/locale' LANG=es_ES.UTF-8 x86_64-w64-mingw32-objdump -p '$carpeta/Qt6Core.dll' | grep -q 'Nombre DLL:'"
comprobar "import check passes on the package (es_ES)" en_espanol sh tools/windows/comprobar-dlls.sh "$carpeta"
for falta in Qt6Core.dll Qt6Widgets.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll SDL2.dll \
    platforms/qwindows.dll; do
    rm -rf "$tmp/incompleta" && cp -r "$carpeta" "$tmp/incompleta" && rm "$tmp/incompleta/$falta"
    comprobar "import check fails without $falta (es_ES)" \
        sh -c "! LOCPATH='$tmp/locale' LANG=es_ES.UTF-8 sh tools/windows/comprobar-dlls.sh '$tmp/incompleta' 2>/dev/null"
done
rm -rf "$tmp/incompleta"

# No path of the machine that built it, in any file shipped.
sin_rutas() {
    for f in $(cd "$carpeta" && find . -type f); do
        for ruta in "$raiz" "$casa_real" "$deps"; do
            if strings -a "$carpeta/$f" | grep -qF "$ruta"; then echo "$f names $ruta" >&2; return 1; fi
        done
    done
}
comprobar "no builder path in the package" sin_rutas
# Text files with CRLF line ends only; the README as LEEME.txt.
solo_crlf() {
    for f in $(cd "$carpeta" && find . -name '*.txt'); do
        python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); sys.exit(d.count(b"\n") == 0 or d.count(b"\n") != d.count(b"\r\n"))' \
            "$carpeta/$f" || { echo "$f: not CRLF" >&2; return 1; }
    done
}
comprobar "text files have CRLF line ends" solo_crlf
comprobar "the README ships as LEEME.txt" test -s "$carpeta/LEEME.txt"
python3 tests/windows/paquete.py "$carpeta" "$deps" "$version" | while read -r linea; do echo "$linea"; done >"$tmp/paquete.log"
cat "$tmp/paquete.log"
bien=$((bien + $(grep -c '^ok ' "$tmp/paquete.log")))
mal=$((mal + $(grep -c '^FALLO ' "$tmp/paquete.log")))
[ -s "$tmp/paquete.log" ] || comprobar "package checks ran" false
python3 tests/windows/licencias_casos.py >"$tmp/licencias.log" 2>&1
cat "$tmp/licencias.log"
bien=$((bien + $(grep -c '^ok ' "$tmp/licencias.log")))
mal=$((mal + $(grep -c '^FALLO ' "$tmp/licencias.log")))
grep -q '^ok ' "$tmp/licencias.log" || comprobar "licence check cases ran" false

# ---- The test executables, under Wine on the offscreen platform ----------
echo "[windows] Cross-building the tests"
if nice cmake --build "$salida/cmake" -j "$jobs" >"$tmp/pruebas-build.log" 2>&1; then
    nuevo_prefijo pruebas || { echo "wineboot failed" >&2; exit 1; }
    # The DLLs come from where they were built; Qt finds its plugins and
    # translations from the folder of Qt6Core.dll.
    WINEPATH="$(winepath -w "$deps/qt/bin");$(winepath -w "$deps/sdl2/bin")"
    WINEPATH="$WINEPATH;$(winepath -w /usr/lib/gcc/x86_64-w64-mingw32/12-posix);$(winepath -w /usr/x86_64-w64-mingw32/lib)"
    export WINEPATH MIRLAVOZ_TMP="$tmp" MIRLAVOZ_PREFIJO="$WINEPREFIX"
    wineserver -k 2>/dev/null || true
    echo "[windows] Running the tests under Wine"
    # Wine serialises much inside its one server: fewer jobs than cores.
    ctest --test-dir "$salida/cmake" --output-on-failure -j 4 >"$tmp/ctest.log" 2>&1
    sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .*\(Passed\|Failed\|\*\*\*.*\|Exception.*\|Not Run\).*/\1 \2/p' \
        "$tmp/ctest.log" >"$tmp/ctest.resumen"
    while read -r prueba resultado; do
        comprobar "$prueba (Wine)" test "$resultado" = Passed
    done <"$tmp/ctest.resumen"
    [ -s "$tmp/ctest.resumen" ] || comprobar "ctest ran" false
    # The work folder's contract must have run here, not only on Linux.
    grep -q '^tst_carpeta ' "$tmp/ctest.resumen" || comprobar "tst_carpeta ran under Wine" false
    grep -a -A4 '^FAIL!\|^no log' "$tmp/ctest.log"
    unset WINEPATH
    wineserver -k 2>/dev/null || true
else
    tail -40 "$tmp/pruebas-build.log"
    comprobar "tests cross-build" false
fi

# ---- Qt's GPU probe, under a Wine trace ----------------------------------
# Qt's windows plugin asks Direct3D 9 for the GPU before placing an OpenGL
# window, to move it to a screen that GPU drives; any other window is placed
# without it. A program of one window of each kind, placed where it asks.
sonda="$salida/sonda"
echo "[windows] Cross-building tests/windows/sonda"
if cmake -G Ninja -S tests/windows/sonda -B "$sonda" \
        -DCMAKE_TOOLCHAIN_FILE="$raiz/tools/windows/mingw-w64.cmake" -DMIRLAVOZ_WINDOWS_DEPS="$deps" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_BUILD_TYPE=Release >"$tmp/sonda-build.log" 2>&1 &&
    cmake --build "$sonda" >>"$tmp/sonda-build.log" 2>&1; then
    nuevo_prefijo sonda || { echo "wineboot failed" >&2; exit 1; }
    WINEPATH="$(winepath -w "$deps/qt/bin");$(winepath -w /usr/lib/gcc/x86_64-w64-mingw32/12-posix)"
    WINEPATH="$WINEPATH;$(winepath -w /usr/x86_64-w64-mingw32/lib)"
    export WINEPATH
    for caso in "raster 0" "opengl 1"; do
        set -- $caso
        WINEDEBUG=trace+d3d9 wine "$sonda/sonda-gpu.exe" "$1" 2>"$tmp/sonda-$1.traza" | tr -d '\r' >"$tmp/sonda-$1.txt"
        # Wine's d3d9 traces each call once with its argument.
        comprobar "$1 window: Direct3DCreate9 called $2 times" \
            test "$(grep -c 'trace:d3d9:Direct3DCreate9 sdk_version' "$tmp/sonda-$1.traza")" = "$2"
        comprobar "$1 window placed where it asked" grep -qx "$1 100 80 320 200" "$tmp/sonda-$1.txt"
    done
    unset WINEPATH
    wineserver -k 2>/dev/null || true
else
    tail -40 "$tmp/sonda-build.log"
    comprobar "tests/windows/sonda cross-builds" false
fi

# ---- The installed game ---------------------------------------------------
nuevo_prefijo juego || { echo "wineboot failed" >&2; exit 1; }
iniciar_pulse || { echo "PulseAudio failed: $(cat "$tmp/pulse.log")" >&2; exit 1; }
# What the end of the run stops is the daemon itself, not a shell around it.
comprobar "the PulseAudio pid kept is the daemon's" test "$(cat "/proc/$pid_pulse/comm" 2>/dev/null)" = pulseaudio
programas=$(ruta_windows LOCALAPPDATA)/Programs
destino="$programas/Mirlavoz Doblaje"
partida="$(ruta_windows LOCALAPPDATA)/Mirlavoz/Mirlavoz_Doblaje_1.ini"
menu="$(ruta_windows APPDATA)/Microsoft/Windows/Start Menu/Programs/Mirlavoz Doblaje.lnk"
clave='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\MirlavozDoblaje'

wine "$instalador" /S
comprobar "installer /S exits 0" test $? -eq 0

# Every file of the portable folder, byte for byte, and nothing else but the uninstaller.
mismos_archivos() {
    [ -d "$destino" ] || return 1
    (cd "$carpeta" && find . -type f | sort) >"$tmp/esperados"
    (cd "$destino" && find . -type f ! -name uninstall.exe | sort) >"$tmp/instalados"
    diff "$tmp/esperados" "$tmp/instalados" >&2 || return 1
    while read -r f; do cmp -s "$carpeta/$f" "$destino/$f" || { echo "differs: $f" >&2; return 1; }; done <"$tmp/esperados"
    [ -f "$destino/uninstall.exe" ]
}
comprobar "installed files are the portable folder's" mismos_archivos
comprobar "Start-menu entry" test -f "$menu"
registro() { wine reg query "$clave" /v "$1" 2>/dev/null | tr -d '\r' | grep -F "$2" >/dev/null; }
comprobar "Add or remove programs: name" registro DisplayName "Mirlavoz Doblaje"
comprobar "Add or remove programs: uninstaller" registro UninstallString 'uninstall.exe" /CurrentUser'
comprobar "Add or remove programs: icon" registro DisplayIcon 'mirlavoz-doblaje.exe",0'
comprobar "Add or remove programs: about link" registro URLInfoAbout "https://mirlavoz.example/"
comprobar "Add or remove programs: help link" registro HelpLink "https://git.mirlavoz.example/mirlavoz-doblaje"

# An install of the other kind is refused while this one stands: no second
# entry, no second folder.
wine "$instalador" /S /AllUsers
comprobar "all-users install over a per-user one is refused" test $? -eq 2
comprobar "refused install leaves Program Files alone" test ! -e "$(ruta_windows ProgramW6432)/Mirlavoz Doblaje"

# The game's window, and the origin of its client area (515 x 542 logical
# pixels under the menu bar), whatever frame Wine draws around it.
ventana=""
arrancar() {  # WINEDEBUG_JUEGO: Wine's debug channels for this start
    (cd "$destino" && WINEDEBUG="${WINEDEBUG_JUEGO:--all}" exec wine ./mirlavoz-doblaje.exe) >"$tmp/juego.log" 2>&1 &
    pid_juego=$!
    ventana=$(timeout 60 xdotool search --sync --onlyvisible --name '^Mirlavoz Doblaje$' 2>/dev/null | head -n 1)
    [ -n "$ventana" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$ventana")"
    borde=$(((WIDTH - 515) / 2))
    ox=$((X + borde))
    oy=$((Y + HEIGHT - borde - 542))
}
cerrar() {
    timeout 20 xdotool windowfocus --sync "$ventana" key alt+F4 2>/dev/null
    esperar 30 sh -c "! kill -0 $pid_juego" || { kill "$pid_juego"; WINEPREFIX="$WINEPREFIX" wineserver -k; return 1; }
}
# casilla_png FILE: slot 0 of the dubber panel, from a screenshot.
casilla_png() {
    import -window root "$tmp/pantalla.png" 2>/dev/null &&
        convert "$tmp/pantalla.png" -crop "79x79+$((ox + 8))+$((oy + 56))" +repage "$1" 2>/dev/null
}
pixeles_distintos() { compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
casilla_como() {  # REFERENCE: the slot now looks like REFERENCE
    casilla_png "$tmp/ahora.png" && [ "$(pixeles_distintos "$tmp/ahora.png" "$1")" = 0 ]
}
casilla_distinta() {  # REFERENCE
    casilla_png "$tmp/ahora.png" && [ "$(pixeles_distintos "$tmp/ahora.png" "$1")" != 0 ]
}
pintada() {  # the window is painted: the slot's frame is no longer the screen's black
    casilla_png "$tmp/antes.png" &&
        [ "$(convert "$tmp/antes.png" -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" != 0 ]
}

# The first start under a trace of Direct3D 9: the game's window is a raster
# one, placed without asking for the GPU.
WINEDEBUG_JUEGO=trace+d3d9
comprobar "game starts from the installed folder" arrancar
WINEDEBUG_JUEGO=
cp "$tmp/juego.log" "$salida/wine-traza-d3d9.txt"
# Placed as the game places itself, without the GPU's say: centred across
# the one screen (1024 x 768) and wholly on it.
comprobar "game window centred across the screen and wholly on it" \
    test $((X + WIDTH / 2 - 512)) -ge -1 -a $((X + WIDTH / 2 - 512)) -le 1 -a "$X" -ge 0 -a "$Y" -ge 0 \
    -a $((X + WIDTH)) -le 1024 -a $((Y + HEIGHT)) -le 768
comprobar "game start: Direct3DCreate9 called 0 times" sh -c "! grep -q 'Direct3DCreate9' '$tmp/juego.log'"
import -window root "$salida/wine-inicio.png" 2>/dev/null
# No saved game yet: the instructions open over the game; Esc closes them.
ayuda=$(timeout 30 xdotool search --sync --onlyvisible --name '^Instrucciones$' 2>/dev/null | head -n 1)
comprobar "first start opens the instructions" test -n "$ayuda"
[ -n "$ayuda" ] && timeout 20 xdotool windowfocus --sync "$ayuda" key Escape
comprobar "instructions close" esperar 30 sh -c "! xdotool search --onlyvisible --name '^Instrucciones$'"
comprobar "window painted" esperar 30 pintada
cp "$tmp/antes.png" "$tmp/vacia.png"

# A real drag: the first photo of the grid (character 1) onto slot 0 of dubber 1.
xdotool mousemove --sync $((ox + 47)) $((oy + 195)) mousedown 1
for paso in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --sync $((ox + 47)) $((oy + 195 - paso * 10))
done
xdotool mouseup 1
python3 tests/windows/partida_esperada.py src/game/catalogo.txt 1 0 1 >"$tmp/esperada.ini"
comprobar "saved game appears in %LOCALAPPDATA%\\Mirlavoz" esperar 30 test -s "$partida"
comprobar "saved game has the move, byte for byte" esperar 10 cmp -s "$partida" "$tmp/esperada.ini"
comprobar "slot shows the dropped photo" esperar 30 casilla_distinta "$tmp/vacia.png"
cp "$tmp/ahora.png" "$tmp/puesta.png"
import -window root "$salida/wine-jugada.png" 2>/dev/null

# The launcher clicked again and again while the game runs: eight later
# starts at once each get their own answer and end at once with 0, and the
# running window stays the only one.
for i in 1 2 3 4 5 6 7 8; do
    ( (cd "$destino" && timeout 60 wine ./mirlavoz-doblaje.exe) >"$tmp/otra-$i.log" 2>&1
      echo $? >"$tmp/otra-$i.fin") &
done
todas_fin() { for i in 1 2 3 4 5 6 7 8; do [ -s "$tmp/otra-$i.fin" ] || return 1; done; }
comprobar "eight later starts at once all end" esperar 90 todas_fin
for i in 1 2 3 4 5 6 7 8; do
    comprobar "later start $i ends with 0" test "$(cat "$tmp/otra-$i.fin" 2>/dev/null)" = 0
done
comprobar "still one game window" \
    test "$(xdotool search --onlyvisible --name '^Mirlavoz Doblaje$' 2>/dev/null | wc -l)" = 1
comprobar "no call or answer left in the data folder" \
    sh -c "! ls '$(dirname "$partida")' | grep -q 'aviso\\|respuesta'"
# The lock beside the saved game: Qt's lock file, a few lines while the game
# runs (its pid first), gone once it closes.
cerrojo="$(dirname "$partida")/Mirlavoz_Doblaje_1.lock"
comprobar "lock file holds a pid while the game runs" sh -c "head -n 1 '$cerrojo' | tr -d '\r' | grep -qx '[0-9][0-9]*'"
comprobar "game closes" cerrar
comprobar "lock file goes when the game closes" test ! -e "$cerrojo"

# Restarted, the game restores the move: the slot looks as it did.
comprobar "game starts again" arrancar
comprobar "move restored on restart" esperar 30 casilla_como "$tmp/puesta.png"
comprobar "no instructions when a game was restored" sh -c "! xdotool search --onlyvisible --name '^Instrucciones$'"

# "Escuchar ..." right after start-up: dubber 1's clip, heard whole.
desde=$(grabado)
xdotool mousemove --sync $((ox + 469)) $((oy + 49)) click 1
clip="$raiz/assets/clips/101.wav"
largo_ms=$(soxi -D "$clip" | awk '{ printf "%d", $1 * 1000 + 2000 }')
esperar 60 sh -c "[ \$(wc -c <'$tmp/monitor.raw') -ge $((desde + largo_ms * 96)) ]"
set -- $(python3 tests/windows/oir.py "$tmp/monitor.raw" "$desde" "$clip")
echo "        press to first sound ${1} ms; heard ${2} ms of the clip's ${3} ms"
# Whole: nothing of the clip's own sound lost (resampling and the floor blur
# its ends by a few milliseconds), and not stretched by gaps or a second play.
comprobar "first press after start-up heard whole" \
    awk -v o="$2" -v c="$3" -v d="$1" 'BEGIN { exit !(d >= 0 && o >= c - 20 && o <= c + 100) }'
cp "$tmp/monitor.raw" "$salida/wine-monitor.raw"
import -window root "$salida/wine-escuchar.png" 2>/dev/null
# Installing over the running game asks to close it first; silently, it stops.
wine "$instalador" /S
comprobar "install over the running game stops" test $? -eq 3
comprobar "the running game's files are left as they were" mismos_archivos
cp "$partida" "$tmp/partida-final.ini"
comprobar "game closes again" cerrar

# As "Add or remove programs" does: the registered quiet command line. The
# uninstaller copies itself away and returns at once: wait for Wine to end.
# reg query prints in the console's code page ("ñ" as one byte of CP850);
# an export is UTF-16, with backslashes and quotes escaped.
desinstalar() {  # KEY
    rm -f "$tmp/clave.reg"
    wine reg export "$1" "$(winepath -w "$tmp/clave.reg")" /y >/dev/null 2>&1 || return 1
    orden=$(iconv -f UTF-16LE -t UTF-8 "$tmp/clave.reg" | tr -d '\r' |
        sed -n 's/^"QuietUninstallString"="\(.*\)"$/\1/p' | sed 's/\\"/"/g; s/\\\\/\\/g')
    [ -n "$orden" ] || return 1
    eval "set -- $orden"
    wine "$@" >/dev/null 2>&1
    timeout 60 wineserver -w
}
desinstalar "$clave"
comprobar "uninstall removes the installed folder" test ! -e "$destino"
comprobar "uninstall removes the Start-menu entry" test ! -e "$menu"
comprobar "uninstall removes the Add or remove programs entry" sh -c "! wine reg query '$clave' >/dev/null 2>&1"
comprobar "uninstall leaves the saved game as it was" cmp -s "$partida" "$tmp/partida-final.ini"

# A folder of the player's choosing, under folders the install makes: its
# uninstall removes those again when nothing else is in them, and never a
# folder that was there before. Each case: the folder given under C:\, a
# file there before, a file the player adds after installing, a file that
# must be left, a folder that must go.
unidad_c=$(winepath -u 'C:\')
instalar_en() {  # WINDOWS FOLDER; /D= must come last and unquoted: through cmd
    wine cmd /c "$(winepath -w "$instalador") /S /D=$1" >/dev/null 2>&1
}
# "ñ" goes to and from Wine as UTF-8.
export LC_ALL=C.UTF-8
for caso in \
    'Juegos de Niños\Mirlavoz Doblaje||||' \
    'Mis juegos\Nuevos\Mirlavoz Doblaje|Mis juegos/otro.txt||Mis juegos/otro.txt|Mis juegos/Nuevos' \
    'Juegos2\Mirlavoz Doblaje||Juegos2/notas.txt|Juegos2/notas.txt|'; do
    viejo_ifs=$IFS
    IFS='|'
    set -f
    # shellcheck disable=SC2086
    set -- $caso
    set +f
    IFS=$viejo_ifs
    # Empty fields at the end are not split off.
    carpeta_w=$1 antes=${2:-} despues=${3:-} quedan=${4:-} fuera=${5:-}
    carpeta_u="$unidad_c$(printf %s "$carpeta_w" | tr '\\' /)"
    primera=${carpeta_w%%\\*}
    if [ -n "$antes" ]; then mkdir -p "$unidad_c$(dirname "$antes")" && echo antes >"$unidad_c$antes"; fi
    instalar_en "C:\\$carpeta_w"
    comprobar "install into C:\\$carpeta_w" test -f "$carpeta_u/mirlavoz-doblaje.exe"
    if [ -n "$despues" ]; then echo después >"$unidad_c$despues"; fi
    desinstalar "$clave"
    comprobar "uninstall from C:\\$carpeta_w removes its folder" test ! -e "$carpeta_u"
    if [ -n "$quedan" ]; then
        comprobar "uninstall from C:\\$carpeta_w leaves $quedan" test -f "$unidad_c$quedan"
    else
        comprobar "uninstall from C:\\$carpeta_w removes the folders it made" test ! -e "$unidad_c$primera"
    fi
    if [ -n "$fuera" ]; then
        comprobar "uninstall from C:\\$carpeta_w removes $fuera" test ! -e "$unidad_c$fuera"
    fi
    [ -n "$primera" ] && rm -rf "$unidad_c$primera"
done
unset LC_ALL

# For all users: Program Files, HKLM, and the same clean uninstall.
wine "$instalador" /S /AllUsers
todos="$(ruta_windows ProgramW6432)/Mirlavoz Doblaje"
clave_todos='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\MirlavozDoblaje'
comprobar "all users: installed in Program Files" test -f "$todos/mirlavoz-doblaje.exe"
comprobar "all users: HKLM entry" sh -c "wine reg query '$clave_todos' /v UninstallString 2>/dev/null | grep -q AllUsers"
comprobar "all users: common Start-menu entry" \
    test -f "$(ruta_windows ProgramData)/Microsoft/Windows/Start Menu/Programs/Mirlavoz Doblaje.lnk"
desinstalar "$clave_todos"
comprobar "all users: uninstall removes the folder" test ! -e "$todos"

echo "$bien passed, $mal failed"
[ "$mal" -eq 0 ]
