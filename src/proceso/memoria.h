// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace mirlavoz {

// Hands the heap's free pages back to the system. The allocator keeps what a
// move, a box or a scroll freed for later, and a game sits idle most of the
// time; does nothing where the C library cannot do it.
void DevolverMemoriaLibre();

// Every thread allocates from the one heap: the program's few threads each
// work a moment at a time, and a heap of its own would keep what each freed.
// Call it first, before any thread starts.
void UnSoloMonton();

}  // namespace mirlavoz
