#!/bin/sh
# The package on a clean, minimal system of its release (a copy of the
# cached debootstrap chroot, tools/chroot-debian): apt installs it, a player
# makes a move under Xvfb (debian/tests/partida, the package's autopkgtest),
# apt purges it, and only the player's saved game and clips are left.
# For Debian 12 also: a second build of the package from another clone, at
# another path, byte for byte the same; and `make build` then `make test` on
# a fresh Debian 12, after which `pulseaudio` is still not installed (it
# prints the packages `make run` installs).
# Usage: limpio.sh RELEASE PACKAGE_DIR       (needs root)
set -eu
release=$1 paquetes=$(cd "$2" && pwd)
fuente=$(cd "$(dirname "$0")/../.." && pwd)
chroot_debian="sh $fuente/tools/chroot-debian"
export LC_ALL=C.UTF-8

set -- "$paquetes"/mirlavoz-doblaje_*_amd64.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "FALLO: no hay un único .deb en $paquetes (make package DEBIAN=$release)" >&2; exit 1; }
deb=$1

base=$($chroot_debian base "$release")
tmp=$(mktemp -d "$(dirname "$base")/limpio.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
pasados=0 fallados=0
comprobar() {  # NAME CMD...: one check, told as it ends
    nombre=$1
    shift
    if "$@"; then
        echo "ok: $nombre"
        pasados=$((pasados + 1))
    else
        echo "FALLO: $nombre" >&2
        fallados=$((fallados + 1))
    fi
}
en() { $chroot_debian run "$raiz" "$@"; }  # a command in the current chroot
nuevo() {  # a fresh copy of the pristine chroot, with apt's lists of today
    raiz=$tmp/$1
    cp -a "$base" "$raiz"
    en apt-get update -q >"$tmp/$1.log" 2>&1
}
instalados() { en dpkg-query -W -f '${Status} ${Package}\n' | awk '$3 == "installed" { print $4 }' | sort; }
# Every file and folder of the system but the kernel's, the scratch folders,
# and apt's and dpkg's own records and logs.
inventario() {
    en sh -c 'find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /run \
        -o -path /var/lib/apt -o -path /var/cache -o -path /var/log -o -path /var/lib/dpkg \
        -o -path /etc/ld.so.cache -o -path /var/lib/systemd -o -path /paquete \) -prune -o -print' | sort
}

# --- The release's own lintian: nothing but infos on the source and binary packages.
nuevo lintian
mkdir -p "$raiz/paquete"
cp "$paquetes"/mirlavoz-doblaje*.deb "$paquetes"/mirlavoz-doblaje_*.dsc "$paquetes"/mirlavoz-doblaje_*.tar.xz "$raiz/paquete/"
en apt-get install -y -q --no-install-recommends lintian >>"$tmp/lintian.log" 2>&1
comprobar "lintian --pedantic of Debian $release on the .dsc and the .debs" \
    en sh -c 'cd /paquete && lintian --pedantic --display-info --fail-on error,warning,pedantic *.dsc *.deb'
rm -rf "$raiz"

# --- The package installed, played, purged.
nuevo paquete
mkdir -p "$raiz/paquete"
cp "$deb" "$fuente/debian/tests/partida" "$raiz/paquete/"
sed -n 's/^Depends: *//p' "$fuente/debian/tests/control" | tr ',' '\n' | sed 's/ //g' |
    grep -vx mirlavoz-doblaje >"$tmp/herramientas"
en sh -c "apt-get install -y -q --no-install-recommends $(tr '\n' ' ' <"$tmp/herramientas") &&
          useradd -m jugador" >>"$tmp/paquete.log" 2>&1
inventario >"$tmp/antes"
instalados >"$tmp/paquetes-antes"
# With what it recommends, but not what that recommends in turn (on Debian
# 13 that brings systemd as init, which apt will not remove again).
recomienda=$(dpkg-deb -f "$deb" Recommends | tr -d ',')
comprobar "apt installs $(basename "$deb") and $recomienda on a clean Debian $release" \
    en sh -c "apt-get install -y -q --no-install-recommends /paquete/$(basename "$deb") $recomienda >>/tmp/apt.log 2>&1 ||
              { cat /tmp/apt.log; exit 1; }"
comprobar "a move is saved (debian/tests/partida)" \
    $chroot_debian play "$raiz" setpriv --reuid=jugador --regid=jugador --init-groups env HOME=/home/jugador sh /paquete/partida
comprobar "apt purges the package" \
    en sh -c "apt-get purge -y -q mirlavoz-doblaje >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; exit 1; }"
# And every package it brought, whether or not apt's autoremove would (it
# keeps what a remaining package recommends).
instalados >"$tmp/paquetes-despues"
comprobar "apt purges what the package brought" \
    en sh -c "apt-get purge -y -q $(comm -13 "$tmp/paquetes-antes" "$tmp/paquetes-despues" | tr '\n' ' ') >/tmp/apt.log 2>&1 ||
              { cat /tmp/apt.log; exit 1; }"
inventario >"$tmp/despues"
comm -13 "$tmp/antes" "$tmp/despues" >"$tmp/sobra"
comm -23 "$tmp/antes" "$tmp/despues" >"$tmp/falta"
# The player's data stays: the save with its lock and spare, the clips, and
# the link to its runtime folder that the sound library (libpulse) keeps in
# ~/.config/pulse once a program has played a sound.
grep -v '^/home/jugador/\.local$\|^/home/jugador/\.local/share\(/Mirlavoz\(/.*\)\?\)\?$' "$tmp/sobra" |
    grep -v '^/home/jugador/\.cache\(/Mirlavoz\(/.*\)\?\)\?$' |
    grep -v '^/home/jugador/\.config\(/pulse\(/[0-9a-z-]*-runtime\)\?\)\?$' >"$tmp/ajeno" || true
comprobar "after the purge only the player's save and clips are left" sh -c "
    [ ! -s '$tmp/ajeno' ] && [ ! -s '$tmp/falta' ] || { sed 's/^/  left: /' '$tmp/ajeno'; sed 's/^/  gone: /' '$tmp/falta'; exit 1; } >&2"
comprobar "the saved game is still there" test -s "$raiz/home/jugador/.local/share/Mirlavoz/Mirlavoz_Doblaje_1.ini"
rm -rf "$raiz"

if [ "$release" = 12 ]; then
    # --- Two clones at different paths build the same bytes.
    command -v git >/dev/null || { echo "FALLO: falta git" >&2; exit 1; }
    for n in uno segundo-clon; do
        git clone -q "$fuente" "$tmp/$n/mirlavoz"
        # Files as old as a tree checked out long ago.
        [ "$n" = uno ] || find "$tmp/$n/mirlavoz" -exec touch -h -d @946684800 {} +
        comprobar "package built in $tmp/$n" \
            sh "$tmp/$n/mirlavoz/tools/paquete-debian" 12 "$tmp/$n/salida" "nocheck parallel=6"
    done
    for f in "$tmp"/uno/salida/*.deb; do
        b=$(basename "$f")
        sha256sum "$f" "$tmp/segundo-clon/salida/$b" | sed "s|$tmp/||"
        comprobar "$b is the same from both clones" cmp "$f" "$tmp/segundo-clon/salida/$b"
    done

    # --- The README's commands on a fresh Debian 12: make is all it needs first.
    nuevo ci
    git clone -q "$fuente" "$raiz/root/mirlavoz"
    en apt-get install -y -q --no-install-recommends make >>"$tmp/ci.log" 2>&1
    instalados >"$tmp/paquetes-antes"
    comprobar "make build on a fresh Debian 12 (what make run installs)" \
        en sh -c 'cd /root/mirlavoz && make build JOBS=6 >/tmp/build.log 2>&1 || { tail -n 30 /tmp/build.log; exit 1; }'
    instalados >"$tmp/paquetes-despues"
    echo "make run installs $(comm -13 "$tmp/paquetes-antes" "$tmp/paquetes-despues" | wc -l) packages:"
    comm -13 "$tmp/paquetes-antes" "$tmp/paquetes-despues" | tr '\n' ' ' | fold -s -w 100
    echo
    comprobar "make test on a fresh Debian 12" \
        en sh -c 'cd /root/mirlavoz && make test JOBS=6 >/tmp/test.log 2>&1; s=$?; tail -n 25 /tmp/test.log; exit $s'
    comprobar "pulseaudio is still not installed after make test" \
        en sh -c '! dpkg-query -W -f "\${Status}" pulseaudio 2>/dev/null | grep -q " installed$"'
    en sh -c 'dpkg -l pulseaudio 2>&1 | tail -n 1' || true
fi

echo "$pasados passed, $fallados failed"
[ "$fallados" -eq 0 ]
