#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The package as a sponsor takes it, and on a clean, minimal system of its
# release (copies of the cached debootstrap chroots, tools/chroot-debian):
# built with its tests in a fresh buildd chroot, as a user who is not root,
# without the network (tools/paquete-debian --limpio), into OUT; lintian of
# the release; apt installs it, a player makes a move under Xvfb
# (debian/tests/partida, the package's autopkgtest), apt purges it, and only
# the player's saved game and clips are left; a second build from another
# clone, at another path, byte for byte the same.
# For Debian 12 also the README's first commands on a fresh Debian 12, as a
# user with sudo: `make test` TIMES times in a row, after which `pulseaudio`
# is still not installed.
# Usage: limpio.sh RELEASE OUT [JOBS [TIMES]]       (needs root)
set -eu
release=$1 jobs=${3:-4} veces=${4:-1}
mkdir -p "$2"
paquetes=$(cd "$2" && pwd)
fuente=$(cd "$(dirname "$0")/../.." && pwd)
chroot_debian="sh $fuente/tools/chroot-debian"
export LC_ALL=C.UTF-8
[ "$(id -u)" -eq 0 ] || { echo "FALLO: limpio.sh necesita root (chroots)" >&2; exit 1; }

base=$($chroot_debian base "$release")
tmp=$(mktemp -d "$(dirname "$base")/limpio.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
pasados=0 fallados=0
comprobar() {  # NAME CMD...: one check, told as it ends, with its time
    nombre=$1
    shift
    desde=$(date +%s)
    if "$@"; then
        echo "ok: $nombre ($(($(date +%s) - desde)) s)"
        pasados=$((pasados + 1))
    else
        echo "FALLO: $nombre ($(($(date +%s) - desde)) s)" >&2
        fallados=$((fallados + 1))
    fi
}
en() { $chroot_debian run "$raiz" "$@"; }  # a command in the current chroot
# The build's own tests, as its log tells them.
resumen() { grep -E '^[0-9]+% tests passed|^Total Test time' "$1" | sed "s/^/  ctest, Debian $release: /"; }

# --- Built as Debian's build daemons build it, with its tests.
rm -f "$paquetes"/mirlavoz-doblaje*
desde=$(date +%s)
if sh "$fuente/tools/paquete-debian" --limpio "$release" "$paquetes" "parallel=$jobs" >"$tmp/construir.log" 2>&1; then
    echo "ok: built with its tests in a clean buildd chroot of Debian $release as a user who is not root, without the network ($(($(date +%s) - desde)) s)"
    pasados=$((pasados + 1))
else
    sed 's/^/  /' "$tmp/construir.log" >&2
    echo "FALLO: the build in a clean buildd chroot of Debian $release" >&2
    echo "0 passed, 1 failed"
    exit 1
fi
resumen "$paquetes/build.log"
set -- "$paquetes"/mirlavoz-doblaje_*_amd64.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "FALLO: no hay un único .deb en $paquetes" >&2; exit 1; }
deb=$1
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

# --- The same files at another path, with old times, built in another
# clean chroot at another path inside it: the same bytes. (A copy, not a
# clone, so that a work tree's changes are in both builds.)
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$fuente" log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi
mkdir -p "$tmp/segundo-clon/mirlavoz"
(cd "$fuente" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh | tar --null -T - -cf -) |
    tar -xf - -C "$tmp/segundo-clon/mirlavoz"
find "$tmp/segundo-clon/mirlavoz" -exec touch -h -d @946684800 {} +
comprobar "package built again from a copy in $tmp/segundo-clon" \
    sh "$tmp/segundo-clon/mirlavoz/tools/paquete-debian" --limpio "$release" "$tmp/segundo-clon/salida" \
        "nocheck parallel=$jobs" /otra/ruta/mas/larga
for f in "$paquetes"/*.deb; do
    b=$(basename "$f")
    sha256sum "$f" "$tmp/segundo-clon/salida/$b" | sed "s|$tmp/||; s|$paquetes/||"
    otro=$tmp/segundo-clon/salida/$b
    comprobar "$b is the same from both builds" cmp "$f" "$otro"
    if ! cmp -s "$f" "$otro"; then  # which files differ
        dpkg-deb -I "$f" md5sums >"$tmp/md5.uno" 2>&1 || true
        dpkg-deb -I "$otro" md5sums >"$tmp/md5.otro" 2>&1 || true
        diff "$tmp/md5.uno" "$tmp/md5.otro" | sed 's/^/  /' >&2 || true
    fi
done

if [ "$release" = 12 ]; then
    # --- The README's commands on a fresh Debian 12, as a user with sudo.
    nuevo ci
    en sh -c 'apt-get install -y -q --no-install-recommends sudo >/tmp/sudo.log 2>&1 || { cat /tmp/sudo.log; exit 1; }
              useradd -m -s /bin/sh jugador && echo "jugador ALL=(ALL) NOPASSWD: ALL" >/etc/sudoers.d/jugador' >>"$tmp/ci.log"
    # The clone's origin, where the README's URL would be.
    git clone -q --bare "$fuente" "$raiz/mirlavoz-doblaje.git"
    en chown -R jugador: /mirlavoz-doblaje.git  # git clones only from a repository of its own user
    como_jugador() {
        $chroot_debian run "$raiz" setpriv --reuid=jugador --regid=jugador --init-groups \
            env HOME=/home/jugador USER=jugador LOGNAME=jugador sh -c "cd && $1"
    }
    instalados >"$tmp/paquetes-antes"
    comprobar "sudo apt-get install git make; git clone; a fresh Debian 12 has what the README asks" \
        como_jugador 'sudo apt-get install -y -q git make >/tmp/git.log 2>&1 || { cat /tmp/git.log; exit 1; }
                      git clone -q /mirlavoz-doblaje.git mirlavoz-doblaje'
    vez=1
    while [ "$vez" -le "$veces" ]; do
        comprobar "make test on a fresh Debian 12 as a user with sudo ($vez of $veces)" \
            como_jugador "cd mirlavoz-doblaje && make test JOBS=$jobs >/tmp/test.log 2>&1; s=\$?
                          grep -E '^[0-9]+% tests passed|tests failed|Total Test time|^[[:space:]]+[0-9]+ - ' /tmp/test.log
                          [ \$s -eq 0 ] || tail -n 40 /tmp/test.log; exit \$s"
        vez=$((vez + 1))
    done
    instalados >"$tmp/paquetes-despues"
    echo "make test installed $(comm -13 "$tmp/paquetes-antes" "$tmp/paquetes-despues" | wc -l) packages"
    comprobar "pulseaudio is still not installed after make test" \
        en sh -c '! dpkg-query -W -f "\${Status}" pulseaudio 2>/dev/null | grep -q " installed$"'
    rm -rf "$raiz"
fi

echo "$pasados passed, $fallados failed"
[ "$fallados" -eq 0 ]
