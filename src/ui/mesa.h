// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Between the window and the rules: a drop or a removal asked of the game,
// saved, told and greeted with its jingle; the dubber turned to; the clip
// asked for. The window draws what it reports.

#include <QObject>
#include <QString>

#include "juego.h"
#include "jugadas.h"

namespace mirlavoz {

class PartidaGuardada;
class Sonido;

// "Completado: 45%", as the window's header shows it.
QString TextoPorcentaje(const Juego& juego);
// The dubber on show: "2 de 40: name, 3 casillas, 1 llena". With `todo`,
// also whether it is complete and the percentage.
QString TextoDoblador(const Juego& juego, bool todo);

class Mesa : public QObject {
    Q_OBJECT
public:
    Mesa(Sonido& sonido, PartidaGuardada& partida, Preguntas& preguntas);

    Juego& juego() { return mJuego; }
    const Juego& juego() const { return mJuego; }

    // Fresh slot lists, then the restore; true when a saved game was restored.
    bool NuevaPartida();
    // After its question; false when the player kept the game.
    bool Reiniciar();
    // Dubber d on show; with sound, the jingle its state greets.
    void Mostrar(int d, bool sonido);
    void Escuchar();  // the clip of the dubber on show, or a stop
    void Callar();
    // A drop of displayed number k on slot i; false when nothing changed.
    bool Soltar(int i, int k);
    // A removal from slot i, after its question; false when nothing changed.
    bool Quitar(int i);
    // Waits for the last save and tells a failure now. False when it failed.
    bool EsperarGuardado();

signals:
    void colocado();  // a drop went in; nothing is redrawn yet
    void pintar(int d);  // the panel and the percentage as the game stands
    void refrescar();  // the grid, after a move
    void decir(const QString& texto);

private:
    void Sonar(Sintonia sintonia);
    // A move's result, and the percentage when it changed.
    void AnunciarPorcentaje(QString texto, int antes);

    Sonido& mSonido;
    PartidaGuardada& mPartida;
    Preguntas& mPreguntas;
    Juego mJuego;
};

}  // namespace mirlavoz
