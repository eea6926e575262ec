# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for Windows x86-64 with Debian's MinGW-w64 (posix threads,
# for std::thread and std::mutex). MIRLAVOZ_WINDOWS_DEPS is the folder where
# tools/windows/build-deps.sh installed Qt and SDL2.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT MIRLAVOZ_WINDOWS_DEPS AND DEFINED ENV{MIRLAVOZ_WINDOWS_DEPS})
    set(MIRLAVOZ_WINDOWS_DEPS "$ENV{MIRLAVOZ_WINDOWS_DEPS}")
endif()
# try_compile projects get the same setting.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MIRLAVOZ_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(MIRLAVOZ_WINDOWS_DEPS)
    list(APPEND CMAKE_FIND_ROOT_PATH "${MIRLAVOZ_WINDOWS_DEPS}/qt" "${MIRLAVOZ_WINDOWS_DEPS}/sdl2")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
