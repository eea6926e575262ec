// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The stand-in programs' side of a test that drives them: lines printed for
// the test to wait on, and orders read from stdin, one a line. "jugar <state>"
// hands the state to `jugar` (by default: saves it, "guardado <0|1>"); "fin",
// or the end of stdin, quits.

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <functional>
#include <memory>

#include <unistd.h>

#include "estado.h"
#include "juego.h"
#include "partida.h"

namespace mirlavoz::test {

inline void Decir(const QByteArray& linea) {
    std::printf("%s\n", linea.constData());
    std::fflush(stdout);
}

// Keep the returned notifier for as long as orders are read.
inline std::unique_ptr<QSocketNotifier> AtenderOrdenes(std::function<void(const QString& estado)> jugar) {
    auto lector = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(lector.get(), &QSocketNotifier::activated, [jugar = std::move(jugar), entrada = QByteArray()]() mutable {
        char b[256];
        const ssize_t n = ::read(STDIN_FILENO, b, sizeof b);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        entrada.append(b, n);
        for (qsizetype fin; (fin = entrada.indexOf('\n')) >= 0;) {
            const QByteArray orden = entrada.left(fin);
            entrada.remove(0, fin + 1);
            if (orden.startsWith("jugar ") && jugar)
                jugar(QString::fromLatin1(orden.mid(6)));
            else if (orden == "fin")
                QCoreApplication::quit();
        }
    });
    return lector;
}

// Each state played is saved, and the outcome said.
inline std::unique_ptr<QSocketNotifier> AtenderOrdenes(PartidaGuardada& partida, Juego& juego) {
    return AtenderOrdenes([&partida, &juego](const QString& estado) {
        PonerEstado(juego, estado);
        Decir("guardado " + QByteArray::number(partida.GuardarPartida(juego)));
    });
}

}  // namespace mirlavoz::test
