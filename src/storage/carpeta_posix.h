// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the POSIX halves of the storage (carpeta_posix.cpp, guardia_posix.cpp)
// share.

#include <sys/stat.h>

namespace mirlavoz {

// The same file: the same device and inode.
inline bool MismoNodo(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace mirlavoz
