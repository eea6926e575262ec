# SPDX-License-Identifier: GPL-3.0-or-later
"""The catalogue's data file (src/game/catalogo.txt), for scripts: the same
rows the build turns into the game's catalogue, so no script reads the C++.

    import catalogo
    c = catalogo.leer()
    c.huecos()          # slot counts per dubber, dubber 1 first
    c.soluciones()      # photo numbers per dubber
    c.lugares()         # photo number -> displayed number
"""
import os

RUTA = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "src", "game", "catalogo.txt")


class Catalogo:
    def __init__(self):
        self.dobladores = []  # (name, [character names]) in dubber order
        self.orden = []       # photo number of displayed number 1, 2, ...

    def huecos(self):
        return [len(personajes) for _, personajes in self.dobladores]

    def personajes(self):
        """Character names in photo-number order (photo 1 first)."""
        return [p for _, personajes in self.dobladores for p in personajes]

    def soluciones(self):
        """Each dubber's photo numbers: its run of consecutive ones."""
        resultado, foto = [], 1
        for n in self.huecos():
            resultado.append(list(range(foto, foto + n)))
            foto += n
        return resultado

    def lugares(self):
        return {foto: k for k, foto in enumerate(self.orden, 1)}


def leer(ruta=RUTA):
    c = Catalogo()
    with open(ruta, encoding="utf-8") as f:
        for numero, linea in enumerate(f, 1):
            linea = linea.rstrip("\r\n")
            if not linea or linea.startswith("#"):
                continue
            clase, _, valor = linea.partition("|")
            if clase == "doblador":
                c.dobladores.append((valor, []))
            elif clase == "personaje" and c.dobladores:
                c.dobladores[-1][1].append(valor)
            elif clase == "orden":
                c.orden += [int(n) for n in valor.split(".")]
            else:
                raise SystemExit(f"{ruta}:{numero}: fila que no se entiende: {linea}")
    return c
