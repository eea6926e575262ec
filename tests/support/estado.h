// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small notation for game states in test tables: "7=000.057.000 12=003.000"
// sets the slot lists of dubbers 7 and 12; the others stay as they were.

#include <QString>
#include <QRegularExpression>
#include <QStringList>

#include "juego.h"

namespace mirlavoz::test {

// Dubber d complete, every character in its slot, as play leaves it.
inline void Completar(Juego& juego, int d) {
    juego.PonerAsignados(d, juego.Solucion(d));
    juego.ComprobarCompletado(d);
}

inline void PonerEstado(Juego& juego, const QString& estado) {
    for (const QString& parte : estado.split(' ', Qt::SkipEmptyParts)) {
        const QStringList dl = parte.split('=');
        juego.PonerAsignados(dl[0].toInt(), dl[1].toStdString());
    }
}

// The slot lists that are not fresh, in the same notation.
inline QString Estado(const Juego& juego) {
    QStringList partes;
    for (int d = 1; d <= kNumDobladores; ++d) {
        const QString lista = QString::fromStdString(juego.Asignados(d));
        if (lista.contains(QRegularExpression("[1-9]")))
            partes << QString::number(d) + '=' + lista;
    }
    return partes.join(' ');
}

}  // namespace mirlavoz::test
