#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix and checks that a desktop finds the
# game there: program, launcher, icons, software-centre entry, all valid.
# Usage: instalacion.sh CMAKE BUILD_DIR APP_ID ICON_SOURCE_DIR
set -eu
cmake=$1 build=$2 id=$3 iconos=$4

# A prefix with a space, as a home folder may have: the launcher's command
# line must quote it.
raiz=$(mktemp -d "${TMPDIR:-/tmp}/mirlavoz instalacion.XXXXXX")
trap 'rm -rf "$raiz"' EXIT
prefijo=$raiz/usr
fallos=0
falla() { echo "FALLO: $*" >&2; fallos=$((fallos + 1)); }
hay() { [ -f "$prefijo/$1" ] || falla "no se instaló $1"; }

"$cmake" --install "$build" --prefix "$prefijo" >"$raiz/install.log" || {
    cat "$raiz/install.log" >&2
    echo "FALLO: cmake --install" >&2
    exit 1
}

for herramienta in desktop-file-validate appstreamcli; do
    command -v $herramienta >/dev/null || { echo "FALLO: falta $herramienta (tools/setup-debian)" >&2; exit 1; }
done

[ -x "$prefijo/bin/mirlavoz-doblaje" ] || falla "bin/mirlavoz-doblaje no es un ejecutable"
lanzador=share/applications/$id.desktop
metainfo=share/metainfo/$id.metainfo.xml
hay "$lanzador"
hay "$metainfo"
hay share/doc/mirlavoz-doblaje/LICENSE
hay share/man/man6/mirlavoz-doblaje.6.gz
hay share/man/es/man6/mirlavoz-doblaje.6.gz
# The package's own pieces stay out of a plain install.
for f in games/mirlavoz-doblaje share/doc/mirlavoz-doblaje/copyright; do
    [ ! -e "$prefijo/$f" ] || falla "se instaló $f, que es solo del paquete"
done

# Every size the content provides, at its hicolor place, and really that size.
tamanos=0
for png in "$iconos"/*.png; do
    [ -f "$png" ] || continue
    n=$(basename "$png" .png)
    case "$n" in *[!0-9]*) continue ;; esac
    destino=share/icons/hicolor/${n}x${n}/apps/mirlavoz-doblaje.png
    hay "$destino"
    if [ -f "$prefijo/$destino" ]; then
        ancho=$(od -An -N4 -j16 -tu1 "$prefijo/$destino" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
        [ "$ancho" = "$n" ] || falla "$destino mide $ancho píxeles de ancho, no $n"
    fi
    tamanos=$((tamanos + 1))
done
[ -f "$iconos/mirlavoz.svg" ] && hay share/icons/hicolor/scalable/apps/mirlavoz-doblaje.svg
if [ -d "$iconos" ]; then
    # The icon theme requires 48x48 as the fallback size.
    [ -f "$prefijo/share/icons/hicolor/48x48/apps/mirlavoz-doblaje.png" ] || falla "falta el icono de 48x48"
else
    echo "Aviso: $iconos no existe todavía; no se comprueban los iconos."
fi
echo "Iconos instalados: $tamanos"

if [ -f "$prefijo/$lanzador" ]; then
    desktop-file-validate "$prefijo/$lanzador" || falla "desktop-file-validate $lanzador"
    clave() { sed -n "s/^$1=//p" "$prefijo/$lanzador"; }
    [ "$(clave Name)" = "Mirlavoz Doblaje" ] || falla "Name del lanzador: '$(clave Name)'"
    [ "$(clave Icon)" = "mirlavoz-doblaje" ] || falla "Icon del lanzador: '$(clave Icon)'"
    [ "$(clave Terminal)" = "false" ] || falla "Terminal del lanzador: '$(clave Terminal)'"
    # The full path: a session's PATH may lack the prefix's bin/.
    [ "$(clave Exec)" = "\"$prefijo/bin/mirlavoz-doblaje\"" ] || falla "Exec no es la ruta del programa instalado: '$(clave Exec)'"
    [ "$(clave TryExec)" = "$prefijo/bin/mirlavoz-doblaje" ] || falla "TryExec: '$(clave TryExec)'"
    # Docks group the window (WM_CLASS mirlavoz-doblaje) with its launcher.
    [ "$(clave StartupWMClass)" = "mirlavoz-doblaje" ] || falla "StartupWMClass: '$(clave StartupWMClass)'"
    case ";$(clave Categories)" in *";Game;"*) ;; *) falla "el lanzador no está en Game" ;; esac
fi

if [ -f "$prefijo/$metainfo" ]; then
    # Pedantic, without the network: the .example addresses reach nothing.
    # Three infos are known and let pass: the id's top-level domain is the
    # placeholder "example" until the maker has one; AppStream before 1.0
    # (Debian 12) does not know the <developer> block that 1.0 asks for, and
    # 1.0 (Debian 13) calls deprecated the <developer_name> kept for the older.
    appstreamcli validate --pedantic --no-net "$prefijo/$metainfo" >"$raiz/appstream.log" 2>&1 ||
        falla "appstreamcli validate --pedantic $metainfo: $(cat "$raiz/appstream.log")"
    conocidas="unknown-tag developer|developer-name-tag-deprecated"
    case "$id" in example.*) conocidas="$conocidas|cid-maybe-not-rdns $id" ;; esac
    if grep -E '^[EWIP]: ' "$raiz/appstream.log" | grep -Ev "^I: $id:[0-9]+: ($conocidas)\$" >"$raiz/appstream.otras"; then
        falla "appstreamcli validate --pedantic $metainfo: $(cat "$raiz/appstream.otras")"
    fi
    # The tree check also sees that the launchable names the installed launcher.
    appstreamcli validate-tree --no-net "$raiz" || falla "appstreamcli validate-tree"
    grep -q "<id>$id</id>" "$prefijo/$metainfo" || falla "el id de $metainfo no es $id"
    # English by default, with the Spanish beside it, and who makes the game.
    grep -q '<summary>Match ' "$prefijo/$metainfo" || falla "$metainfo no resume en inglés"
    grep -q '<summary xml:lang="es">' "$prefijo/$metainfo" || falla "$metainfo no resume en español"
    grep -q '<developer id="' "$prefijo/$metainfo" || falla "$metainfo no tiene <developer>"
fi

[ "$fallos" -eq 0 ] || { echo "$fallos fallos" >&2; exit 1; }
echo "Instalación completa en $prefijo"
