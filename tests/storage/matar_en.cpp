// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a program under test, kills it just before the Nth call of
// one system call that changes the disk: MIRLAVOZ_MATAR="fsync 2". Without
// the variable, or when the call count never reaches N, it changes nothing.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Calls under other names return before the count, so with "fsync 2" the calls write, fsync,
// write, fsync give true only at the fourth, when cuenta reaches 2.
bool Ahora(const char* llamada) {
    // Filled once, by the initializer of vez below; %31s leaves the last byte for the terminator.
    static char elegida[32] = "";
    static long vez = [] {
        long n = 0;
        if (const char* orden = std::getenv("MIRLAVOZ_MATAR"))
            std::sscanf(orden, "%31s %ld", elegida, &n);
        // Still 0 when the variable is unset or has no number, which turns the kill off.
        return n;
    }();
    static long cuenta = 0;
    if (vez <= 0 || std::strcmp(llamada, elegida) != 0)
        return false;
    return ++cuenta == vez;
}

template <typename F>
F Real(const char* nombre) {
    // RTLD_NEXT searches past this library; a plain call by name would come back to the wrapper
    // and recurse.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nombre));
}

// SIGKILL cannot be caught, so no handler, destructor or buffer flush runs before the process
// ends.
void QuizaMorir(const char* llamada) {
    if (Ahora(llamada))
        std::raise(SIGKILL);
}
}  // namespace

extern "C" {
int fsync(int fd) {
    QuizaMorir("fsync");
    static const auto real = Real<int (*)(int)>("fsync");
    return real(fd);
}

// Counts whatever the descriptor, so output to a pipe through this symbol counts too.
ssize_t write(int fd, const void* datos, size_t n) {
    QuizaMorir("write");
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, datos, n);
}

int renameat(int de, const char* viejo, int a, const char* nuevo) {
    QuizaMorir("renameat");
    static const auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
    return real(de, viejo, a, nuevo);
}

// Counted apart from renameat: the names must match whole.
int renameat2(int de, const char* viejo, int a, const char* nuevo, unsigned banderas) {
    QuizaMorir("renameat2");
    static const auto real = Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return real(de, viejo, a, nuevo, banderas);
}

int linkat(int de, const char* viejo, int a, const char* nuevo, int banderas) {
    QuizaMorir("linkat");
    static const auto real = Real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return real(de, viejo, a, nuevo, banderas);
}

// Removing a file or a folder (AT_REMOVEDIR) counts alike.
int unlinkat(int carpeta, const char* nombre, int banderas) {
    QuizaMorir("unlinkat");
    static const auto real = Real<int (*)(int, const char*, int)>("unlinkat");
    return real(carpeta, nombre, banderas);
}
}
