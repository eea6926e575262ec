#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows icon of the program: 16, 20, 24, 32, 40, 48, 64 and 256 px.

    python3 tools/windows/icono.py assets/icon SALIDA.ico

Sizes that assets/icon/ has as N.png are taken as they are; the others
(20, 40 and 64, for 125 % and 250 % scaling and the large views of
Explorer) are scaled down from 256.png. Below 256 px the entries are 32-bit
bitmaps, which every Windows reads; the 256 px one is the PNG file itself, as
Windows Vista and later want it. ImageMagick decodes and scales; the file is
written here, so the same pictures always give the same bytes.
"""
import os
import struct
import subprocess
import sys

TAMANOS = (16, 20, 24, 32, 40, 48, 64, 256)


def rgba(png, lado):
    """The picture's pixels, top row first, RGBA, scaled to lado x lado."""
    orden = ["convert", png]
    if not os.path.basename(png).startswith(f"{lado}."):
        orden += ["-filter", "Lanczos", "-resize", f"{lado}x{lado}!"]
    orden += ["-depth", "8", "rgba:-"]
    datos = subprocess.run(orden, check=True, stdout=subprocess.PIPE).stdout
    if len(datos) != lado * lado * 4:
        sys.exit(f"{png}: {len(datos)} bytes of pixels, not {lado} x {lado}")
    return datos


def bitmap(pixeles, lado):
    """An icon entry as Windows stores it: a BITMAPINFOHEADER of twice the
    height, the BGRA rows bottom up, then a 1-bit AND mask (all zero: the
    alpha channel decides)."""
    cabecera = struct.pack("<IiiHHIIiiII", 40, lado, 2 * lado, 1, 32, 0, 0, 0, 0, 0, 0)
    filas = []
    for y in reversed(range(lado)):
        fila = bytearray()
        for x in range(lado):
            r, g, b, a = pixeles[(y * lado + x) * 4:(y * lado + x) * 4 + 4]
            fila += bytes((b, g, r, a))
        filas.append(bytes(fila))
    mascara = b"\0" * (((lado + 31) // 32) * 4 * lado)
    return cabecera + b"".join(filas) + mascara


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    origen, salida = sys.argv[1], sys.argv[2]
    grande = os.path.join(origen, "256.png")
    entradas = []
    for lado in TAMANOS:
        propio = os.path.join(origen, f"{lado}.png")
        if lado == 256:
            with open(grande, "rb") as f:
                entradas.append((lado, f.read()))
        else:
            png = propio if os.path.exists(propio) else grande
            entradas.append((lado, bitmap(rgba(png, lado), lado)))
    cabecera = struct.pack("<HHH", 0, 1, len(entradas))
    directorio = b""
    datos = b""
    desplazamiento = 6 + 16 * len(entradas)
    for lado, bloque in entradas:
        # 256 is written as 0 in the one-byte width and height.
        directorio += struct.pack("<BBBBHHII", lado % 256, lado % 256, 0, 0, 1, 32, len(bloque),
                                  desplazamiento + len(datos))
        datos += bloque
    tmp = salida + ".tmp"
    with open(tmp, "wb") as f:
        f.write(cabecera + directorio + datos)
    os.replace(tmp, salida)


if __name__ == "__main__":
    main()
