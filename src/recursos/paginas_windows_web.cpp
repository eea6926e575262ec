// SPDX-License-Identifier: GPL-3.0-or-later
#include "paginas.h"

#include <cstring>

namespace mirlavoz::recursos {

// The system pages resources in and out by itself.
void DevolverPaginas(const uchar*, qsizetype, const uchar*, const uchar*) {}
void DevolverAlrededor(const uchar*, const uchar*) {}

void CopiarDeRecurso(const uchar* datos, qsizetype bytes, uchar* destino, const uchar*, const uchar*) {
    std::memcpy(destino, datos, size_t(bytes));
}

}  // namespace mirlavoz::recursos
