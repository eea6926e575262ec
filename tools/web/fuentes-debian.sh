#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fetches Debian source packages into the current folder (apt-get source
# --download-only). A stock Debian lists no deb-src entry; then the source
# entries mirroring the binary ones go into an apt configuration of our own
# under STATE, and the system's is left as it was.
#
#   fuentes-debian.sh STATE PACKAGE=VERSION...
set -eu

estado=$1
shift
say() { echo "[fuentes] $*" >&2; }

tiene_fuentes() {
    grep -Eqs '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
        /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
}
if tiene_fuentes && apt-get source -q --download-only "$@" >&2; then
    exit 0
fi

say "Debian's source entries in an apt configuration of our own: $estado"
mkdir -p "$estado/sources.list.d" "$estado/lists/partial" "$estado/cache/archives/partial"
: >"$estado/sources.list"
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # Only the stanzas of binary entries; each becomes a source entry.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb([ \t]|\n|$)/ {
             gsub(/(^|\n)#[^\n]*/, ""); sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
        "$f" >"$estado/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$estado/sources.list"
done
propia="-o Dir::Etc::SourceList=$estado/sources.list -o Dir::Etc::SourceParts=$estado/sources.list.d
 -o Dir::State::Lists=$estado/lists -o Dir::Cache=$estado/cache -o APT::Sandbox::User=root"
# shellcheck disable=SC2086
apt-get $propia update -q >&2
# shellcheck disable=SC2086
apt-get $propia source -q --download-only "$@" >&2
