#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The licence check of tools/windows/licencias.py on a table of compiled-in
files, with the heads they were seen with; one line each ("ok      NAME" or
"FALLO   NAME: why"), for tests/windows/prueba_windows.py:

    python3 tests/windows/licencias_casos.py
"""
import importlib.util
import os

raiz = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
origen = importlib.util.spec_from_file_location("licencias", os.path.join(raiz, "tools", "windows", "licencias.py"))
licencias = importlib.util.module_from_spec(origen)
origen.loader.exec_module(licencias)

SDL = """/*
  Simple DirectMedia Layer
  Copyright (C) 1997-2023 Sam Lantinga <slouken@libsdl.org>

  This software is provided 'as-is', without any express or implied
  warranty.  In no event will the authors be held liable for any damages
  arising from the use of this software.
*/"""
QT = """// Copyright (C) 2016 The Qt Company Ltd.
// SPDX-License-Identifier: LicenseRef-Qt-Commercial OR LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only
"""
# Qt's attributions as licencias.py reads them: (kind, path, Id).
ATRIBUCIONES = [("carpeta", "src/3rdparty/harfbuzz-ng", "harfbuzz-ng"),
                ("archivo", "src/gui/painting/qimagescale.cpp", "smooth-scaling-algorithm"),
                ("carpeta", "src/3rdparty/pixman", "pixman")]
ENVIADAS = {"harfbuzz-ng", "smooth-scaling-algorithm"}

CASOS = [
    # name, path, head, the notices expected (None: nothing covers it)
    ("SDL's own header", "src/sdl2/src/audio/SDL_audio.c", SDL, [licencias.SDL2]),
    ("the YUV conversion, BSD 3-Clause", "src/sdl2/src/video/yuv2rgb/yuv_rgb.c",
     "// Copyright 2016 Adrien Descamps\n// Distributed under BSD 3-Clause License\n",
     ["SDL2/yuv2rgb-LICENSE.txt"]),
    ("SDL2's libm, SunPro", "src/sdl2/src/libm/e_exp.c",
     "/*\n * Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.\n *\n"
     " * Permission to use, copy, modify, and distribute this\n * software is freely granted, provided that this notice\n"
     " * is preserved.\n */", [licencias.OTRAS_SDL2]),
    ("a Khronos header, Apache-2.0, after its guard", "src/sdl2/src/video/khronos/EGL/egl.h",
     "#ifndef __egl_h_\n#define __egl_h_ 1\n/*\n** Copyright 2013-2020 The Khronos Group Inc.\n"
     "** SPDX-License-Identifier: Apache-2.0\n*/", ["SDL2/Apache-2.0.txt", licencias.OTRAS_SDL2]),
    ("zlib terms of another author", "src/sdl2/src/render/software/SDL_rotate.c",
     "/*\nCopyright (C) 2001-2011  Andreas Schiffler\n\nThis software is provided 'as-is', without any express\n"
     "Permission is granted to anyone to use this software for any purpose,\n*/", [licencias.OTRAS_SDL2]),
    ("an SDL2 file of unknown terms", "src/sdl2/src/video/nuevo.c",
     "/* Copyright 2020 Someone. Distributed under the Foo Licence. */", None),
    ("a BSD file pasted into SDL2's folder of SDL's own", "src/sdl2/src/video/yuv_otro.c",
     "// Copyright 2016 Adrien Descamps\n// Distributed under BSD 3-Clause License\n", None),
    ("an SDL2 file with no licence words", "sdl2-build/include/SDL_revision.h", "#define SDL_REVISION \"\"\n",
     [licencias.SDL2, "SDL2/copyright-debian.txt"]),
    ("Qt's own, SPDX", "src/qtbase/src/corelib/io/qfile.cpp", QT,
     [licencias.LGPL_QT, "Qt/copyright-debian.txt"]),
    ("Qt's, another licence and no attribution", "src/qtbase/src/gui/text/nuevo.cpp",
     "// Copyright (C) 2020 Someone\n// SPDX-License-Identifier: BSD-3-Clause\n", None),
    ("a Qt attribution's folder, a file with no header", "src/qtbase/src/3rdparty/harfbuzz-ng/src/OT/x.hh",
     "#include <a.h>\n", ["Qt/3rdparty/harfbuzz-ng.txt"]),
    ("a Qt attribution's file, Qt's SPDX too", "src/qtbase/src/gui/painting/qimagescale.cpp", QT,
     [licencias.LGPL_QT, "Qt/3rdparty/smooth-scaling-algorithm.txt"]),
    ("a Qt attribution left out of the package", "src/qtbase/src/3rdparty/pixman/p.S", "", None),
    ("moc's output", "qt-build/src/corelib/Core_autogen/include/moc_qobject.cpp",
     "/****\n** Meta object code from reading C++ file 'qobject.h'\n****/", [licencias.LGPL_QT, "Qt/copyright-debian.txt"]),
    ("MinGW-w64's headers", "/usr/share/mingw-w64/include/windows.h", "", ["MinGW/copyright-mingw-w64.txt"]),
    ("GCC's headers", "/usr/lib/gcc/x86_64-w64-mingw32/12-posix/include/c++/vector", "",
     ["MinGW/copyright-gcc.txt"]),
    ("a file of neither tree", "/usr/include/stdio.h", "", None),
    # Notices further down: past the first comment, or among the later lines
    # kept with their numbers.
    ("SDL's header, another author's terms far below", "src/sdl2/src/video/otro.c",
     SDL + "\n[412] /* Copyright (c) 2001 Someone Else\n[414]  * Permission is hereby granted, free of charge,",
     None),
    ("SDL's header, another author's terms in a second comment", "src/sdl2/src/video/otro.c",
     SDL + "\n/* Copyright (C) 2009 Someone Else. Permission is hereby granted, free of charge */", None),
    ("SDL's header, a notice quoted in a string", "src/sdl2/src/video/otro.c",
     SDL + '\n[300]   "Copyright (C) 2016 Someone"', [licencias.SDL2]),
    ("a Qt attribution speaks for the notices further down", "src/qtbase/src/3rdparty/harfbuzz-ng/src/hb.hh",
     "/* Copyright © 2017  Google, Inc. */\n[500] /* Copyright (c) 2014 Isaac Turner */", ["Qt/3rdparty/harfbuzz-ng.txt"]),
    ("a known notice further down", "src/sdl2/include/SDL_hidapi.h",
     SDL + "\n[90]  Copyright (c) 2010, Alan Ott, Signal 11 Software", [licencias.SDL2, "SDL2/hidapi-LICENSE.txt"]),
    ("moc's output naming Key_copyright", "qt-build/src/corelib/Core_autogen/moc_qnamespace.cpp",
     "/****\n** Meta object code from reading C++ file 'qnamespace.h'\n****/\n[1668] // \"Key_copyright\"",
     [licencias.LGPL_QT, "Qt/copyright-debian.txt"]),
]

for nombre, ruta, cabecera, esperados in CASOS:
    regla, avisos, _textos = licencias.cubrir(ruta, cabecera, ATRIBUCIONES, ENVIADAS)
    bien = avisos == esperados
    print(f"ok      licence check: {nombre}" if bien else
          f"FALLO   licence check: {nombre}: {regla}, {avisos}, not {esperados}", flush=True)

# The build products ninja names among a DLL's inputs are not compiled in.
for ruta, compilado in [("qt-build/src/corelib/Release/qt_lib_core_private.cmake", False),
                        ("qt-build/src/gui/CMakeFiles/Gui.dir/cmake_pch.hxx.gch", False),
                        ("qt-build/src/widgets/Widgets.version.in", False),
                        ("src/qtbase/src/3rdparty/sha3/KeccakF-1600-64.macros", True),
                        ("src/qtbase/src/widgets/styles/images/up-16.png", True),
                        ("qt-build/src/corelib/Core_resource.rc", True)]:
    visto = licencias.NO_SE_COMPILA.search(ruta) is None
    print(f"ok      licence check: {ruta} {'is' if compilado else 'is not'} compiled in" if visto == compilado else
          f"FALLO   licence check: {ruta}: taken as {'compiled' if visto else 'not compiled'}", flush=True)
