#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the bytes of the saved game that a fresh game becomes after one
move: two CRLF lines per dubber, its slot list and its completion flag.

    partida_esperada.py catalogo.txt DUBBER SLOT CHARACTER > expected.ini
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "tools"))
import catalogo  # noqa: E402

ruta, doblador, casilla, personaje = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
# A slot list has as many entries as its dubber has characters.
huecos = catalogo.leer(ruta).huecos()
if not huecos:
    sys.exit(f"{ruta}: ningún doblador")
salida = bytearray()
for d, n in enumerate(huecos, start=1):
    entradas = ["000"] * n
    if d == doblador:
        entradas[casilla] = f"{personaje:03d}"
    salida += (".".join(entradas) + "\r\n\r\n").encode("ascii")
sys.stdout.buffer.write(salida)
