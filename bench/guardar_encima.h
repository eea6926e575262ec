// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's way of saving, at its barest, for the benchmarks: the bytes
// written over the spare file in the folder, synced, and the spare swapped
// with the saved file (renamed onto it when there is none yet). The caller
// syncs the folder. Linux only.

#include <cstddef>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

inline bool GuardarEncima(int carpeta, const char* repuesto, const char* archivo, const void* datos, size_t n) {
    const int fd = ::openat(carpeta, repuesto, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::pwrite(fd, datos, n, 0) == ssize_t(n) && ::fsync(fd) == 0;
    ::close(fd);
    return ok && (::renameat2(carpeta, repuesto, carpeta, archivo, RENAME_EXCHANGE) == 0 ||
                  ::renameat(carpeta, repuesto, carpeta, archivo) == 0);
}
