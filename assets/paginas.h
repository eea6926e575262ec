#pragma once

// The built-in resources are mapped from the program file. Pages of them that
// have been copied out can be handed back: they count no longer towards the
// program's memory, and reading them again brings them back from the file.

#include <QtGlobal>

namespace mirlavoz::recursos {
// Hands back the whole pages inside [datos, datos + bytes).
void SoltarPaginas(const uchar* datos, qsizetype bytes);
}
