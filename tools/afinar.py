#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Tunes the base voices of tools/voces.txt until the clips, as heard, put each
dubber where the grid of voices wants it.

Every voice aims at a median pitch on one of five levels per sex, 2.5 semitones
apart, and a formant scale on one of four, 10 % apart (the level nearest to
what voces.txt gives today). The clips are made, measured as a listener hears
them (tools/escuchar.py: median F0 of the voiced frames, formant scale), and
each voice's espeak pitch is moved by what it missed, a few rounds; the round
whose closest pair is farthest apart is kept. (Formants are not tuned: the
heard scale answers them too weakly and noisily.) --primera first puts each
voice's formants on its cell. Then voces.txt is rewritten with the new
figures; comments and the other columns stay. Run by hand when voices or lines change; `make content`
only reads voces.txt.

    afinar.py [--rondas N] [--primera]
"""
import os
import sys
import tempfile

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, AQUI)
import escuchar  # noqa: E402  (first: it moves to Debian's python3, which has numpy)
import voces  # noqa: E402

import numpy as np  # noqa: E402

NIVELES_F0 = {1: (172, 199, 230, 265, 305), 0: (84, 97, 112, 130, 150)}  # Hz, by id % 2 (1: women)
NIVELES_FORMANTES = {1: (95, 106, 119, 133), 0: (84, 94, 105, 118)}  # %, 12 % apart


def cercano(valor, niveles, log=True):
    f = np.log if log else (lambda v: v)
    return min(niveles, key=lambda n: abs(f(n) - f(valor)))


def objetivos(lista):
    """id -> (F0 in semitones, formant percentage) the voice aims at: a cell of its
    sex's grid of its own, as near as can be to what voces.txt gives it."""
    r, ocupadas = {}, set()
    for d, v in sorted(lista.items()):
        sexo = d % 2
        base, tope = v["tono"]
        medio = (base + 0.8 * (tope - base)) * 0.95  # about where its median F0 lands
        celdas = [(f0, fm) for f0 in NIVELES_F0[sexo] for fm in NIVELES_FORMANTES[sexo] if (sexo, f0, fm) not in ocupadas]
        f0, fm = min(celdas, key=lambda c: (np.log(c[0] / medio) / np.log(2 ** (2.5 / 12))) ** 2
                     + (np.log(c[1] / v["formantes"]) / np.log(1.1)) ** 2)
        ocupadas.add((sexo, f0, fm))
        r[d] = (12 * np.log2(f0), fm)
    return r


def medir(lista, guiones, tmp):
    carpeta = os.path.join(tmp, "clips")
    os.makedirs(carpeta, exist_ok=True)
    listados = voces.clips(carpeta, lista, guiones, os.path.join(tmp, "t"))
    rutas = {d: os.path.join(carpeta, f"{d + 100}.wav") for d in listados}
    tramos = {d: [(a, b) for *_x, a, b in listados[d][0]] for d in listados}
    return escuchar.como_se_oyen(rutas, tramos)


def escribir(ruta, lista):
    with open(ruta, encoding="utf-8") as f:
        lineas = f.readlines()
    salida = []
    for linea in lineas:
        campos = linea.rstrip("\n").split("|")
        if linea.strip() and not linea.startswith("#") and len(campos) == 6:
            v = lista[int(campos[0])]
            campos[1] = f"{v['tono'][0]} {v['tono'][1]}"
            campos[2] = str(v["formantes"])
            linea = "|".join(campos) + "\n"
        salida.append(linea)
    with open(ruta, "w", encoding="utf-8") as f:
        f.writelines(salida)


def main():
    primera = "--primera" in sys.argv  # the formants of the grid, before any round
    rondas = int(sys.argv[sys.argv.index("--rondas") + 1]) if "--rondas" in sys.argv else 4
    ruta = os.path.join(AQUI, "voces.txt")
    lista = voces.leer_voces(ruta)
    meta = objetivos(lista)
    if primera:
        for d, v in lista.items():
            v["formantes"] = meta[d][1]
    guiones = voces.guiones(voces.leer_pistas(), voces.leer_repartos())
    media_fm = np.mean([np.log(p) for _st, p in meta.values()])
    mejor = None
    for ronda in range(rondas + 1):
        with tempfile.TemporaryDirectory() as tmp:
            r, pares = medir(lista, guiones, tmp)
        minimo = min(p["D"] for p in pares)
        e_st = [r[d]["st"] - meta[d][0] for d in lista]
        e_fm = [np.log(r[d]["escala"]) - (np.log(meta[d][1]) - media_fm) for d in lista]
        cerca = sorted(pares, key=lambda p: p["D"])[:3]
        print(f"ronda {ronda}: D mínima {minimo:.2f}; error de tono {np.sqrt(np.mean(np.square(e_st))):.2f} st, "
              f"de formantes {100 * np.sqrt(np.mean(np.square(e_fm))):.1f} %; más cercanos "
              + ", ".join(f"{p['a'] + 100}/{p['b'] + 100} {p['D']:.2f}" for p in cerca))
        if mejor is None or minimo > mejor[0]:
            mejor = (minimo, {d: dict(v) for d, v in lista.items()})
        if ronda == rondas:
            break
        for d, v in lista.items():
            st = meta[d][0]
            falta = float(np.clip(st - r[d]["st"], -1.5, 1.5))  # an octave slip of the tracker must not run away
            base, tope = v["tono"]
            k = 2 ** (falta / 12)
            v["tono"] = (max(voces.PISO + 1, round(base * k)), round(tope * k))
    escribir(ruta, mejor[1])
    print(f"voces.txt: D mínima {mejor[0]:.2f}")


if __name__ == "__main__":
    main()
