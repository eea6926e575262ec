#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the installer and the uninstaller as a player sees them,
# under Wine in a private Xvfb (after `make windows`):
# build-windows/instalador-1-modo.png (the first page), -2-carpeta.png,
# -3-fin.png (the finish page), -4-desinstalar.png (the uninstaller's
# page) and -5-desinstalado.png. Needs xvfb, xdotool and imagemagick
# (tools/windows-packages).
set -u
. "$(dirname "$0")/../../tests/windows/comun.sh"
version=$(python3 "$raiz/tools/windows/proyecto.py" "$salida/cmake" version)
instalador="$salida/mirlavoz-doblaje-$version-setup.exe"
iniciar_xvfb || exit 1
nuevo_prefijo instalador || exit 1
destino="$(ruta_windows LOCALAPPDATA)/Programs/Mirlavoz Doblaje"

foto() {  # NAME: once the screen has been still for a moment
    sleep 2
    import -window root "$salida/instalador-$1.png"
    echo "$salida/instalador-$1.png"
}
wine "$instalador" >/dev/null 2>&1 &
ventana=$(timeout 60 xdotool search --sync --onlyvisible --name 'Mirlavoz Doblaje' | head -n 1)
[ -n "$ventana" ] || { echo "no installer window" >&2; exit 1; }
foto 1-modo
xdotool windowfocus --sync "$ventana" key Return
foto 2-carpeta
xdotool windowfocus --sync "$ventana" key Return
esperar 60 test -f "$destino/uninstall.exe" || { echo "nothing installed" >&2; exit 1; }
foto 3-fin
# "Jugar ahora" off (space), then Terminar.
xdotool windowfocus --sync "$ventana" key space key Return
esperar 30 sh -c "! xdotool search --onlyvisible --name 'Instalación de Mirlavoz Doblaje'" ||
    { echo "the installer did not close" >&2; exit 1; }

(cd "$destino" && wine ./uninstall.exe) >/dev/null 2>&1 &
ventana=$(timeout 60 xdotool search --sync --onlyvisible --name 'Desinstalación de Mirlavoz Doblaje' | head -n 1)
[ -n "$ventana" ] || { echo "no uninstaller window" >&2; exit 1; }
foto 4-desinstalar
xdotool windowfocus --sync "$ventana" key Return
esperar 60 test ! -e "$destino/mirlavoz-doblaje.exe" || { echo "nothing uninstalled" >&2; exit 1; }
foto 5-desinstalado
