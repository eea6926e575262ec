// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window says to a screen reader, one announcement at a time. After
// a box over the window the window gets the keyboard back, and a screen reader
// speaks the window and the focused slot over anything said before them: the
// announcement waits for them.

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

namespace mirlavoz {

class Portavoz : public QObject {
public:
    // Says through `aviso` (accesibilidad.h, CrearAviso) what concerns `ventana`.
    Portavoz(QWidget& ventana, QWidget* aviso);

    void Decir(const QString& texto);
    // From the window's event filter: a box over it has just closed; it is
    // the active window again.
    void CajaCerrada() { mTrasCaja = true; }
    void VentanaActiva();

private:
    void DecirTrasFoco();
    void DecirPendiente();

    QWidget& mVentana;
    QWidget* mAviso;
    QString mPendiente;  // said once the window is active again
    QTimer mReloj;
    bool mTrasCaja = false;
};

}  // namespace mirlavoz
