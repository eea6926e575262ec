#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source and binary packages of this machine's Debian
# release from the source tree into a fresh folder (tools/paquete-debian)
# and checks what apt will see: name, section, the libraries found by
# dpkg-shlibdeps plus the packages the game needs by name, the installed
# files, the program's dynamic section; then lintian --pedantic on the
# source and binary packages, which must report nothing.
# Usage: paquete.sh SOURCE_DIR APP_ID ICON_SOURCE_DIR VERSION RELEASE_DATE WEB MAILTO REPOSITORY
set -eu
fuente=$1 id=$2 iconos=$3 version_juego=$4 fecha=$5 web=$6 correo=${7#mailto:} repositorio=$8

dir=$(mktemp -d "${TMPDIR:-/tmp}/mirlavoz-paquete.XXXXXX")
trap 'rm -rf "$dir"' EXIT
fallos=0
falla() { echo "FALLO: $*" >&2; fallos=$((fallos + 1)); }

# The package of this machine's release, built here. The tests of the
# package build are the ones this run is running.
release=$(. /etc/os-release && echo "${VERSION_ID:-}")
case "$release" in 12|13) ;; *) echo "FALLO: este sistema no es Debian 12 ni 13 (make package DEBIAN=12 lo hace en un chroot)" >&2; exit 1 ;; esac
sh "$fuente/tools/paquete-debian" "$release" "$dir/salida" "nocheck parallel=4" >"$dir/paquete.log" 2>&1 || {
    cat "$dir/paquete.log" >&2
    echo "FALLO: tools/paquete-debian" >&2
    exit 1
}
tail -n 3 "$dir/salida/build.log"
set -- "$dir"/salida/mirlavoz-doblaje_*_amd64.deb
[ $# -eq 1 ] && [ -f "$1" ] || { ls "$dir/salida" >&2; echo "FALLO: no hay un único mirlavoz-doblaje_*.deb" >&2; exit 1; }
deb=$1
dpkg-deb -I "$deb"
for f in "$dir"/salida/mirlavoz-doblaje_*.dsc "$dir"/salida/mirlavoz-doblaje-dbgsym_*_amd64.deb \
         "$dir"/salida/mirlavoz-doblaje_*_amd64.buildinfo; do
    [ -f "$f" ] || falla "no se hizo $(basename "$f")"
done

campo() { dpkg-deb -f "$deb" "$1"; }
[ "$(campo Package)" = "mirlavoz-doblaje" ] || falla "Package: $(campo Package)"
[ "$(campo Section)" = "games" ] || falla "Section: $(campo Section)"
# The maker's addresses are CMake's settings (the game's menu links them);
# debian/ cannot read them, so it must say the same.
case "$(campo Maintainer)" in *"<$correo>") ;; *) falla "Maintainer: '$(campo Maintainer)', el juego dice $correo" ;; esac
[ "$(campo Homepage)" = "$web" ] || falla "Homepage: '$(campo Homepage)', el juego dice $web"
grep -qx "Source: $web" "$fuente/debian/copyright" || falla "debian/copyright no da Source: $web"
# Every other copy in debian/ of the maker's addresses.
for linea in "Vcs-Browser: $repositorio" "Vcs-Git: $repositorio.git"; do
    grep -qxF "$linea" "$fuente/debian/control" || falla "debian/control no dice $linea"
done
for linea in "Repository: $repositorio.git" "Repository-Browse: $repositorio" \
             "Bug-Database: $repositorio/issues" "Bug-Submit: $repositorio/issues/new"; do
    grep -qxF "$linea" "$fuente/debian/upstream/metadata" || falla "debian/upstream/metadata no dice $linea"
done
grep -qF "Upstream-Contact: $(campo Maintainer)" "$fuente/debian/copyright" || falla "Upstream-Contact no es $(campo Maintainer)"
grep -q "^ -- .* <$correo>  " "$fuente/debian/changelog" || falla "debian/changelog no firma con $correo"
grep -q "^ *${web}releases/ " "$fuente/debian/watch" || falla "debian/watch no busca en ${web}releases/"
depende=", $(campo Depends),"
# The fonts are needed by name; the Qt and C++ libraries come from dpkg-shlibdeps.
# (Debian 13 names Qt's libraries with t64.)
for p in fonts-liberation fonts-dejavu-core libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6; do
    case "$depende" in *", $p "*|*", $p,"*|*", ${p}t64 "*|*", ${p}t64,"*) ;; *) falla "Depends no incluye $p" ;; esac
done
# SDL2 is loaded at run time, so only its name brings it in; the audio
# queue calls the game makes are those of 2.0.7 and later.
case "$depende" in *", libsdl2-2.0-0 (>= 2.0.7),"*) ;; *) falla "Depends no pide libsdl2-2.0-0 (>= 2.0.7)" ;; esac
# Qt's Spanish texts are built into the program, and the package says so.
case "$depende" in *qt6-translations-l10n*) falla "Depends incluye qt6-translations-l10n" ;; esac
case "$(campo Built-Using)" in "qt6-translations (= "*")") ;; *) falla "Built-Using: '$(campo Built-Using)'" ;; esac
# Wayland sessions get Qt's Wayland platform; xdg-open opens the links.
[ "$(campo Recommends)" = "qt6-wayland, xdg-utils" ] || falla "Recommends: '$(campo Recommends)'"

