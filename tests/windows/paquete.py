#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks of the Windows package as built, one line each ("ok      NAME" or
"FALLO   NAME: why"), for tests/windows/prueba_windows.py:

    python3 tests/windows/paquete.py FOLDER DEPS VERSION

the program's resources (version information, manifest, icon, read with
wrestool), the installer's manifest, and the licences against Qt's configure
summary.
"""
import os
import re
import struct
import subprocess
import sys

carpeta, deps, version = sys.argv[1:4]
exe = os.path.join(carpeta, "mirlavoz-doblaje.exe")
instalador = os.path.join(os.path.dirname(carpeta), f"mirlavoz-doblaje-{version}-setup.exe")


def comprobar(nombre, fallo):
    """fallo: None when the check holds, else what is wrong."""
    print(f"ok      {nombre}" if fallo is None else f"FALLO   {nombre}: {fallo}", flush=True)


def recurso(programa, tipo, nombre=None):
    orden = ["wrestool", "-x", "--raw", f"--type={tipo}", programa]
    if nombre is not None:
        orden.insert(4, f"--name={nombre}")
    return subprocess.run(orden, check=True, stdout=subprocess.PIPE).stdout


CLAVES = ("ProductName", "FileDescription", "FileVersion", "ProductVersion", "OriginalFilename",
          "CompanyName", "LegalCopyright")


def cadenas_version(programa):
    """The StringFileInfo values: each key, its NUL and padding, its value."""
    texto = recurso(programa, 16).decode("utf-16-le", errors="replace")
    valores = {}
    for clave in CLAVES:
        m = re.search("\x01" + clave + r"\x00+([^\x00]+)\x00", texto)
        if m:
            valores[clave] = m.group(1)
    return valores


# The version information, as Explorer's Properties shows it.
valores = cadenas_version(exe)
for clave, esperado in [
    ("ProductName", "Mirlavoz Doblaje"),
    ("FileDescription", "Mirlavoz Doblaje"),
    ("FileVersion", version),
    ("ProductVersion", version),
    ("OriginalFilename", "mirlavoz-doblaje.exe"),
    ("CompanyName", "Mirlavoz"),
]:
    got = valores.get(clave)
    comprobar(f"version info: {clave}", None if got == esperado else f"{got!r}, not {esperado!r}")
derechos = valores.get("LegalCopyright", "")
comprobar("version info: LegalCopyright", None if re.match(r"© \d{4} Mirlavoz\. GPL-3\.0-or-later$", derechos)
          else repr(derechos))

# The application manifest: no elevation, crisp on every monitor, the
# current controls, Windows 10 and 11.
manifiesto = recurso(exe, 24, 1).decode("utf-8")
for nombre, patron in [
    ("asInvoker", r'<requestedExecutionLevel level="asInvoker" uiAccess="false"/>'),
    ("per-monitor DPI v2", r"<dpiAwareness[^>]*>PerMonitorV2</dpiAwareness>"),
    ("DPI awareness before Windows 10 1607", r"<dpiAware[^>]*>true/pm</dpiAware>"),
    ("common controls 6", r'name="Microsoft\.Windows\.Common-Controls" version="6\.0\.0\.0"'),
    ("Windows 10 and 11", r'<supportedOS Id="\{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a\}"/>'),
]:
    comprobar(f"manifest: {nombre}", None if re.search(patron, manifiesto) else "missing")
comprobar("manifest: version", None if f'version="{version}.0"' in manifiesto else "not the game's")

# The icon: every size Windows asks for, bitmaps below 256, the 256 as PNG.
grupo = recurso(exe, 14)
_, _, cuantos = struct.unpack_from("<HHH", grupo)
entradas = [struct.unpack_from("<BBBBHHIH", grupo, 6 + 14 * i) for i in range(cuantos)]
lados = sorted(e[0] or 256 for e in entradas)
comprobar("icon sizes 16 20 24 32 40 48 64 256",
          None if lados == [16, 20, 24, 32, 40, 48, 64, 256] else f"sizes {lados}")
for ancho, _alto, _c, _r, _p, bits, _t, ident in entradas:
    lado = ancho or 256
    datos = recurso(exe, 3, ident)
    if lado == 256:
        comprobar("icon 256 px is PNG", None if datos.startswith(b"\x89PNG\r\n\x1a\n") else "not PNG")
    else:
        ok = datos[:4] == struct.pack("<I", 40) and struct.unpack_from("<ii", datos, 4) == (lado, 2 * lado) \
            and bits == 32
        comprobar(f"icon {lado} px is a 32-bit bitmap", None if ok else "wrong header")

# The installer itself asks for no elevation: "Solo para mí" must not prompt.
manifiesto_instalador = recurso(instalador, 24, 1).decode("utf-8", errors="replace")
comprobar("installer asks for no elevation",
          None if re.search(r'requestedExecutionLevel level="asInvoker"', manifiesto_instalador)
          else re.findall(r"requestedExecutionLevel[^>]*", manifiesto_instalador))
comprobar("installer version info", None if cadenas_version(instalador).get("ProductVersion") == version
          else "wrong ProductVersion")

# The licences. Every library the configure summary reports as bundled
# ("Using system X ... no" under a feature that is on) has its text, with its
# copyright lines, under licencias/Qt/3rdparty/; a bundled library this table
# does not know fails, so that a new one is not shipped uncredited.
EN_LICENCIAS = {
    "zlib": "zlib", "DoubleConversion": "doubleconversion", "libb2": "blake2", "PCRE2": "pcre2",
    "FreeType": "freetype", "HarfBuzz": "harfbuzz-ng", "libjpeg": "libjpeg", "libpng": "libpng",
    "libmd4c": "md4c",
}
# Summary sections of platforms this build has no plugin for.
OTRAS_PLATAFORMAS = {"XCB"}
licencias = os.path.join(carpeta, "licencias")


def con_derechos(ruta):
    if not os.path.isfile(ruta):
        return "missing"
    texto = open(ruta, encoding="utf-8", errors="replace").read()
    return None if re.search(r"copyright|\(c\)|©", texto, re.I) else "no copyright line"


padres = []
agrupados = []
for linea in open(os.path.join(deps, "fuentes", "qt.config.summary"), encoding="utf-8"):
    m = re.match(r"( *)(\S.*?)(?: \.+ *(\S.*))?$", linea.rstrip("\n"))
    if not m:
        continue
    sangria, nombre, valor = len(m.group(1)), m.group(2).rstrip(":"), m.group(3)
    while padres and padres[-1][0] >= sangria:
        padres.pop()
    sistema = re.match(r"Using system(?:-provided)? (.+)", nombre)
    if sistema and valor == "no":
        encendido = not padres or padres[-1][1] in (None, "yes")
        if encendido and not {p[2] for p in padres} & OTRAS_PLATAFORMAS:
            agrupados.append(sistema.group(1))
    padres.append((sangria, valor, nombre))
comprobar("configure summary names bundled libraries", None if len(agrupados) >= 5 else f"only {agrupados}")
for lib in agrupados:
    ident = EN_LICENCIAS.get(lib)
    comprobar(f"licence of bundled {lib}",
              "not in the test's table" if ident is None
              else con_derechos(os.path.join(licencias, "Qt", "3rdparty", ident + ".txt")))
for ruta in ["Qt/LGPL-3.0-only.txt", "Qt/GPL-3.0-only.txt", "Qt/copyright-debian.txt", "Qt/LEEME.txt",
             "SDL2/LICENSE.txt", "SDL2/hidapi-LICENSE.txt", "MinGW/copyright-gcc.txt",
             "MinGW/copyright-mingw-w64.txt", "../LICENSE.txt"]:
    falta = None if os.path.isfile(os.path.join(licencias, ruta)) and os.path.getsize(os.path.join(licencias, ruta)) \
        else "missing"
    comprobar(f"licence file {ruta}", falta)
for ruta, debe in [
    ("Qt/LEEME.txt", "Portions of this software are copyright ©"),
    ("Qt/LEEME.txt", "based in part on the work of the Independent JPEG Group"),
    ("Qt/3rdparty/libjpeg.txt", "the Independent JPEG Group"),
    ("MinGW/copyright-gcc.txt", "GCC RUNTIME LIBRARY EXCEPTION"),
    ("MinGW/copyright-mingw-w64.txt", "winpthreads"),
    ("Qt/opciones-de-compilacion.txt", "-DFEATURE_system_zlib=OFF"),
    ("Qt/opciones-de-compilacion.txt", "Using system zlib"),
    ("SDL2/yuv2rgb-LICENSE.txt", "Copyright (c) 2016, Adrien Descamps"),
    ("SDL2/otras-licencias.txt", "Sun Microsystems"),
    ("SDL2/otras-licencias.txt", "Andreas Schiffler"),
    ("Qt/parches/qtbase-0001-windows-gpu-probe-only-for-opengl.patch", "QSurface::OpenGLSurface"),
    ("FUENTES.txt", "qtbase-0001-windows-gpu-probe-only-for-opengl.patch"),
]:
    texto = open(os.path.join(licencias, ruta), encoding="utf-8", errors="replace").read()
    comprobar(f"{ruta} says {debe!r}", None if debe in texto else "missing")
fuentes = open(os.path.join(licencias, "FUENTES.txt"), encoding="utf-8").read()
qt_version = open(os.path.join(deps, "fuentes", "qt.version")).read().strip().split("=")[1]
sdl_version = open(os.path.join(deps, "fuentes", "sdl2.version")).read().strip().split("=")[1]
for debe in [f"https://snapshot.debian.org/package/qt6-base/{qt_version}/",
             f"https://snapshot.debian.org/package/libsdl2/{sdl_version}/",
             "https://git.mirlavoz.example/mirlavoz-doblaje"]:
    comprobar(f"FUENTES.txt names {debe}", None if debe in fuentes else "missing")
comprobar("FUENTES.txt names the commit", None if re.search(r"built from commit [0-9a-f]{40}", fuentes)
          else "no commit")

# The build's own check of every compiled-in file: the list it leaves names a
# notice for each, and every notice named ships.
comprobadas = os.path.join(os.path.dirname(carpeta), "licencias-comprobadas.txt")
filas = [l.rstrip("\n").split("\t") for l in open(comprobadas, encoding="utf-8")][1:] \
    if os.path.isfile(comprobadas) else []
comprobar("licence check lists the compiled-in files", None if len(filas) > 1000 else f"{len(filas)} rows")
for dll, archivo, aviso in [("SDL2.dll", "src/sdl2/src/video/yuv2rgb/yuv_rgb.c", "SDL2/yuv2rgb-LICENSE.txt"),
                            ("SDL2.dll", "src/sdl2/src/libm/e_exp.c", "SDL2/otras-licencias.txt"),
                            ("Qt6Gui.dll", "src/qtbase/src/3rdparty/harfbuzz-ng/src/hb-buffer.cc",
                             "Qt/3rdparty/harfbuzz-ng.txt"),
                            ("Qt6Core.dll", "src/qtbase/src/corelib/io/qfile.cpp", "Qt/LGPL-3.0-only.txt")]:
    fila = next((f for f in filas if f[1] == archivo), None)
    comprobar(f"licence check: {archivo} in {dll}, under {aviso}",
              "not listed" if fila is None else None if fila[0] == dll and aviso in fila[3].split()
              else f"{fila[0]}, {fila[3]}")
faltan = sorted({a for f in filas for a in f[3].split() if not os.path.isfile(os.path.join(licencias, a))})
comprobar("licence check: every notice it names ships", None if not faltan else ", ".join(faltan))
