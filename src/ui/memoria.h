#pragma once

namespace mirlavoz {

// Hands the heap's free pages back to the system. The allocator keeps what a
// move, a box or a scroll freed for later, and a game sits idle most of the
// time; does nothing where the C library cannot do it.
void DevolverMemoriaLibre();

}  // namespace mirlavoz