# The build dependencies are the setup's: what `make run` installs builds the
# package, and the setup installs nothing the package build or the game does
# without (g++, make and dpkg-dev come with build-essential).
nombres() { sed 's/([^)]*)//g; s/<[^>]*>//g; s/\[[^]]*\]//g' | tr ',|' '\n\n' | sed 's/[[:space:]]//g' | grep -v '^$' | sort -u; }
sed -n '/^Build-Depends:/,/^[A-Z]/p' "$fuente/debian/control" | sed '1s/^Build-Depends://; /^[A-Z]/d' | nombres |
    grep -v '^debhelper-compat$' >"$dir/construye"
grep -v '^#' "$fuente/tools/debian-packages" | sort -u >"$dir/instala"
{ printf 'g++\nmake\ndpkg-dev\n'; campo Depends | nombres; campo Recommends | nombres; cat "$dir/construye"; } | sort -u >"$dir/razones"
for p in $(comm -23 "$dir/construye" "$dir/instala"); do falla "Build-Depends pide $p, que tools/debian-packages no instala"; done
for p in $(comm -23 "$dir/instala" "$dir/razones"); do falla "tools/debian-packages instala $p, que ni el paquete ni su construcción piden"; done

mkdir "$dir/x"
dpkg-deb -x "$deb" "$dir/x"
programa=$dir/x/usr/games/mirlavoz-doblaje
if LC_ALL=C readelf -d "$programa" >"$dir/dinamica"; then
    # The program must not need SDL2 at exec, or the window would wait for it.
    grep -q 'NEEDED.*libSDL2' "$dir/dinamica" && falla "el programa enlaza libSDL2 al arrancar"
    grep -q 'NEEDED.*libQt6Widgets' "$dir/dinamica" || falla "readelf no ve las bibliotecas de Qt"
    grep -Eq 'RUNPATH|RPATH' "$dir/dinamica" && falla "el programa lleva $(grep -E 'RUNPATH|RPATH' "$dir/dinamica")"
else
    falla "readelf -d $programa"
fi

dpkg-deb -c "$deb" | awk '{print $NF}' >"$dir/contenido"
doc=./usr/share/doc/mirlavoz-doblaje
esperados="./usr/games/mirlavoz-doblaje ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml
    $doc/copyright $doc/changelog.Debian.gz
    ./usr/share/man/man6/mirlavoz-doblaje.6.gz ./usr/share/man/es/man6/mirlavoz-doblaje.6.gz
    ./usr/share/icons/hicolor/scalable/apps/mirlavoz-doblaje.svg"
for png in "$iconos"/*.png; do
    n=$(basename "$png" .png)
    case "$n" in *[!0-9]*) continue ;; esac
    [ -f "$png" ] && esperados="$esperados ./usr/share/icons/hicolor/${n}x${n}/apps/mirlavoz-doblaje.png"
done
for f in $esperados; do
    grep -qxF "$f" "$dir/contenido" || falla "el paquete no contiene $f"
done
for f in ./usr/bin/mirlavoz-doblaje $doc/LICENSE; do
    grep -qxF "$f" "$dir/contenido" && falla "el paquete contiene $f"
done

# The launcher starts the program where the package puts it.
grep -qx "Exec=/usr/games/mirlavoz-doblaje" "$dir/x/usr/share/applications/$id.desktop" ||
    falla "el lanzador no arranca /usr/games/mirlavoz-doblaje"
# debian/changelog's entry is the release CMake builds, of its date.
cambios=$fuente/debian/changelog
case "$(dpkg-parsechangelog -l "$cambios" -SVersion)" in "$version_juego"-*) ;; *)
    falla "debian/changelog es de $(dpkg-parsechangelog -l "$cambios" -SVersion), el juego $version_juego" ;;
esac
[ "$(date -u -d "$(dpkg-parsechangelog -l "$cambios" -SDate)" +%F)" = "$fecha" ] ||
    falla "debian/changelog tiene fecha $(dpkg-parsechangelog -l "$cambios" -SDate), la versión $fecha"
# The changelog's latest entry is this version.
version=$(gzip -dc "$dir/x/$doc/changelog.Debian.gz" | head -n 1 | sed -n 's/^mirlavoz-doblaje (\([^)]*\)).*/\1/p')
[ "$version" = "$(campo Version)" ] || falla "changelog.Debian.gz dice '$version', el paquete $(campo Version)"

command -v lintian >/dev/null || { echo "FALLO: falta lintian (tools/package-packages)" >&2; exit 1; }
# Infos are shown; errors, warnings and pedantic tags fail.
lintian --pedantic --display-info --fail-on error,warning,pedantic \
    "$dir"/salida/mirlavoz-doblaje_*.dsc "$dir"/salida/*.deb || falla "lintian"

[ "$fallos" -eq 0 ] || { echo "$fallos fallos" >&2; exit 1; }
echo "Paquete correcto: $(basename "$deb")"
