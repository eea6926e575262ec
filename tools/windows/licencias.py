#!/usr/bin/env python3
"""The licences shipped with the Windows game, in licencias/.

    python3 tools/windows/licencias.py DEPS CARPETA VERSION_JUEGO COMMIT DIRECCION

DEPS is the folder of tools/windows/build-deps.sh: its fuentes/ holds, from
the very source trees Qt and SDL2 were built from, every licence and
attribution file, Debian's copyright files, Qt's options and its configure
summary. Every library built into a shipped DLL gets its licence text with
its copyright lines; the MinGW runtime's come from Debian's copyright files
of the compiler packages installed here.
"""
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

    sdl2 = os.path.join(f, "sdl2")
    escribir(os.path.join(destino, "SDL2", "LICENSE.txt"), leer(os.path.join(sdl2, "LICENSE.txt")))
    # SDL2.dll carries HIDAPI, offered under three licences; it is taken under the BSD one.
    escribir(os.path.join(destino, "SDL2", "hidapi-LICENSE.txt"),
             leer(os.path.join(sdl2, "src", "hidapi", "LICENSE.txt")) + "\n" + "-" * 72 + "\n"
             + leer(os.path.join(sdl2, "src", "hidapi", "LICENSE-bsd.txt")))
    escribir(os.path.join(destino, "SDL2", "copyright-debian.txt"),
             leer(os.path.join(sdl2, "debian", "copyright")))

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
patches (dpkg-source --skip-patches -x) and with its security fixes applied:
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


if __name__ == "__main__":
    main()
