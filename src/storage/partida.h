// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The saved game: 80 CRLF lines, for each dubber its slot list and its flag.
// Written after every move, restored at start-up, thrown away by a restart.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class QObject;

namespace mirlavoz {

class CarpetaTrabajo;
class Juego;
class Preguntas;

inline constexpr char kMensajePartidaDanada[] = "Se ha producido algún problema con la partida guardada.";
inline constexpr char kMensajeNoGuardada[] = "No se ha podido guardar la partida.";
inline constexpr char kPreguntaReiniciar[] = "¿Estás seguro de que quieres reiniciar la partida?";

// A thing at the saved game's name that the game did not write and cannot
// remove; %1 is its path.
inline constexpr char kMensajePartidaOcupada[] =
    "No se puede guardar la partida: en «%1» hay algo que no es del juego y que el juego no puede quitar. "
    "Puedes seguir jugando, pero no se guardará nada hasta que lo quites.";

inline constexpr char kArchivoPartida[] = "Mirlavoz_Doblaje_1.ini";
// Where a damaged saved game is set aside; a newer one replaces it. When
// something that cannot be removed stands there, the next free of
// kArchivoDanado.1, .2...
inline constexpr char kArchivoDanado[] = "Mirlavoz_Doblaje_1.ini.dañada";
// At the first release's place, a copy of the saved game that differs from
// the data folder's: set aside, never brought back.
inline constexpr char kArchivoAntiguo[] = "Mirlavoz_Doblaje_1.ini.antigua";

// Path of the saved game in the data folder (made when missing); empty when
// there is no folder.
QString RutaPartida();

// The file's bytes for the current state.
QByteArray BytesPartida(const Juego& juego);
// Reads the file's bytes into the game. Succeeds only when the first 80 lines
// are there, every slot list has its dubber's shape (exactly its number of
// entries, each 000..102) and no character stands in two slots; otherwise the
// game is left untouched. The completion flags are worked out afresh from
// the slot lists: a stored flag is never believed.
bool LeerPartida(const QByteArray& datos, Juego& juego);

class PartidaGuardada {
public:
    explicit PartidaGuardada(Preguntas& preguntas);
    // Finishes the save under way and the one waiting; tells nothing more.
    ~PartidaGuardada();
    PartidaGuardada(const PartidaGuardada&) = delete;
    PartidaGuardada& operator=(const PartidaGuardada&) = delete;

    // Writes the file atomically. A failure is told once, and again only
    // after a save has succeeded in between. Returns whether it was written.
    bool GuardarPartida(const Juego& juego);
    // The same save on a writer thread, so the window can repaint while the
    // disk syncs. Saves are written in order; a newer one replaces an older
    // one not yet begun. A failure is told on this thread, once its event
    // loop runs, under the same rule.
    void GuardarSinEsperar(const Juego& juego);
    // Waits until every save handed over is written or has failed, and tells
    // a failure now. False when the last one failed.
    bool EsperarGuardado();
    // True when a saved game was restored. A saved game at the first
    // release's place moves here first when there is none here; a move cut
    // short ends at the next start: a copy left there with the same bytes
    // goes, one with other bytes is set aside as kArchivoAntiguo. A damaged
    // file is reported, set aside as kArchivoDanado, and the game keeps
    // fresh slot lists; when it cannot be set aside, the game does not save
    // over it. Something foreign at the name that cannot be removed is told
    // with its path, and the game plays on without saving.
    bool fbolCargarPartida(Juego& juego);
    // Fresh slot lists, then the restore; true when a game was restored.
    bool fbolNuevaPartida(Juego& juego);
    // Asks (No by default); on Yes deletes the file (and any left at the
    // first release's place) and starts afresh.
    bool Reiniciar(Juego& juego);

private:
    bool Grabar(const QByteArray& datos);
    // Ends a move from the first release's place, given the bytes here.
    void AcabarMudanza(CarpetaTrabajo& antigua, const QByteArray& aqui);
    void Escritor();
    // Takes the writer's outcomes and applies them.
    void TratarResultados();
    // Applies outcomes in order, with the once-only rule: a failure is told
    // unless one was told since the last success.
    void Avisar(const std::vector<bool>& resultados);

    Preguntas& mPreguntas;
    // Used by the writer only while a save is handed over; this thread
    // waits for it before any other use.
    std::unique_ptr<CarpetaTrabajo> mCarpeta;
    bool mFalloAvisado = false;
    bool mUltimaBien = true;
    // A damaged file that could not be set aside: no save may write over it.
    std::atomic<bool> mSinGuardar = false;

    std::mutex mMutex;
    std::condition_variable mCambio;
    std::optional<QByteArray> mPendiente;
    bool mEscribiendo = false;
    bool mFin = false;
    std::vector<bool> mResultados;
    std::unique_ptr<QObject> mContexto;  // lives on this thread, for the reports
    std::thread mHilo;                   // started by the first save handed over
};

}  // namespace mirlavoz
