#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The licences shipped with the Windows game, in licencias/.

    python3 tools/windows/licencias.py DEPS CARPETA VERSION_JUEGO COMMIT DIRECCION

DEPS is the folder of tools/windows/build-deps.sh: its fuentes/ holds, from
the very source trees Qt and SDL2 were built from, every licence and
attribution file, Debian's copyright files, Qt's options and its configure
summary. Every library built into a shipped DLL gets its licence text with
its copyright lines; the MinGW runtime's come from Debian's copyright files
of the compiler packages installed here.

Then every file compiled into a shipped DLL (fuentes/compilados-*.txt, with
the lines of each that state its licence) is matched with the notice that
covers it; a file no notice covers stops the build. The list goes to
CARPETA/../licencias-comprobadas.txt.
"""
import fnmatch
import json
import os
import re
import subprocess
import sys

# Attributed code of qtbase that the Windows build leaves out: other
# platforms, features switched off (network, D-Bus, OpenGL, Vulkan), build
# scripts, fonts of the web build, and testlib, which is not shipped.
NO_COMPILADOS = {
    "VulkanMemoryAllocator", "android-native-style", "android-gradle-wrapper", "forkfd",
    "libpsl", "psl", "pixman", "vera_font", "dejayvu", "xcb-xinput", "qeventdispatcher_cf",
    "libdbus-1-headers", "opengl-headers", "opengl-es2-headers",
    "cocoa-platform-plugin", "valgrind", "cycle", "linuxperf",
}
# Folders of qtbase whose attributed code is all left out: Vulkan's registry.
CARPETAS_NO_COMPILADAS = {os.path.join("src", "gui", "vulkan")}
# libjpeg's attribution names no file: these hold its copyright lines, the
# IJG's terms with their credit sentence, and libjpeg-turbo's BSD and zlib terms.
LICENCIA_SIN_ARCHIVO = {"libjpeg": ["COPYRIGHT.txt", "LICENSE", "ijg-license.txt", "zlib-license.txt"]}


def leer(ruta):
    with open(ruta, encoding="utf-8", errors="replace") as f:
        return f.read()


def escribir(ruta, texto):
    os.makedirs(os.path.dirname(ruta), exist_ok=True)
    with open(ruta, "w", encoding="utf-8", newline="\n") as f:
        f.write(texto.rstrip("\n") + "\n")


def atribuciones(qtbase):
    """(folder, entry) for every qt_attribution.json entry of qtbase/src."""
    salida = []
    for raiz, _dirs, archivos in os.walk(os.path.join(qtbase, "src")):
        if "qt_attribution.json" in archivos:
            datos = json.loads(leer(os.path.join(raiz, "qt_attribution.json")), strict=False)
            for e in datos if isinstance(datos, list) else [datos]:
                salida.append((raiz, e))
    return sorted(salida, key=lambda x: x[1]["Id"])


def tercero(raiz, e):
    lineas = [e.get("Name", e["Id"])]
    if e.get("Version"):
        lineas.append("Version: " + e["Version"])
    if e.get("Description"):
        lineas.append(e["Description"])
    lineas.append("Licence: " + (e.get("LicenseId") or e.get("License") or "see below"))
    lineas += ["", e.get("Copyright", "").strip(), ""]
    archivos = (e.get("LicenseFile") or "").split() or LICENCIA_SIN_ARCHIVO.get(e["Id"], [])
    if not archivos and e.get("License"):
        lineas.append(e["License"])
    for a in archivos:
        lineas += ["-" * 72, leer(os.path.normpath(os.path.join(raiz, a))).strip(), ""]
    return "\n".join(lineas)


# ---- Every compiled-in file and the notice that covers it ----------------

# Build products among ninja's inputs, not compiled into anything: CMake's,
# pkg-config's and qmake's files, version templates, resource scripts' copies
# and outputs, moc's metadata, file lists, stamps, precompiled headers.
NO_SE_COMPILA = re.compile(r"(\.(cmake|pc|prl|pri|gch|res|tmp|pl)|\.version\.in|\.cpp\.json|_file_list(_manual)?\.txt"
                           r"|/preliminary_prl_meta_info_for_[^/]*\.txt|/CMakeLists\.txt|/timestamp)$")
PALABRAS = re.compile(r"copyright|licen[cs]e|public domain|spdx-license|permission is|\(c\) ", re.IGNORECASE)
LGPL_QT = "Qt/LGPL-3.0-only.txt"
SDL2 = "SDL2/LICENSE.txt"
OTRAS_SDL2 = "SDL2/otras-licencias.txt"
# SDL2's files, by what their first lines say: (name, path pattern, text
# pattern, notices). The first that matches holds. "otras" files carry
# their own terms in their header, which OTRAS_SDL2 reproduces verbatim.
REGLAS_SDL2 = [
    ("SDL", "*", r"Simple DirectMedia Layer.*provided 'as-is'", [SDL2]),
    ("HIDAPI", "src/hidapi/*", r"HIDAPI|Signal 11|Alan Ott", ["SDL2/hidapi-LICENSE.txt"]),
    ("yuv2rgb", "src/video/yuv2rgb/*", r"Adrien Descamps.*BSD 3-Clause", ["SDL2/yuv2rgb-LICENSE.txt"]),
    ("SunPro libm", "src/libm/*", r"Sun Microsystems.*freely granted.*notice\s*\*?\s*is preserved", [OTRAS_SDL2]),
    ("Khronos, Apache-2.0", "*", r"Khronos Group.*SPDX-License-Identifier: Apache-2\.0",
     ["SDL2/Apache-2.0.txt", OTRAS_SDL2]),
    ("Khronos, MIT", "*", r"Khronos Group.*SPDX-License-Identifier: MIT", ["SDL2/MIT.txt", OTRAS_SDL2]),
    ("Khronos, MIT-like", "*", r"Khronos Group.*Permission is hereby granted.*shall be included", [OTRAS_SDL2]),
    ("X.Org, MIT", "*", r"Permission is hereby granted, free of charge.*shall be included", [OTRAS_SDL2]),
    ("zlib, others", "*", r"provided 'as-is'.*Permission is granted to anyone", [OTRAS_SDL2]),
    ("SDL's version resource", "src/main/windows/version.rc", r"Copyright \(C\) \d+ Sam Lantinga", [SDL2]),
]
# What a notice of someone's looks like, wherever it stands in a file (not
# within a string: Qt's About box quotes licences).
OTRO_AVISO = re.compile(r'^[^"]*(copyright\s*(\(c\)|©)?\s*\d{4}|spdx-license-identifier|permission is hereby granted'
                        r'|permission is granted to anyone)', re.IGNORECASE | re.MULTILINE)
# Files whose further notices (past their first comment) are known, with
# the notices that cover them; lines kept are reproduced in OTRAS_SDL2.
MAS_AVISOS = {
    "src/sdl2/src/stdlib/SDL_qsort.c": ("Gareth McCaughan's zlib terms", [SDL2, OTRAS_SDL2]),
    "src/sdl2/include/SDL_egl.h": ("Khronos, Apache-2.0 and MIT-like", ["SDL2/Apache-2.0.txt", OTRAS_SDL2]),
    "src/sdl2/include/SDL_hidapi.h": ("HIDAPI", ["SDL2/hidapi-LICENSE.txt"]),
    "src/sdl2/include/SDL_opengl.h": ("Mesa's MIT terms", [OTRAS_SDL2]),
    "src/sdl2/include/SDL_opengl_glext.h": ("Khronos, MIT-like", [OTRAS_SDL2]),
    # Its documentation quotes the licence of the PCRE2 it wraps.
    "src/qtbase/src/corelib/text/qregularexpression.cpp": ("PCRE2's terms", ["Qt/3rdparty/pcre2.txt"]),
}
# The standard text SPDX names MIT; the copyright lines are the file's own.
MIT = """Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE."""
# Linked in by the compiler driver, not named by the build: the start-up
# code and helpers of MinGW-w64, and GCC's libgcc.
ENLAZADOS = [("crt2.o, dllcrt2.o, libmingw32.a, libmingwex.a, libmoldname.a, libkernel32.a…",
              ["MinGW/copyright-mingw-w64.txt"]),
             ("libgcc.a, libgcc_eh.a", ["MinGW/copyright-gcc.txt"])]


def comentario_inicial(texto):
    """The first comment of the file's head that speaks of a licence: a /* */
    block or a run of // lines (a header guard may come before it)."""
    bloques = re.findall(r"/\*.*?\*/|(?:^[ \t]*//.*\n?)+", texto, re.DOTALL | re.MULTILINE)
    return next((b for b in bloques if PALABRAS.search(b)), bloques[0] if bloques else "")


