#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the private sink's monitor heard after a press.

    oir.py MONITOR.raw DESDE_BYTE CLIP.wav

MONITOR.raw is 48 kHz mono s16le; DESDE_BYTE is the recording's size at the
press. Prints, in milliseconds: the delay from the press to the first sound,
the length of the stretch heard, and the length of the clip's own sound
(from its first to its last sample above the noise floor), one per line.
"""
import array
import subprocess
import sys

RATE = 48000
UMBRAL = 0.02  # of full scale; the null sink adds no noise
MARGEN_S = 1.5  # time the press may take to sound, at most


def sonido(muestras, escala):
    """Indices of the first and last sample above the floor, or None."""
    limite = UMBRAL * escala
    arriba = [i for i, m in enumerate(muestras) if abs(m) > limite]
    return (arriba[0], arriba[-1]) if arriba else None


monitor, desde, clip = sys.argv[1], int(sys.argv[2]), sys.argv[3]
# sox reads every format the clips come in (the voices are ADPCM).
frecuencia = int(subprocess.run(["soxi", "-r", clip], capture_output=True, text=True, check=True).stdout)
muestras = array.array("h", subprocess.run(["sox", clip, "-t", "raw", "-e", "signed-integer", "-b", "16", "-c", "1", "-"],
                                           capture_output=True, check=True).stdout)
propio = sonido(muestras, 32768)

# Only this play: from the press to the clip's length and a margin later.
grabado = array.array("h")
with open(monitor, "rb") as f:
    f.seek(desde - desde % 2)
    grabado.frombytes(f.read(2 * int(RATE * (len(muestras) / frecuencia + MARGEN_S))))
oido = sonido(grabado, 32768)

if oido is None or propio is None:
    print("-1\n0\n0")
else:
    print(f"{oido[0] * 1000.0 / RATE:.1f}")
    print(f"{(oido[1] - oido[0] + 1) * 1000.0 / RATE:.1f}")
    print(f"{(propio[1] - propio[0] + 1) * 1000.0 / frecuencia:.1f}")
