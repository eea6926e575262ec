// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuentes.h"

namespace mirlavoz {

// Windows has the game's fonts itself: a substitution would only replace
// them with fonts that are not installed there.
void SustituirFuentes() {}

}  // namespace mirlavoz
