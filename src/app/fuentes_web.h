#pragma once

namespace mirlavoz {

// Registers the built-in look-alike fonts, before SustituirFuentes() names them.
void CargarFuentesWeb();

}  // namespace mirlavoz