def partes(cabecera):
    """(the file's first lines, the numbered later lines compilados.py kept)."""
    primeras, despues = [], []
    for linea in cabecera.splitlines():
        (despues if re.match(r"\[\d+\] ", linea) else primeras).append(linea)
    return "\n".join(primeras), [re.sub(r"^\[\d+\] ", "", l) for l in despues]


def avisos_mas_abajo(cabecera):
    """The notices past the file's first licence comment: the later comments
    of its first lines that hold one, and the later lines that look like one."""
    cabeza, despues = partes(cabecera)
    primero = comentario_inicial(cabeza)
    resto = cabeza.replace(primero, "", 1) if primero else cabeza
    bloques = [b.strip() for b in re.findall(r"/\*.*?\*/|(?:^[ \t]*//.*\n?)+", resto, re.DOTALL | re.MULTILINE)
               if OTRO_AVISO.search(b)]
    return bloques + [l.strip() for l in despues if OTRO_AVISO.search(l)]


def cobertura(ruta_atribucion, e):
    """The files or folders a qt_attribution.json entry speaks for."""
    if e.get("Files"):
        return [("archivo", os.path.normpath(os.path.join(ruta_atribucion, f))) for f in e["Files"].split()]
    if e.get("Path"):
        return [("carpeta", os.path.normpath(os.path.join(ruta_atribucion, e["Path"])))]
    return [("carpeta", ruta_atribucion)]


