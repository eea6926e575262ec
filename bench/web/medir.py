#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Time from navigation to the first frame, in headless Chromium on localhost:
the game of build-web/sitio/ beside a hello-world Widgets page built the same
way (build-web/hola/), each loaded once to warm up, then N times in a fresh
profile, alternating. Prints the median and the spread, and the target. usage: medir.py SITIO HOLA [N]"""
import os
import re
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from cdp import Navegador, esperar  # noqa: E402

RAIZ = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def servir(carpeta):
    s = subprocess.Popen([sys.executable, os.path.join(RAIZ, "tools", "web", "serve.py"), carpeta, "0"],
                         stdout=subprocess.PIPE, text=True)
    return s, re.search(r"http://\S+", s.stdout.readline()).group(0)


def primer_cuadro(url):
    nav = Navegador(1000, 800)
    try:
        p = nav.pestana()
        p.orden("Page.enable")
        p.orden("Page.navigate", {"url": url})
        # performance.now() counts from the navigation's start.
        esperar(lambda: p.js("window.mirlavozPagina && window.mirlavozPagina.primerCuadro"), 120, "el primer cuadro")
        return p.js("(function(g){ var t = Object.assign({}, g.tiempos); t.cuadro = g.primerCuadro; return t; })"
                    "(window.mirlavozPagina)")
    finally:
        nav.cerrar()


def main():
    sitio, hola = sys.argv[1], sys.argv[2]
    n = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    servidores = [servir(sitio), servir(hola)]
    try:
        # A warm-up of each, unmeasured: the files in the system's cache.
        primer_cuadro(servidores[0][1])
        primer_cuadro(servidores[1][1])
        pasos = {"juego": [], "hola": []}
        for _ in range(n):
            pasos["juego"].append(primer_cuadro(servidores[0][1]))
            pasos["hola"].append(primer_cuadro(servidores[1][1]))
        tiempos = {k: [p["cuadro"] for p in v] for k, v in pasos.items()}
        for nombre, t in tiempos.items():
            print(f"{nombre:6s} first frame: median {statistics.median(t):7.0f} ms, "
                  f"min {min(t):7.0f}, max {max(t):7.0f} (n={n})")
        # Where the time goes: the median end of each step, in order.
        for nombre, v in pasos.items():
            orden = sorted(v[0], key=lambda k: v[0][k])
            print(f"{nombre:6s} steps (median end, ms): " + ", ".join(
                f"{k} {statistics.median(p[k] for p in v if k in p):.0f}" for k in orden))
        razon = statistics.median(tiempos['juego']) / statistics.median(tiempos['hola'])
        print(f"game / hello: {razon:.2f} (target: at most 1.20)")
    finally:
        for s, _ in servidores:
            s.terminate()


if __name__ == "__main__":
    main()
