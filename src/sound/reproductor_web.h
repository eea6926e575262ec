// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sound in a browser: Web Audio, on the page's one thread.

#include <memory>

#include "reproductor.h"

namespace mirlavoz {

// Decodes the clip with the page's AudioContext and plays it. The browser lets
// sound start only after a press of the player's: the page wakes the context
// at the first one, and "Escuchar" is such a press. While the clip is being
// decoded it counts as playing, so a second press stops it before it sounds.
std::unique_ptr<Reproductor> CrearReproductorWeb();

}  // namespace mirlavoz
