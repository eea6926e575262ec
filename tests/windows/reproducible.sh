#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# `make reproducible-windows`: the last commit built by `make windows` in two
# fresh clones at different paths; the zips and the installers must be the
# same, byte for byte. Prints their sha256 sums.
set -eu
raiz=$(cd "$(dirname "$0")/../.." && pwd)
commit=$(git -C "$raiz" rev-parse HEAD)
tmp=$(mktemp -d /tmp/mirlavoz-reproducible.XXXXXX)
trap 'rm -rf "$tmp"' EXIT

for clon in "$tmp/a/mirlavoz" "$tmp/una-carpeta-bastante-mas-larga/mirlavoz-doblaje"; do
    git clone -q --no-local "$raiz" "$clon"
    git -C "$clon" checkout -q "$commit"
    echo "[windows] make windows in $clon" >&2
    (cd "$clon" && JOBS="${JOBS:-8}" sh tools/windows/build.sh) >"$clon.log" 2>&1 ||
        { tail -30 "$clon.log" >&2; exit 1; }
    nombre="mirlavoz-doblaje-$(python3 "$clon/tools/windows/proyecto.py" "$clon/build-windows/cmake" version)"
    (cd "$clon/build-windows" && sha256sum "$nombre-windows-x64.zip" "$nombre-setup.exe") >"$clon.sha256"
done
cat "$tmp/a/mirlavoz.sha256"
if cmp -s "$tmp/a/mirlavoz.sha256" "$tmp/una-carpeta-bastante-mas-larga/mirlavoz-doblaje.sha256"; then
    echo "reproducible: both clones gave the same zip and installer"
else
    cat "$tmp/una-carpeta-bastante-mas-larga/mirlavoz-doblaje.sha256"
    echo "NOT reproducible: the clones differ" >&2
    exit 1
fi
