#!/usr/bin/env python3
"""Prints the bytes of the saved game that a fresh game becomes after one
move: 80 CRLF lines, per dubber its slot list and its completion flag.

    partida_esperada.py catalogo.cpp DUBBER SLOT CHARACTER > expected.ini
"""
import re
import sys

catalogo, doblador, casilla, personaje = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
# Each dubber's solution list, in catalogue order; a slot list has as many entries.
soluciones = re.findall(r'\{"[^"]*",\s*"((?:\d{3}\.)*\d{3})"\}', open(catalogo, encoding="utf-8").read())
if len(soluciones) != 40:
    sys.exit(f"{catalogo}: {len(soluciones)} solution lists, not 40")
salida = bytearray()
for d, solucion in enumerate(soluciones, start=1):
    entradas = ["000"] * len(solucion.split("."))
    if d == doblador:
        entradas[casilla] = f"{personaje:03d}"
    salida += (".".join(entradas) + "\r\n\r\n").encode("ascii")
sys.stdout.buffer.write(salida)
