// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One game per data folder. A second start does not open a second window
// over the same saved game: it brings the running game's window forward and
// ends, having written nothing.

#include <QObject>

#include "guardia.h"

class QWidget;

namespace mirlavoz {

class Preguntas;

inline constexpr char kMensajeSinRespuesta[] =
    "El juego ya está abierto, pero no se ha podido traer su ventana al frente.";
// Later starts cannot reach this game; %1 is the path in the way.
inline constexpr char kMensajeSinLlamada[] =
    "Si vuelves a abrir el juego mientras está abierto, no podrá traer esta ventana al frente: en «%1» hay "
    "algo que no es del juego y que el juego no puede quitar.";
// The call point cannot be made for another reason; %1 is the data folder.
inline constexpr char kMensajeSoloLectura[] =
    "La carpeta de la partida («%1») está en un disco de solo lectura: puedes jugar, pero la partida no se "
    "podrá guardar.";
inline constexpr char kMensajeDiscoLleno[] =
    "El disco de la carpeta de la partida («%1») está lleno: puedes jugar, pero puede que la partida no se "
    "guarde hasta que hagas sitio.";
inline constexpr char kMensajeRutaLarga[] =
    "Si vuelves a abrir el juego mientras está abierto, no podrá traer esta ventana al frente: la ruta de "
    "la carpeta de la partida («%1») es demasiado larga.";
inline constexpr char kMensajeLlamadaFallida[] =
    "Si vuelves a abrir el juego mientras está abierto, no podrá traer esta ventana al frente: no se ha "
    "podido preparar la conexión en la carpeta de la partida («%1»).";
// The folder's lock is held by a program of another user, %1.
inline constexpr char kMensajeCerrojoAjeno[] =
    "Un programa de otro usuario de este equipo, «%1», tiene cogida la carpeta de tu partida. Puedes jugar, "
    "pero ni se abrirá tu partida ni se guardará esta. Para recuperarla, pide a «%1» que cierre sus "
    "programas, o reinicia el equipo, y vuelve a abrir el juego.";
// The same, when nobody can tell whose program it is.
inline constexpr char kMensajeCerrojoDesconocido[] =
    "Otro programa, que no es este juego, tiene cogida la carpeta de tu partida. Puedes jugar, pero ni se "
    "abrirá tu partida ni se guardará esta. Para recuperarla, cierra ese programa, o reinicia el equipo, y "
    "vuelve a abrir el juego.";

class PartidaUnica : public QObject {
    Q_OBJECT
public:
    explicit PartidaUnica(Preguntas& preguntas, QObject* padre = nullptr);

    // True when this is the only game: it holds the lock and listens for
    // later starts. Otherwise it has asked the running game to come forward
    // (or told the player it could not) and the program should end with
    // Salida().
    bool Empezar();
    int Salida() const { return mSalida; }
    // From now on a later start brings ventana forward.
    void Atender(QWidget& ventana);

signals:
    void alFrente();

private:
    Preguntas& mPreguntas;
    Guardia mGuardia;
    int mSalida = 0;
};

}  // namespace mirlavoz
