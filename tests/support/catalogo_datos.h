// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The catalogue as its data file writes it (src/game/catalogo.txt, built
// into the test as :/catalogo.txt), read apart from the generated code, so
// a test can hold the built catalogue to the data.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace mirlavoz::test {

struct CatalogoDatos {
    struct Doblador {
        QString nombre;
        QStringList personajes;
    };
    QList<Doblador> dobladores;
    QList<int> orden;  // photo number of each displayed number

    // Slot counts per dubber, in dubber order.
    QList<int> Huecos() const {
        QList<int> n;
        for (const auto& d : dobladores) n.append(int(d.personajes.size()));
        return n;
    }
};

// Empty where the file cannot be read or a row is not understood.
inline CatalogoDatos LeerCatalogo(const QString& ruta = QStringLiteral(":/catalogo.txt")) {
    CatalogoDatos c;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (QString linea : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        linea.remove(QLatin1Char('\r'));
        if (linea.isEmpty() || linea.startsWith(QLatin1Char('#'))) continue;
        const QString clase = linea.section(QLatin1Char('|'), 0, 0), valor = linea.section(QLatin1Char('|'), 1);
        if (clase == QLatin1String("doblador")) {
            c.dobladores.append({valor, {}});
        } else if (clase == QLatin1String("personaje") && !c.dobladores.isEmpty()) {
            c.dobladores.last().personajes.append(valor);
        } else if (clase == QLatin1String("orden")) {
            for (const QString& n : valor.split(QLatin1Char('.'))) c.orden.append(n.toInt());
        } else {
            return {};
        }
    }
    return c;
}

}  // namespace mirlavoz::test
