#pragma once

// Start-up, shared by the program and its start-up benchmark.

class QApplication;

namespace mirlavoz {

class frmMain;

// Font look-alikes, Qt's Spanish texts and the built-in resources.
void PrepararAplicacion(QApplication& app);
// The first game, the window centred on the screen, and the instructions
// over it when no saved game was restored.
void Arrancar(frmMain& ventana);

}  // namespace mirlavoz
