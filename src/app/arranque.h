#pragma once

// Start-up, shared by the program and its start-up benchmark.

#include <QPoint>

class QApplication;
class QRect;
class QSize;
class QWidget;

namespace mirlavoz {

class frmMain;

// Font look-alikes, Qt's Spanish texts and the built-in resources.
void PrepararAplicacion(QApplication& app);
// The first game, the window centred on the screen, and the instructions
// over it when no saved game was restored.
void Arrancar(frmMain& ventana);

// Where a window whose frame measures `marco` goes in `zona` (a screen's
// available area): centred; along a side it cannot fit, against the zone's
// top or left edge, so its title and menu bar stay on screen.
QPoint PosicionInicial(const QSize& marco, const QRect& zona);
// Places the window with PosicionInicial now, and once more when the window
// manager has framed it (the frame's size is unknown until then).
void ColocarEnPantalla(QWidget& ventana);

}  // namespace mirlavoz
