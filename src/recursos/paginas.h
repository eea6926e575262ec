// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The built-in resources are mapped from the program file. Pages of them that
// have been copied out can be handed back: they count no longer towards the
// program's memory, and reading them again brings them back from the file.

#include <QtGlobal>

namespace mirlavoz::recursos {
// Hands back every page that holds part of [datos, datos + bytes) and lies
// wholly inside the read-only resource [inicio, fin).
void DevolverPaginas(const uchar* datos, qsizetype bytes, const uchar* inicio, const uchar* fin);
// After a lookup that read through the mapping: hands back every page of the
// program's read-only data near [desde, hasta), not only the resource's own,
// since one touch can bring in a run of the file around it.
void DevolverAlrededor(const uchar* desde, const uchar* hasta);
// Copies [datos, datos + bytes) of the resource [inicio, fin) to destino.
// Where it can, it reads them from the program file, so that no page of the
// mapping comes in (the system maps a large run of the file at once, for
// a moment, even when the pages are handed back straight after); otherwise
// it copies from memory and hands the resource's pages back.
void CopiarDeRecurso(const uchar* datos, qsizetype bytes, uchar* destino, const uchar* inicio, const uchar* fin);
}
