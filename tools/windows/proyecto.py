#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""One value the Windows build's CMake configure wrote for the packaging
scripts (build-windows/cmake/proyecto-windows.json).
usage: proyecto.py BUILD_FOLDER KEY"""
import json
import os
import sys

with open(os.path.join(sys.argv[1], "proyecto-windows.json"), encoding="utf-8") as f:
    print(json.load(f)[sys.argv[2]])
