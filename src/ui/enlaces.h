// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Web and mail links opened with xdg-open, watching how it ends: Qt's own
// opener reports success as soon as xdg-open starts, even when xdg-open then
// finds no browser or mail program.

#include <QObject>
#include <QUrl>

namespace mirlavoz {

// http, https and mailto: the only links the game opens.
bool EsquemaDeEnlace(const QString& esquema);

class AbridorEnlaces : public QObject {
    Q_OBJECT
public:
    explicit AbridorEnlaces(QObject* padre);
    ~AbridorEnlaces() override;
    // Takes the web and mail schemes over from Qt's opener when xdg-open is
    // there to open them.
    void Registrar();

public slots:
    // Never waits: the outcome comes later as terminado().
    void abrir(const QUrl& url);

signals:
    void terminado(const QUrl& url, bool abierto);

private:
    // Takes the web and mail schemes over from Qt's opener.
    void TomarEsquemas();
    bool mRegistrado = false;
};

}  // namespace mirlavoz
