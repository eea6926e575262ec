// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One game per data folder: the lock that keeps a second game off the saved
// game, and the call through which a later start asks the running game to
// come forward. Both live in the data folder, so they guard what they share.

#include <QObject>
#include <QString>

#include <memory>

namespace mirlavoz {

class Guardia : public QObject {
    Q_OBJECT
public:
    // Why the call point cannot be made where it belongs.
    enum class Estorbo {
        Ocupada,      // something that is not the game's, which it cannot remove
        SoloLectura,  // the folder's file system takes no writes
        Llena,        // no room left on it
        Larga,        // its path is too long for a socket's address
        Otro,
    };
    Q_ENUM(Estorbo)

    explicit Guardia(QObject* padre = nullptr);
    ~Guardia() override;

    // True when this is the only game: it holds the folder's lock until this
    // object goes (a game that ends, crashed or not, releases it). True too
    // without a safe folder: there is no saved game to share; and when the
    // lock is held by another user's program (Ajeno()): the game plays, but
    // nothing of the folder is read or written (SinCarpeta()). A start that finds the lock
    // taken, or another live game of this user over the same saved game
    // even with its folder gone, has written nothing but perhaps the folder.
    bool Tomar();
    // After Tomar(): from now on each later start's call is answered, and
    // llamada() emitted, however many come at once.
    void Escuchar();
    // After Tomar() failed: calls the running game. True when it answered;
    // false when it did not in time (hung, stopped) or could not be called.
    bool Llamar();
    // After Tomar(): true when another user's program holds the lock, named
    // by Ajeno() (empty when nobody can tell whose it is).
    bool SinCarpeta() const { return mSinCarpeta; }
    const QString& Ajeno() const { return mAjeno; }

signals:
    void llamada();
    // The call point through which later starts reach this game cannot be
    // made at ruta, for motivo; alcanzable when they reach the game all the
    // same, another way. Emitted once for each motivo.
    void sinLlamada(mirlavoz::Guardia::Estorbo motivo, const QString& ruta, bool alcanzable);

private:
    struct Privado;
    std::unique_ptr<Privado> d;
    bool mSinCarpeta = false;
    QString mAjeno;
};

}  // namespace mirlavoz
