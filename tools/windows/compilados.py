#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the shipped DLLs are compiled from, recorded while the build trees
still exist (tools/windows/build-deps.sh), for the licence check of
tools/windows/licencias.py:

    python3 tools/windows/compilados.py TRABAJO FUENTES NOMBRE BUILD TARGET...

For each TARGET (a DLL of the ninja tree BUILD), every file it is built from,
recursively, and every header its objects included (ninja's own record).
Lines "DLL<TAB>path" go to FUENTES/compilados-NOMBRE.txt, the path relative
to TRABAJO (the work folder: src/qtbase/..., qt-build/...) or absolute for
the compiler's own files. Of each file of TRABAJO, what states its licence
goes to FUENTES/cabeceras/, since the trees are removed: its first lines,
then every later line that names a copyright, a licence or the public
domain, after its line number (code of others pasted further down).
"""
import os
import re
import subprocess
import sys

LINEAS = 80
AVISO = re.compile(rb"copyright|licen[cs]e|public domain|spdx-license|permission is", re.IGNORECASE)


def ninja(build, *args):
    return subprocess.run(["ninja", "-C", build, "-t", *args], check=True, stdout=subprocess.PIPE,
                          text=True).stdout.splitlines()


def main():
    trabajo, fuentes, nombre, build = (os.path.realpath(a) if i != 2 else a
                                       for i, a in enumerate(sys.argv[1:5]))
    objetivos = sys.argv[5:]
    filas = set()
    for objetivo in objetivos:
        entradas = ninja(build, "inputs", objetivo)
        objetos = [e for e in entradas if e.endswith((".obj", ".o"))]
        cabeceras = [l.strip() for l in ninja(build, "deps", *objetos) if l.startswith("    ")] if objetos else []
        for e in entradas + cabeceras:
            ruta = os.path.realpath(os.path.join(build, e))
            # Objects, import libraries and ninja's phony steps are products,
            # not sources; programs run by the build are tools.
            if not os.path.isfile(ruta) or ruta.endswith((".obj", ".o", ".a", ".dll", ".rsp")):
                continue
            if ruta.startswith(trabajo + os.sep):
                filas.add((os.path.basename(objetivo), os.path.relpath(ruta, trabajo)))
            elif ruta.startswith(("/usr/x86_64-w64-mingw32/", "/usr/lib/gcc/x86_64-w64-mingw32/",
                                  "/usr/share/mingw-w64/")):
                filas.add((os.path.basename(objetivo), ruta))
    if not filas:
        sys.exit(f"compilados.py: nothing found for {objetivos} in {build}")
    with open(os.path.join(fuentes, f"compilados-{nombre}.txt"), "w", encoding="utf-8") as f:
        for dll, ruta in sorted(filas):
            f.write(f"{dll}\t{ruta}\n")
    for ruta in sorted({r for _d, r in filas if not os.path.isabs(r)}):
        destino = os.path.join(fuentes, "cabeceras", ruta)
        os.makedirs(os.path.dirname(destino), exist_ok=True)
        with open(os.path.join(trabajo, ruta), "rb") as origen, open(destino, "wb") as copia:
            for n, linea in enumerate(origen, 1):
                if n <= LINEAS:
                    copia.write(linea)
                elif AVISO.search(linea):
                    copia.write(b"[%d] " % n + linea)


if __name__ == "__main__":
    main()
