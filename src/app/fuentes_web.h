// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace mirlavoz {

// Registers the built-in look-alike fonts, before SustituirFuentes() names them.
void CargarFuentesWeb();

}  // namespace mirlavoz
