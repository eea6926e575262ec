#include "paginas.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace mirlavoz::recursos {

void SoltarPaginas(const uchar* datos, qsizetype bytes) {
    static const uintptr_t pagina = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t desde = (uintptr_t(datos) + pagina - 1) & ~(pagina - 1);
    const uintptr_t hasta = (uintptr_t(datos) + uintptr_t(bytes)) & ~(pagina - 1);
    // Read-only file pages: dropping them loses nothing, a later read maps
    // them again.
    if (hasta > desde)
        madvise(reinterpret_cast<void*>(desde), hasta - desde, MADV_DONTNEED);
}

}  // namespace mirlavoz::recursos
