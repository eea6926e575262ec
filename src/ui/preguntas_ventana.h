// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The game's questions as the platform's message boxes, titled "Mirlavoz".

#include <QMessageBox>

#include "jugadas.h"

class QApplication;

namespace mirlavoz {

class PreguntasVentana : public Preguntas {
public:
    explicit PreguntasVentana(QWidget* padre) : mPadre(padre) {}
    // The boxes open over padre's window from now on.
    void Sobre(QWidget* padre) { mPadre = padre; }
    void informar(const std::string& texto) override;
    void advertir(const std::string& texto) override;
    bool preguntar(const std::string& texto, bool noPorDefecto) override;

private:
    QWidget* mPadre;
};

// A message box titled "Mirlavoz"; returns the button pressed.
int MostrarMensaje(QWidget* padre, QMessageBox::Icon icono, const QString& texto, QMessageBox::StandardButtons botones,
                   QMessageBox::StandardButton porDefecto, bool seleccionable = false);

// Gives the keyboard back to padre's window after a modal window over it
// has closed.
void DevolverTeclado(QWidget* padre);

// The icon for a window opened over padre: padre's, or the game's while the
// main window has none yet (it takes it after its first frame).
QIcon IconoDe(const QWidget* padre);

// An information box with selectable text, titled "Mirlavoz", that returns
// at once: the box stays over the window until the player closes it.
void AvisarSinEsperar(QWidget* padre, const QString& texto);

// Loads Qt's own Spanish texts, built into the program (the standard buttons
// read "Sí", "No", "Aceptar"); returns whether they took.
bool InstalarTraducciones(QApplication& app);

}  // namespace mirlavoz
