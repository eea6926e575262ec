// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The game names Windows fonts (Arial, Verdana, MS Sans Serif). Where the
// platform lacks them, their look-alikes stand in; CMake picks the file.

namespace mirlavoz {

void SustituirFuentes();

}  // namespace mirlavoz
