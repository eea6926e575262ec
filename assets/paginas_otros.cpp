#include "paginas.h"

namespace mirlavoz::recursos {

// The system pages resources in and out by itself.
void SoltarPaginas(const uchar*, qsizetype, const uchar*, const uchar*) {}

}  // namespace mirlavoz::recursos
