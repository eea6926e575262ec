#pragma once

// The saved game: 80 CRLF lines, for each dubber its slot list and its flag.
// Written after every move, restored at start-up, thrown away by a restart.

#include <QByteArray>
#include <QString>

namespace mirlavoz {

class Juego;
class Preguntas;

inline constexpr char kMensajePartidaDanada[] = "Se ha producido algún problema con la partida guardada.";
inline constexpr char kMensajeNoGuardada[] = "No se ha podido guardar la partida.";
inline constexpr char kPreguntaReiniciar[] = "¿Estás seguro de que quieres reiniciar la partida?";

// Path of the saved game in the work folder; empty when there is no folder.
QString fstrArchivoPartida();

// The file's bytes for the current state.
QByteArray fbytPartida(const Juego& juego);
// Reads the file's bytes into the game. Succeeds only when the first 80 lines
// are there and every slot list has its dubber's shape (exactly its number of
// entries, each 000..102); otherwise the game is left untouched.
bool fbolLeerPartida(const QByteArray& datos, Juego& juego);

class PartidaGuardada {
public:
    explicit PartidaGuardada(Preguntas& preguntas) : mPreguntas(preguntas) {}

    // Writes the file atomically. A failure is told once, and again only
    // after a save has succeeded in between. Returns whether it was written.
    bool GuardarPartida(const Juego& juego);
    // True when a saved game was restored. A damaged file is reported,
    // deleted, and the game keeps fresh slot lists.
    bool fbolCargarPartida(Juego& juego);
    // Fresh slot lists, then the restore; true when a game was restored.
    bool fbolNuevaPartida(Juego& juego);
    // Asks (No by default); on Yes deletes the file and starts afresh.
    bool Reiniciar(Juego& juego);

private:
    Preguntas& mPreguntas;
    bool mbolFalloAvisado = false;
};

}  // namespace mirlavoz
