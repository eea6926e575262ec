# SPDX-License-Identifier: GPL-3.0-or-later
# The DLLs a portable folder of the game needs beside its programs: the
# closure of what its programs and DLLs import, resolved in the build's own
# folders; what none of those has is Windows's own, and must be named in
# tools/windows/dll-sistema.txt. SDL2 is loaded at run time rather than
# imported: it is copied in and its imports followed too.
#   cmake -DCARPETA=build-windows/mirlavoz-doblaje-1.0.0 "-DDIRECTORIOS=A;B" -P tools/windows/dlls.cmake
cmake_minimum_required(VERSION 3.25)
foreach(v CARPETA DIRECTORIOS)
    if(NOT DEFINED ${v})
        message(FATAL_ERROR "dlls.cmake: -D${v}= is required")
    endif()
endforeach()

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM "windows+pe")
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL "objdump")
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "x86_64-w64-mingw32-objdump")

find_file(sdl2 SDL2.dll PATHS ${DIRECTORIOS} NO_DEFAULT_PATH NO_CACHE REQUIRED)
file(COPY ${sdl2} DESTINATION ${CARPETA})
file(GLOB_RECURSE programas ${CARPETA}/*.exe)
file(GLOB_RECURSE bibliotecas ${CARPETA}/*.dll)

# Windows's own DLLs are never looked for in the build's folders (MinGW's
# sysroot has import stubs of some of them).
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/dll-sistema.txt sistema REGEX "^[^#]")
set(de_windows)
foreach(dll IN LISTS sistema)
    string(TOLOWER "${dll}" dll)
    string(REPLACE "." "\\." dll "${dll}")
    list(APPEND de_windows "^${dll}$")
endforeach()

# CMake lowercases the names a PE file imports (Windows matches them in any
# case) and then looks for them as written, which on Linux misses Qt6Core.dll:
# it looks in a folder of lowercase links to the build's DLLs instead.
set(minusculas ${CARPETA}.minusculas)
file(REMOVE_RECURSE ${minusculas})
file(MAKE_DIRECTORY ${minusculas})
set(vistas)
foreach(d IN LISTS DIRECTORIOS)
    file(GLOB dlls ${d}/*.dll)
    foreach(dll IN LISTS dlls)
        cmake_path(GET dll FILENAME nombre)
        string(TOLOWER "${nombre}" nombre)
        # The first folder that has a DLL gives it, as in the search order.
        if(NOT nombre IN_LIST vistas)
            list(APPEND vistas ${nombre})
            file(CREATE_LINK ${dll} ${minusculas}/${nombre} SYMBOLIC)
        endif()
    endforeach()
endforeach()

file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${programas}
    LIBRARIES ${bibliotecas}
    DIRECTORIES ${minusculas}
    PRE_EXCLUDE_REGEXES ${de_windows}
    RESOLVED_DEPENDENCIES_VAR encontradas
    UNRESOLVED_DEPENDENCIES_VAR sin_encontrar
    CONFLICTING_DEPENDENCIES_PREFIX en_conflicto)
if(sin_encontrar)
    message(FATAL_ERROR "Imported, neither built here nor in dll-sistema.txt: ${sin_encontrar}")
endif()
foreach(enlace IN LISTS encontradas)
    file(REAL_PATH ${enlace} dll)
    file(COPY ${dll} DESTINATION ${CARPETA})
    cmake_path(GET dll FILENAME nombre)
    message(STATUS "${nombre}")
endforeach()
file(REMOVE_RECURSE ${minusculas})
