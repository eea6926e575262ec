// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Start-up, shared by the program and its start-up benchmark.

#include <QPoint>

class QApplication;
class QRect;
class QSize;
class QWidget;

namespace mirlavoz {

class frmMain;

// Font look-alikes and the window's font.
void PrepararFuentes();
// Those, Qt's Spanish texts and the built-in resources.
void PrepararAplicacion(QApplication& app);
// The first game, the window centred on the screen, and the instructions
// over it when no saved game was restored.
void Arrancar(frmMain& ventana);

// The global scale factor at which a window of `ventana` logical pixels
// (frame left out) and its frame fit `zona` (a screen's available area in
// logical pixels at global factor `global`), when that is below `global`;
// 0 when it fits as it is. The frame is allowed for as the desktop draws it,
// in its own pixels, which a global factor does not scale. Never below one
// screen pixel per logical pixel (`dpr`, the screen's pixel ratio at
// `global`): Qt paints no smaller, and the window would come out garbled.
double EscalaQueCabe(const QSize& ventana, const QRect& zona, double global, double dpr);
// The global factor for this start, or 0 when the window fits the primary
// screen at the one Qt was started with.
double EscalaQueCabe();

// Where a window whose frame measures `marco` goes in `zona` (a screen's
// available area): centred; along a side it cannot fit, against the zone's
// top or left edge, so its title and menu bar stay on screen.
QPoint PosicionInicial(const QSize& marco, const QRect& zona);
// Places the window with PosicionInicial now, and once more when the window
// manager has framed it (the frame's size is unknown until then).
void ColocarEnPantalla(QWidget& ventana);

}  // namespace mirlavoz
