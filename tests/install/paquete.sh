#!/bin/sh
# Builds the .deb into a fresh folder and checks what apt will see: name,
# section, the libraries found by dpkg-shlibdeps plus the packages the game
# needs by name, and the installed files; then lintian, which must find no
# error and no warning.
# Usage: paquete.sh CPACK CPACK_CONFIG APP_ID ICON_SOURCE_DIR
set -eu
cpack=$1 config=$2 id=$3 iconos=$4

dir=$(mktemp -d "${TMPDIR:-/tmp}/mirlavoz-paquete.XXXXXX")
trap 'rm -rf "$dir"' EXIT
fallos=0
falla() { echo "FALLO: $*" >&2; fallos=$((fallos + 1)); }

"$cpack" --config "$config" -G DEB -B "$dir" >"$dir/cpack.log" 2>&1 || {
    cat "$dir/cpack.log" >&2
    echo "FALLO: cpack" >&2
    exit 1
}
set -- "$dir"/mirlavoz-doblaje_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { ls "$dir" >&2; echo "FALLO: no hay un único mirlavoz-doblaje_*.deb" >&2; exit 1; }
deb=$1
dpkg-deb -I "$deb"

campo() { dpkg-deb -f "$deb" "$1"; }
[ "$(campo Package)" = "mirlavoz-doblaje" ] || falla "Package: $(campo Package)"
[ "$(campo Section)" = "games" ] || falla "Section: $(campo Section)"
[ -n "$(campo Maintainer)" ] || falla "sin Maintainer"
depende=", $(campo Depends),"
# The fonts are needed by name; the Qt and C++ libraries come from dpkg-shlibdeps.
for p in fonts-liberation fonts-dejavu-core libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6; do
    case "$depende" in *", $p "*|*", $p,"*) ;; *) falla "Depends no incluye $p" ;; esac
done
# Qt's Spanish texts are built into the program.
case "$depende" in *qt6-translations-l10n*) falla "Depends incluye qt6-translations-l10n" ;; esac

# SDL2 is loaded at run time, so only its name brings it in; and the program
# must not need it at exec, or the window would wait for it.
case "$depende" in *", libsdl2-2.0-0 "*|*", libsdl2-2.0-0,"*) ;; *) falla "Depends no incluye libsdl2-2.0-0" ;; esac
mkdir "$dir/x"
dpkg-deb -x "$deb" "$dir/x"
if LC_ALL=C readelf -d "$dir/x/usr/bin/mirlavoz-doblaje" | grep -q 'NEEDED.*libSDL2'; then
    falla "el programa enlaza libSDL2 al arrancar"
fi

dpkg-deb -c "$deb" | awk '{print $NF}' >"$dir/contenido"
doc=./usr/share/doc/mirlavoz-doblaje
esperados="./usr/games/mirlavoz-doblaje ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml
    $doc/copyright $doc/changelog.Debian.gz
    ./usr/share/man/man6/mirlavoz-doblaje.6.gz ./usr/share/man/es/man6/mirlavoz-doblaje.6.gz"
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
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/applications/$id.desktop" >"$dir/lanzador"
grep -qx "Exec=/usr/games/mirlavoz-doblaje" "$dir/lanzador" || falla "el lanzador no arranca /usr/games/mirlavoz-doblaje"
# The changelog's latest entry is this version.
version=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "$doc/changelog.Debian.gz" | gzip -dc | head -n 1 |
    sed -n 's/^mirlavoz-doblaje (\([^)]*\)).*/\1/p')
[ "$version" = "$(campo Version)" ] || falla "changelog.Debian.gz dice '$version', el paquete $(campo Version)"

command -v lintian >/dev/null || { echo "FALLO: falta lintian (tools/setup-debian)" >&2; exit 1; }
# Infos are printed (the README says why each remaining one stays); errors
# and warnings fail.
lintian --pedantic --display-info --fail-on error,warning "$deb" || falla "lintian"

[ "$fallos" -eq 0 ] || { echo "$fallos fallos" >&2; exit 1; }
echo "Paquete correcto: $(basename "$deb")"
