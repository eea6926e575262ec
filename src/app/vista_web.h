#pragma once

namespace mirlavoz {

class frmMain;

// Lets the page find the window's controls, for the page's own tests
// (tests/web): Module.mirlavozDonde(clave) gives a control's box in page
// pixels, Module.mirlavozEstado() what the window shows.
void PublicarVista(frmMain& ventana);

}  // namespace mirlavoz
