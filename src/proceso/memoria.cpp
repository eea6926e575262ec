// SPDX-License-Identifier: GPL-3.0-or-later
#include "memoria.h"

#include <cstdlib>  // defines __GLIBC__ where it applies
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mirlavoz {

void UnSoloMonton() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

void DevolverMemoriaLibre() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace mirlavoz
