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
    explicit Guardia(QObject* padre = nullptr);
    ~Guardia() override;

    // True when this is the only game: it holds the folder's lock until this
    // object goes (a game that ends, crashed or not, releases it). True too
    // without a safe folder: there is no saved game to share. A start that
    // finds the lock taken has written nothing.
    bool Tomar();
    // After Tomar(): from now on each later start's call is answered, and
    // llamada() emitted, however many come at once.
    void Escuchar();
    // After Tomar() failed: calls the running game. True when it answered;
    // false when it did not in time (hung, stopped) or could not be called.
    bool Llamar();

signals:
    void llamada();
    // Something that is not the game's stands where later starts call the
    // running game, at ruta, and cannot be removed: they cannot reach it.
    // Emitted once.
    void sinLlamada(const QString& ruta);

private:
    struct Privado;
    std::unique_ptr<Privado> d;
};

}  // namespace mirlavoz
