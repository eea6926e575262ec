// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace mirlavoz {

class frmMain;

// Lets the page find the window's controls, for the page's own tests
// (tests/web): when the page asks for it (Module.mirlavozPruebas), the
// program keeps window.mirlavozVista up to date, with each control's box in
// page pixels (cajas) and what the window shows (estado).
void PublicarVista(frmMain& ventana);

}  // namespace mirlavoz