def aviso(ruta, cabecera, atribuciones_qt, enviados_qt):
    """(rule, notices) for one compiled-in file, or (why, None) when nothing
    shipped covers it. ruta: as in compilados-*.txt; cabecera: its recorded
    lines; atribuciones_qt: [(kind, path under src/qtbase, Id)]; enviados_qt:
    the Ids whose notices ship."""
    if ruta.startswith(("/usr/lib/gcc/x86_64-w64-mingw32/",)):
        return "GCC's headers", ["MinGW/copyright-gcc.txt"]
    if ruta.startswith(("/usr/share/mingw-w64/", "/usr/x86_64-w64-mingw32/")):
        return "MinGW-w64's headers", ["MinGW/copyright-mingw-w64.txt"]
    cabecera = partes(cabecera)[0]
    texto = " ".join(cabecera.split())
    con_palabras = PALABRAS.search(cabecera) is not None
    if ruta.startswith(("src/qtbase/", "qt-build/")):
        if ruta.startswith("src/qtbase/"):
            propia = ruta[len("src/qtbase/"):]
            ids = sorted({i for clase, camino, i in atribuciones_qt
                          if (propia == camino if clase == "archivo" else
                              propia == camino or propia.startswith(camino + "/"))})
            if ids:
                fuera = [i for i in ids if i not in enviados_qt]
                if fuera:
                    return f"Qt's attribution {', '.join(fuera)}, which is not shipped", None
                avisos = [f"Qt/3rdparty/{i}.txt" for i in ids]
                if "LGPL-3.0-only" in texto:
                    avisos.insert(0, LGPL_QT)
                return "Qt's attribution " + ", ".join(ids), avisos
        if re.search(r"SPDX-License-Identifier: LicenseRef-Qt-Commercial OR LGPL-3\.0-only", texto):
            return "Qt's own (SPDX)", [LGPL_QT, "Qt/copyright-debian.txt"]
        if re.fullmatch(r"qt-build/.*_resource\.rc", ruta) and "The Qt Company Ltd." in texto:
            return "Qt's version resource", [LGPL_QT, "Qt/copyright-debian.txt"]
        if not con_palabras:
            return "Qt's, no licence header (generated or data)" if ruta.startswith("qt-build/") else \
                "Qt's, no licence header", [LGPL_QT, "Qt/copyright-debian.txt"]
        return "a licence header Qt's notices do not cover", None
    if ruta.startswith(("src/sdl2/", "sdl2-build/")):
        propia = ruta.split("/", 2)[2] if ruta.startswith("src/") else ruta[len("sdl2-build/"):]
        for nombre, camino, patron, avisos in REGLAS_SDL2:
            if fnmatch.fnmatch(propia, camino) and re.search(patron, texto, re.IGNORECASE):
                return nombre, avisos
        if not con_palabras:
            return "SDL's, no licence header", [SDL2, "SDL2/copyright-debian.txt"]
        return "a licence header SDL2's notices do not cover", None
    return "a file of neither tree", None


