// SPDX-License-Identifier: GPL-3.0-or-later
// Worth its lines: with it the game's resident memory, beside that of an
// empty Qt window, is 36.7 against 30.2 MiB 2 s after the first frame, 36.1
// after 40 moves and 38.1 after a press of "Escuchar ..."; the same build
// with paginas_windows_web.cpp has 38.2, 39.8 and 44.4 MiB, over the +8 MiB the
// game allows itself (Debian 12, x86-64, January 2027). Measured again with
// build/bench/bench_ventana --antes PROGRAM --antes-partida data, PROGRAM
// being a build that takes paginas_windows_web.cpp here too.
#include "paginas.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <fcntl.h>
#include <link.h>
#endif

namespace mirlavoz::recursos {

void DevolverPaginas(const uchar* datos, qsizetype bytes, const uchar* inicio, const uchar* fin) {
    static const uintptr_t pagina = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t abajo = uintptr_t(datos) & ~(pagina - 1);
    const uintptr_t arriba = (uintptr_t(datos) + uintptr_t(bytes) + pagina - 1) & ~(pagina - 1);
    // Pages shared with whatever lies outside the resource stay.
    const uintptr_t desde = std::max(abajo, (uintptr_t(inicio) + pagina - 1) & ~(pagina - 1));
    const uintptr_t hasta = std::min(arriba, uintptr_t(fin) & ~(pagina - 1));
    // Read-only file pages: dropping them loses nothing, a later read maps
    // them again from the file.
    if (hasta > desde)
        madvise(reinterpret_cast<void*>(desde), hasta - desde, MADV_DONTNEED);
}

namespace {

#if defined(__linux__)
// The program file as the system mapped it: /proc/self/exe is the very file
// the process runs, whatever has happened to its name since.
struct Programa {
    struct Tramo {
        uintptr_t desde, hasta;
        off_t enArchivo;
        bool soloLectura;  // nothing in it was ever written: only file pages
    };
    int fd = -1;
    std::vector<Tramo> tramos;
};

const Programa& ElPrograma() {
    static const Programa programa = [] {
        Programa p;
        p.fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
        if (p.fd >= 0)
            dl_iterate_phdr(
                [](dl_phdr_info* info, size_t, void* dato) {
                    auto& tramos = static_cast<Programa*>(dato)->tramos;
                    for (int i = 0; i < info->dlpi_phnum; ++i) {
                        const auto& ph = info->dlpi_phdr[i];
                        if (ph.p_type == PT_LOAD && ph.p_filesz > 0)
                            tramos.push_back({uintptr_t(info->dlpi_addr + ph.p_vaddr),
                                              uintptr_t(info->dlpi_addr + ph.p_vaddr + ph.p_filesz), off_t(ph.p_offset),
                                              (ph.p_flags & (PF_W | PF_X)) == 0});
                    }
                    return 1;  // the first one is the program itself
                },
                &p);
        return p;
    }();
    return programa;
}

bool LeerDelPrograma(const uchar* datos, qsizetype bytes, uchar* destino) {
    const Programa& p = ElPrograma();
    const uintptr_t a = uintptr_t(datos);
    for (const Programa::Tramo& t : p.tramos) {
        if (a < t.desde || a + uintptr_t(bytes) > t.hasta)
            continue;
        const off_t desde = t.enArchivo + off_t(a - t.desde);
        qsizetype hecho = 0;
        while (hecho < bytes) {
            const ssize_t n = pread(p.fd, destino + hecho, size_t(bytes - hecho), desde + hecho);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            hecho += n;
        }
        return true;
    }
    return false;
}
#else
bool LeerDelPrograma(const uchar*, qsizetype, uchar*) { return false; }
#endif

}  // namespace

void DevolverAlrededor(const uchar* desde, const uchar* hasta) {
#if defined(__linux__)
    // The largest run the system maps for one touch.
    constexpr uintptr_t kTramo = uintptr_t(2) << 20;
    const uintptr_t a = uintptr_t(desde) & ~(kTramo - 1);
    const uintptr_t b = (uintptr_t(hasta) + kTramo - 1) & ~(kTramo - 1);
    static const uintptr_t pagina = uintptr_t(sysconf(_SC_PAGESIZE));
    for (const Programa::Tramo& t : ElPrograma().tramos) {
        if (!t.soloLectura || uintptr_t(desde) < t.desde || uintptr_t(hasta) > t.hasta)
            continue;
        // Within the program's read-only data, whoever else reads a page
        // handed back here just maps it again.
        const uintptr_t i = std::max(a, (t.desde + pagina - 1) & ~(pagina - 1));
        const uintptr_t f = std::min(b, t.hasta & ~(pagina - 1));
        if (f > i)
            madvise(reinterpret_cast<void*>(i), f - i, MADV_DONTNEED);
        return;
    }
#endif
    DevolverPaginas(desde, hasta - desde, desde, hasta);
}

void CopiarDeRecurso(const uchar* datos, qsizetype bytes, uchar* destino, const uchar* inicio, const uchar* fin) {
    if (LeerDelPrograma(datos, bytes, destino))
        return;
    std::memcpy(destino, datos, size_t(bytes));
    DevolverPaginas(inicio, fin - inicio, inicio, fin);
}

}  // namespace mirlavoz::recursos
