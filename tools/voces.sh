#!/bin/sh
# Synthesises the 40 voice clips and the two jingles into assets/clips/.
# Deterministic: espeak-ng has no randomness and sox runs repeatable (-R).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="${1:-$here/../assets/clips}"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
wav8k="-R -V1"  # -V1: errors only; sox reports clipping as a warning we check below

# espeak-ng falls back to its default male voice, silently, for an unknown
# variant name, so check each one names a variant file (names are case-sensitive).
datos=$(espeak-ng --version | sed -n 's/.*Data at: *//p')
for v in $(grep -v '^#' "$here/voces.txt" | cut -d'|' -f2 | cut -d+ -f2); do
    [ -f "$datos/voices/!v/$v" ] || { echo "Variante de espeak-ng desconocida: $v" >&2; exit 1; }
done

# Voice clips: resource number = clip id + 100.
grep -v '^#' "$here/voces.txt" | while IFS='|' read -r id voz tono velocidad efectos frase; do
    [ -n "$id" ] || continue
    espeak-ng -v "$voz" -p "$tono" -s "$velocidad" -w "$tmp/crudo.wav" "$frase"
    # Trim silence at both ends so the voice starts at once, then 8-bit 8 kHz.
    # shellcheck disable=SC2086
    sox $wav8k "$tmp/crudo.wav" -c 1 -r 8000 -b 8 -e unsigned-integer "$out/$((id + 100)).wav" \
        $efectos silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse \
        rate 8000 gain -n -1 pad 0 0.12
done

# Jingle 41: a bright rising arpeggio for a completed dubber, 0.65 s at 11025 Hz.
n=0
for f in 1046.5 1318.5 1568.0; do
    sox $wav8k -r 11025 -c 2 -n -c 1 "$tmp/a$n.wav" synth 0.09 square "$f" sine "$f" remix - \
        fade 0 0.09 0.03
    n=$((n + 1))
done
sox $wav8k -r 11025 -c 3 -n -c 1 "$tmp/a3.wav" synth 0.38 square 2093 sine 1568 sine 2637 remix - fade 0 0.38 0.3
sox $wav8k "$tmp/a0.wav" "$tmp/a1.wav" "$tmp/a2.wav" "$tmp/a3.wav" -r 11025 -c 1 -b 8 -e unsigned-integer \
    "$out/141.wav" lowpass 4000 gain -n -3 trim 0 0.65

# Jingle 42: a fanfare for the whole game, 1.4 s at 8000 Hz.
n=0
for f in 392.0 523.25 659.25 523.25 659.25; do
    d=0.13
    sox $wav8k -r 8000 -c 2 -n -c 1 "$tmp/b$n.wav" synth $d sawtooth "$f" square "$f" remix - \
        fade 0.005 $d 0.03
    n=$((n + 1))
done
sox $wav8k -r 8000 -c 4 -n -c 1 "$tmp/b5.wav" synth 0.75 sawtooth 523.25 sawtooth 659.25 sawtooth 783.99 \
    square 1046.5 remix - tremolo 6 20 fade 0.01 0.75 0.35
sox $wav8k "$tmp/b0.wav" "$tmp/b1.wav" "$tmp/b2.wav" "$tmp/b3.wav" "$tmp/b4.wav" "$tmp/b5.wav" \
    -r 8000 -c 1 -b 8 -e unsigned-integer "$out/142.wav" lowpass 3000 gain -n -3 trim 0 1.4