def cubrir(ruta, cabecera, atribuciones_qt, enviados_qt):
    """aviso() for the whole file: (rule, notices or None, texts). A notice
    further down is covered by an attribution of Qt's, which speaks for the
    whole file, or by MAS_AVISOS. texts: what OTRAS_SDL2 reproduces for the
    file, or, when it is not covered, the lines that show why."""
    regla, avisos = aviso(ruta, cabecera, atribuciones_qt, enviados_qt)
    if avisos is None:
        return regla, None, [l.strip() for l in partes(cabecera)[0].splitlines() if PALABRAS.search(l)]
    textos = [comentario_inicial(partes(cabecera)[0]).strip()] if OTRAS_SDL2 in avisos else []
    mas = avisos_mas_abajo(cabecera) if ruta.startswith("src/") else []
    if mas and not regla.startswith("Qt's attribution"):
        if ruta not in MAS_AVISOS:
            return "a further notice no shipped notice covers", None, mas
        que, extra = MAS_AVISOS[ruta]
        regla, avisos = f"{regla}; further down {que}", avisos + [a for a in extra if a not in avisos]
        if OTRAS_SDL2 in extra:
            textos.append("\n\n".join(mas))
    return regla, avisos, textos


def comprobar(deps, destino, enviados_qt, atribuciones_qt):
    """Writes OTRAS_SDL2 and the list; returns the uncovered files."""
    f = os.path.join(deps, "fuentes")
    filas, sin_aviso, otras = [], [], {}
    # ninja lists for a DLL the files of the DLLs it links to as well: each
    # file goes with the first DLL, in the order they build, that used it.
    orden = ["Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll", "qwindows.dll", "qwindowsvistastyle.dll",
             "qjpeg.dll", "qgif.dll", "SDL2.dll"]
    for nombre in ("qt", "sdl2"):
        with open(os.path.join(f, f"compilados-{nombre}.txt"), encoding="utf-8") as lista:
            pares = [l.rstrip("\n").split("\t") for l in lista if l.strip()]
        primera = {}
        for dll, ruta in sorted(pares, key=lambda p: orden.index(p[0]) if p[0] in orden else len(orden)):
            primera.setdefault(ruta, dll)
        for ruta, dll in primera.items():
            if NO_SE_COMPILA.search(ruta):
                continue
            copia = os.path.join(f, "cabeceras", ruta)
            cabecera = leer(copia) if not os.path.isabs(ruta) and os.path.exists(copia) else ""
            regla, avisos, textos = cubrir(ruta, cabecera, atribuciones_qt, enviados_qt)
            if avisos is None:
                sin_aviso.append(f"{dll}\t{ruta}: {regla}: " + " ".join(textos)[:300])
                continue
            for t in textos:
                otras.setdefault(t, set()).add(ruta.split("/", 2)[2] if ruta.startswith("src/") else ruta.split("/", 1)[1])
            filas.append((dll, ruta, regla, avisos))
    texto = ["Code built into SDL2.dll under terms of its own, stated in each file's",
             "header and reproduced here with the files it covers.", ""]
    for cabecera, rutas in sorted(otras.items(), key=lambda x: sorted(x[1])[0]):
        texto += ["=" * 72] + [f"    {r}" for r in sorted(rutas)] + ["", cabecera, ""]
    escribir(os.path.join(destino, OTRAS_SDL2), "\n".join(texto))
    for dll in ("Qt6Core.dll", "SDL2.dll"):
        for nombre, avisos in ENLAZADOS:
            filas.append((dll, nombre, "linked in by the compiler", avisos))
    for _dll, ruta, _regla, avisos in filas:
        for a in avisos:
            if not os.path.isfile(os.path.join(destino, a)):
                sin_aviso.append(f"{ruta}: its notice {a} is not in licencias/")
    salida = os.path.join(os.path.dirname(os.path.normpath(os.path.dirname(destino))), "licencias-comprobadas.txt")
    with open(salida, "w", encoding="utf-8") as lista:
        lista.write("DLL\tcompiled-in file\twhat says its licence\tnotices in licencias/\n")
        for dll, ruta, regla, avisos in sorted(filas):
            lista.write(f"{dll}\t{ruta}\t{regla}\t{' '.join(avisos)}\n")
    return sin_aviso


