// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Things a hostile or careless neighbour can leave at one of the game's file
// names, for the tests that check the game never uses them.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace mirlavoz::test {

inline bool Socket(const QByteArray& ruta) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un dir {};
    dir.sun_family = AF_UNIX;
    qstrncpy(dir.sun_path, ruta.constData(), sizeof dir.sun_path);
    const bool ok = s >= 0 && ::bind(s, reinterpret_cast<const sockaddr*>(&dir), sizeof dir) == 0;
    if (s >= 0)
        ::close(s);
    return ok;
}

// The forms Plantar makes: a link to the victim, a link to nowhere, a FIFO, a socket.
inline bool EsEspecial(const QString& forma) {
    return forma == "enlace" || forma == "roto" || forma == "fifo" || forma == "socket";
}

// Puts one of the special forms at ruta; roto is where the dangling link points.
inline bool Plantar(const QString& forma, const QByteArray& ruta, const QByteArray& victima, const QByteArray& roto) {
    if (forma == "enlace")
        return ::symlink(victima.constData(), ruta.constData()) == 0;
    if (forma == "roto")
        return ::symlink(roto.constData(), ruta.constData()) == 0;
    if (forma == "fifo")
        return ::mkfifo(ruta.constData(), 0600) == 0;
    return forma == "socket" && Socket(ruta);
}

}  // namespace mirlavoz::test
