// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The dubber panel: the coloured panel with the dubber's number and name, one
// answer slot per character it voices, "Escuchar ..." and the previous/next
// buttons. It shows the game; the game says who is placed and what is done.

#include <QWidget>

#include <array>

#include "catalogo.h"

class QPushButton;

namespace mirlavoz {

class CasillaRespuesta;
class EtiquetaFija;
class FilaCasillas;
class Juego;
class Rectangulo;

class PanelDoblador : public QWidget {
    Q_OBJECT
public:
    // Placed at `marco`, in its parent's pixels.
    PanelDoblador(const Juego& juego, const QRect& marco, QWidget* padre);

    // Slot 0 shows the first photo until the first dubber is drawn.
    void MostrarPrimeraFoto();
    // The panel as the game stands, for dubber d.
    void PintarPanel(int d);

    FilaCasillas* fila() const { return mFila; }  // the slots as one keyboard stop
    QPushButton* cmdSonido() const { return mSonido; }
    QPushButton* cmdMover(int i) const { return mMover[size_t(i)]; }

signals:
    void soltado(int casilla, int personaje);
    void dobleClic(int casilla);
    void escuchar();
    void pasar(int direccion);  // to the previous (-1) or next (+1) dubber

private:
    void CrearCasillas(const QRect& marco);
    void CrearBotones(const QRect& marco);
    void Nombrar(const QString& nombre, bool completo, int d);
    void PintarCasillas(int d);

    const Juego& mJuego;
    Rectangulo* mFondo;
    EtiquetaFija* mNombre;
    FilaCasillas* mFila = nullptr;
    std::array<CasillaRespuesta*, kMaxRespuestas> mCasillas{};
    QPushButton* mSonido = nullptr;
    std::array<QPushButton*, 2> mMover{};
    // What each slot shows now (displayed number, 0 empty), so that a move
    // repaints little more than its own slot.
    std::array<int, kMaxRespuestas> mEnCasilla{-1, -1, -1, -1, -1};
    qreal mDprCasillas = 0;
};

}  // namespace mirlavoz
