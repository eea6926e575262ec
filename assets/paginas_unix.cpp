#include "paginas.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace mirlavoz::recursos {

void SoltarPaginas(const uchar* datos, qsizetype bytes, const uchar* inicio, const uchar* fin) {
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

}  // namespace mirlavoz::recursos
