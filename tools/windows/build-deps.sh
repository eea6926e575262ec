#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt (qtbase) and SDL2 for Windows x86-64 from Debian's own source
# packages, at exactly the versions installed on this machine, and installs
# them into a per-user cache folder keyed by those versions, the options and
# the project's patches (tools/windows/patches/README.md). A second run with
# the same inputs does nothing; two at once take turns. Prints the cache
# folder on its last line.
#
#   JOBS=4 tools/windows/build-deps.sh    (JOBS: the machine's cores unless given)
set -eu
# dpkg-query's and the compilers' output is read here.
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
toolchain="$here/mingw-w64.cmake"
jobs="${JOBS:-$(nproc)}"

say() { echo "[windows] $*" >&2; }

# The cross build of Qt needs the host's Qt tools of the very same version,
# so the source follows whatever qt6-base Debian installed here.
src_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }
qt_src=$(src_of qt6-base-dev)
sdl_src=$(src_of libsdl2-dev)
host_tools=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
qt_ver=${qt_src#*=}
sdl_ver=${sdl_src#*=}
if [ "$host_tools" != "$qt_ver" ]; then
    say "qt6-base-dev-tools ($host_tools) and qt6-base-dev ($qt_ver) differ; install matching versions"
    exit 1
fi

# Core, Gui, Widgets, the windows platform plugin and style, the JPEG, GIF and
# ICO plugins, and Test for the cross-built tests; nothing else.
# Bundled zlib, PCRE2, FreeType, HarfBuzz, libpng and libjpeg. direct2d stays
# at its default (off breaks qwindows.dll); the dfsg tarball has no wintab,
# hence no tablets.
qt_opciones="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
 -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
 -DFEATURE_network=OFF -DFEATURE_sql=OFF -DINPUT_opengl=no
 -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
 -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
 -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF
 -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
 -DFEATURE_jpeg=ON -DFEATURE_gif=ON -DFEATURE_ico=ON
 -DFEATURE_testlib=ON -DFEATURE_tabletevent=OFF"

# How the libraries are made reproducible (below). A change here is a new
# recipe, and a new cache folder beside the old one.
receta="reproducible-2: file-prefix-map, no PE time stamps, SOURCE_DATE_EPOCH from debian/changelog
fuentes-2: compiled-in files with their licence lines; the unpatched windows plugin beside"

# The folder is named after the exact versions, and after the options, the
# recipe and the patches too, so that a build made otherwise never passes for
# this one.
opciones=$( (printf '%s\n%s\n' "$qt_opciones" "$receta"; cat "$here"/patches/*.patch) | sha256sum | cut -c1-8)
key=$(echo "qt-${qt_ver}_sdl2-${sdl_ver}_${opciones}" | tr ':/' '__')
cache="${XDG_CACHE_HOME:-$HOME/.cache}/mirlavoz-windows"
dest="$cache/$key"
# Two builds at once (two worktrees, two terminals, make test-windows beside
# make windows) take turns: the second finds the first's result.
mkdir -p "$cache"
exec 9>"$cache/.cerrojo"
if ! flock -n 9; then
    say "Another build of Qt and SDL2 for Windows is running; waiting for it to end"
    flock 9
fi
if [ -f "$dest/.completo" ]; then
    say "Qt and SDL2 for Windows already built: $dest"
    echo "$dest"
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

# apt-get source needs a deb-src entry; add one mirroring the binary entries.
has_deb_src() {
    grep -Eqs '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
        /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
}
if ! has_deb_src; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        say "Adding Debian's source entry: /etc/apt/sources.list.d/mirlavoz-fuentes.sources"
        sed -n 's/^Types:.*/Types: deb-src/; /^#/d; p' /etc/apt/sources.list.d/debian.sources |
            $sudo tee /etc/apt/sources.list.d/mirlavoz-fuentes.sources >/dev/null
    else
        say "Adding Debian's source entry: /etc/apt/sources.list.d/mirlavoz-fuentes.list"
        grep -Eh '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list |
            sed 's/^[[:space:]]*deb[[:space:]]/deb-src /' |
            $sudo tee /etc/apt/sources.list.d/mirlavoz-fuentes.list >/dev/null
    fi
    say "apt-get update"
    $sudo apt-get -o DPkg::Lock::Timeout=900 update -q >&2
fi

work="$cache/work-$key"
rm -rf "$work"
mkdir -p "$work/src"
cd "$work/src"
say "Fetching Debian's source packages $qt_src and $sdl_src"
if ! apt-get source -q --download-only "$qt_src" "$sdl_src" >&2; then
    say "apt-get update, then fetching again"
    $sudo apt-get -o DPkg::Lock::Timeout=900 update -q >&2
    apt-get source -q --download-only "$qt_src" "$sdl_src" >&2
fi

# Debian's own patch series adapts Qt to Debian's layout; only its security
# fixes belong in a Windows build.
say "Unpacking the sources"
dpkg-source -q --skip-patches -x qt6-base_*.dsc qtbase >&2
dpkg-source -q --skip-patches -x libsdl2_*.dsc sdl2 >&2
for p in $(grep -Ei '^cve-' qtbase/debian/patches/series || true); do
    say "Applying qtbase security patch $p"
    patch -d qtbase -p1 -s <"qtbase/debian/patches/$p" >&2
done
for p in $(grep -Ei '^cve-' sdl2/debian/patches/series 2>/dev/null || true); do
    say "Applying SDL2 security patch $p"
    patch -d sdl2 -p1 -s <"sdl2/debian/patches/$p" >&2
done
for p in "$here"/patches/qtbase-*.patch; do
    say "Applying $(basename "$p")"
    patch -d qtbase -p1 -s <"$p" >&2
done

# Reproducible: the sources and build trees (under the builder's home) are
# named /usr/src/mirlavoz-windows in what the compiler writes, the linker
# writes no PE time stamp, and rcc takes each library's release date for the
# times of the files it embeds.
mapa="-ffile-prefix-map=$work=/usr/src/mirlavoz-windows"
sin_fecha="-Wl,--no-insert-timestamp"
fecha_de() { dpkg-parsechangelog -l "$1/debian/changelog" -STimestamp; }
enlace="-DCMAKE_SHARED_LINKER_FLAGS=$sin_fecha -DCMAKE_MODULE_LINKER_FLAGS=$sin_fecha -DCMAKE_EXE_LINKER_FLAGS=$sin_fecha"

say "Configuring qtbase $qt_ver for Windows (about 40 s)"
SOURCE_DATE_EPOCH=$(fecha_de qtbase)
export SOURCE_DATE_EPOCH
nice cmake -G Ninja -S qtbase -B "$work/qt-build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_C_FLAGS="$mapa" -DCMAKE_CXX_FLAGS="$mapa" $enlace \
    -DCMAKE_INSTALL_PREFIX="$dest/qt" $qt_opciones \
    >"$work/qt-configure.log" 2>&1 || { tail -40 "$work/qt-configure.log" >&2; exit 1; }
say "Building qtbase with $jobs jobs (about 2,700 CPU-seconds: 9 minutes with 4 jobs, 25 on 2 cores); log: $work/qt-build.log"
nice cmake --build "$work/qt-build" -j "$jobs" >"$work/qt-build.log" 2>&1 ||
    { tail -40 "$work/qt-build.log" >&2; exit 1; }
say "Installing qtbase into $dest/qt"
cmake --install "$work/qt-build" >"$work/qt-install.log" 2>&1 ||
    { tail -20 "$work/qt-install.log" >&2; exit 1; }

# What the shipped DLLs are compiled from, for the licence check.
f="$dest/fuentes"
mkdir -p "$f"
qt_dlls="bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll plugins/platforms/qwindows.dll
 plugins/styles/qwindowsvistastyle.dll plugins/imageformats/qjpeg.dll plugins/imageformats/qgif.dll"
python3 "$here/compilados.py" "$work" "$f" qt "$work/qt-build" $qt_dlls

# The windows plugin as Debian's source builds it, beside the patched one,
# so that the start-up benchmark can weigh the patch; never shipped.
say "Building the windows platform plugin once more without tools/windows/patches"
for p in "$here"/patches/qtbase-*windows*.patch; do
    patch -d qtbase -p1 -R -s <"$p" >&2
done
nice cmake --build "$work/qt-build" -j "$jobs" --target plugins/platforms/qwindows.dll \
    >"$work/qt-sin-parches.log" 2>&1 || { tail -40 "$work/qt-sin-parches.log" >&2; exit 1; }
mkdir -p "$dest/sin-parches/platforms"
cp "$work/qt-build/plugins/platforms/qwindows.dll" "$dest/sin-parches/platforms/"

say "Configuring and building SDL2 $sdl_ver for Windows (about 1 minute)"
SOURCE_DATE_EPOCH=$(fecha_de sdl2)
nice cmake -G Ninja -S sdl2 -B "$work/sdl2-build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_C_FLAGS="$mapa" $enlace \
    -DCMAKE_INSTALL_PREFIX="$dest/sdl2" -DCMAKE_BUILD_TYPE=Release \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF \
    >"$work/sdl2-configure.log" 2>&1 || { tail -40 "$work/sdl2-configure.log" >&2; exit 1; }
nice cmake --build "$work/sdl2-build" -j "$jobs" >"$work/sdl2-build.log" 2>&1 ||
    { tail -40 "$work/sdl2-build.log" >&2; exit 1; }
cmake --install "$work/sdl2-build" >"$work/sdl2-install.log" 2>&1 ||
    { tail -20 "$work/sdl2-install.log" >&2; exit 1; }
python3 "$here/compilados.py" "$work" "$f" sdl2 "$work/sdl2-build" SDL2.dll

# What the licences shipped with the game are made from (tools/windows/
# licencias.py): the exact sources, the configure summary naming the libraries
# bundled into Qt, the options, and every licence and attribution file of
# both trees, with Debian's copyright files.
printf '%s\n' "$qt_src" >"$f/qt.version"
printf '%s\n' "$sdl_src" >"$f/sdl2.version"
{ grep -Ei '^cve-' qtbase/debian/patches/series || true; (cd "$here/patches" && ls qtbase-*.patch); } >"$f/qt.parches"
mkdir -p "$f/parches" && cp "$here"/patches/qtbase-*.patch "$here/patches/README.md" "$f/parches/"
printf '%s\n' $qt_opciones >"$f/qt.opciones"
cp "$work/qt-build/config.summary" "$f/qt.config.summary"
for arbol in qtbase sdl2; do
    find "$arbol" \( -path "$arbol/debian/*" -a ! -path "$arbol/debian/copyright" \) -prune -o -type f \
        \( -iname '*licen[cs]e*' -o -iname '*copying*' -o -iname '*copyright*' -o -iname 'notice*' \
        -o -iname 'readme*' -o -iname 'authors*' -o -name qt_attribution.json -o -path '*/LICENSES/*' \) -print |
        while read -r a; do mkdir -p "$f/$(dirname "$a")" && cp "$a" "$f/$a"; done
done

touch "$dest/.completo"
cd "$cache"
rm -rf "$work"
say "Done: $dest"
echo "$dest"