def debian(paquete):
    return subprocess.run(["dpkg-query", "-W", "-f=${source:Package}=${source:Version}", paquete],
                          check=True, stdout=subprocess.PIPE, text=True).stdout


def instantanea(fuente):
    nombre, version = fuente.split("=", 1)
    return f"https://snapshot.debian.org/package/{nombre}/{version}/"


def main():
    deps, carpeta, version_juego, commit, direccion = sys.argv[1:6]
    f = os.path.join(deps, "fuentes")
    destino = os.path.join(carpeta, "licencias")
    qtbase = os.path.join(f, "qtbase")
    qt_fuente = leer(os.path.join(f, "qt.version")).strip()
    sdl_fuente = leer(os.path.join(f, "sdl2.version")).strip()

    terceros = [(r, e) for r, e in atribuciones(qtbase)
                if e["Id"] not in NO_COMPILADOS and os.path.relpath(r, qtbase) not in CARPETAS_NO_COMPILADAS]
    # The credits FreeType's and the IJG's licences ask of a program's documentation.
    freetype = next(e for _r, e in terceros if e["Id"] == "freetype")
    ano_freetype = max(int(a) for a in re.findall(r"\b(?:19|20)\d\d\b", freetype["Copyright"]))
    escribir(os.path.join(destino, "Qt", "LEEME.txt"), f"""Qt {qt_fuente.split('=')[1].split('+')[0]} (qtbase): Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the
plugins in platforms/, styles/ and imageformats/.

Copyright (C) The Qt Company Ltd. and other contributors.

The game uses Qt under the GNU Lesser General Public License version 3
(LGPL-3.0-only.txt, which adds its permissions to GPL-3.0-only.txt). The Qt
DLLs may be replaced by others built from the same or a modified source. The
copyright lines of every file of that source are in copyright-debian.txt;
the code of other projects built into the DLLs is credited, with its licence,
in 3rdparty/. The options Qt was built with, and the summary its configure
printed, are in opciones-de-compilacion.txt. Where the source is:
../FUENTES.txt.

Portions of this software are copyright © {ano_freetype} The FreeType Project
(www.freetype.org). All rights reserved.

This software is based in part on the work of the Independent JPEG Group.
""")
    for texto in ("LGPL-3.0-only.txt", "GPL-3.0-only.txt"):
        escribir(os.path.join(destino, "Qt", texto), leer(os.path.join(qtbase, "LICENSES", texto)))
    escribir(os.path.join(destino, "Qt", "copyright-debian.txt"),
             leer(os.path.join(qtbase, "debian", "copyright")))
    escribir(os.path.join(destino, "Qt", "opciones-de-compilacion.txt"),
             "CMake options of the Windows build of qtbase "
             "(tools/windows/build-deps.sh):\n\n" + leer(os.path.join(f, "qt.opciones"))
             + "\nConfigure summary:\n\n" + leer(os.path.join(f, "qt.config.summary")))
    for raiz, e in terceros:
        escribir(os.path.join(destino, "Qt", "3rdparty", e["Id"] + ".txt"), tercero(raiz, e))
    # The patches the project applies to Qt's source, which the LGPL asks
    # to be at hand with the DLLs built from it.
    for p in sorted(os.listdir(os.path.join(f, "parches"))):
        escribir(os.path.join(destino, "Qt", "parches", p), leer(os.path.join(f, "parches", p)))

    sdl2 = os.path.join(f, "sdl2")
    escribir(os.path.join(destino, "SDL2", "LICENSE.txt"), leer(os.path.join(sdl2, "LICENSE.txt")))
    # SDL2.dll carries HIDAPI, offered under three licences; it is taken under the BSD one.
    escribir(os.path.join(destino, "SDL2", "hidapi-LICENSE.txt"),
             leer(os.path.join(sdl2, "src", "hidapi", "LICENSE.txt")) + "\n" + "-" * 72 + "\n"
             + leer(os.path.join(sdl2, "src", "hidapi", "LICENSE-bsd.txt")))
    escribir(os.path.join(destino, "SDL2", "copyright-debian.txt"),
             leer(os.path.join(sdl2, "debian", "copyright")))
    # Adrien Descamps' YUV conversion, under the BSD 3-Clause licence beside it.
    escribir(os.path.join(destino, "SDL2", "yuv2rgb-LICENSE.txt"),
             leer(os.path.join(sdl2, "src", "video", "yuv2rgb", "LICENSE")))
    # The Khronos headers: Apache-2.0 (the text Debian ships) and MIT.
    escribir(os.path.join(destino, "SDL2", "Apache-2.0.txt"), leer("/usr/share/common-licenses/Apache-2.0"))
    escribir(os.path.join(destino, "SDL2", "MIT.txt"), MIT)

    # libstdc++-6.dll and libgcc_s_seh-1.dll: GCC's runtime, GPL-3.0 with the
    # GCC Runtime Library Exception; libwinpthread-1.dll: MinGW-w64's.
    gcc = debian("gcc-mingw-w64-x86-64-posix-runtime")
    mingw = debian("mingw-w64-x86-64-dev")
    escribir(os.path.join(destino, "MinGW", "LEEME.txt"), f"""libstdc++-6.dll and libgcc_s_seh-1.dll are GCC's runtime libraries, under
the GNU General Public License version 3 with the GCC Runtime Library
Exception (copyright-gcc.txt, GPL-3.0.txt). libwinpthread-1.dll is MinGW-w64's
winpthreads, under the terms given for mingw-w64-libraries/winpthreads in
copyright-mingw-w64.txt. Both come from Debian's packages of the compiler
({gcc} and {mingw}).
""")
    escribir(os.path.join(destino, "MinGW", "copyright-gcc.txt"),
             leer("/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright"))
    escribir(os.path.join(destino, "MinGW", "copyright-mingw-w64.txt"),
             leer("/usr/share/doc/mingw-w64-x86-64-dev/copyright"))
    escribir(os.path.join(destino, "MinGW", "GPL-3.0.txt"), leer("/usr/share/common-licenses/GPL-3"))

    parches = "".join("    " + p + "\n" for p in leer(os.path.join(f, "qt.parches")).split())
    escribir(os.path.join(destino, "FUENTES.txt"), f"""Where the source of everything in this folder is

Mirlavoz Doblaje {version_juego}, built from commit {commit}:
    {direccion}
    (git clone {direccion} && git checkout {commit};
    "make windows" builds this very package again, byte for byte)

Qt: Debian's source package {qt_fuente}, unpacked without Debian's own
patches (dpkg-source --skip-patches -x), with its security fixes and then
the game's own patches (in Qt/parches/, with why each is needed) applied:
{parches}built with the options in Qt/opciones-de-compilacion.txt.
    {instantanea(qt_fuente)}

SDL2: Debian's source package {sdl_fuente}, without Debian's patches.
    {instantanea(sdl_fuente)}

GCC's runtime and winpthreads: Debian's source packages {gcc} and {mingw}.
    {instantanea(gcc)}
    {instantanea(mingw)}

snapshot.debian.org keeps every version Debian ever published, at these
addresses; "apt-get source {qt_fuente}" fetches the same files while the
version is current.
""")

    cubiertos = [(clase, camino, e["Id"]) for r, e in atribuciones(qtbase)
                 for clase, camino in cobertura(os.path.relpath(r, qtbase), e)]
    sin_aviso = comprobar(deps, destino, {e["Id"] for _r, e in terceros}, cubiertos)
    if sin_aviso:
        print("licencias.py: compiled-in files that no shipped notice covers:", file=sys.stderr)
        for linea in sin_aviso:
            print("    " + linea, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
