// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzzer's seed files into the folder given: good games, short,
// long, LF-only and mis-shaped ones, made from the catalogue so that they
// keep its shapes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <cstdio>

#include "juego.h"
#include "partida.h"

namespace {
using namespace mirlavoz;

// Lines count from 1 and linea must exist. Splitting at LF leaves each CR on its line, so the new
// text brings its own to keep the CRLF ending.
QByteArray ConLinea(const QByteArray& datos, int linea, const QByteArray& texto) {
    QList<QByteArray> lineas = datos.split('\n');
    lineas[linea - 1] = texto + '\r';
    return lineas.join('\n');
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s CARPETA\n", argv[0]);
        return 2;
    }
    const QString carpeta = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(carpeta))
        return 1;

    Juego juego;
    const QByteArray nuevo = BytesPartida(juego);
    juego.Colocar(2, 1, 57);
    juego.Colocar(5, 4, 102);
    juego.PonerAsignados(4, juego.Solucion(4));
    juego.ComprobarCompletado(4);
    const QByteArray jugado = BytesPartida(juego);
    Juego resuelto;
    for (int d = 1; d <= kNumDobladores; ++d) {
        resuelto.PonerAsignados(d, resuelto.Solucion(d));
        resuelto.ComprobarCompletado(d);
    }
    QByteArray largo = jugado;
    for (int i = 0; i < 200; ++i)
        largo += "000.000.000\r\nS\r\n";

    const QList<std::pair<const char*, QByteArray>> semillas = {
        {"nuevo", nuevo},
        {"jugado", jugado},
        {"resuelto", BytesPartida(resuelto)},
        {"sin-crlf-final", BytesPartida(resuelto).chopped(2)},
        {"corto-79", jugado.chopped(2)},
        {"largo", largo},
        {"solo-lf", QByteArray(jugado).replace("\r\n", "\n")},
        {"solo-cr", QByteArray(jugado).replace("\r\n", "\r")},
        {"vacio", QByteArray()},
        {"entrada-de-menos", ConLinea(jugado, 3, "000.057")},
        {"cuatro-cifras", ConLinea(jugado, 3, "000.0057.00")},
        {"mayor-que-102", ConLinea(jugado, 3, "000.103.000")},
        {"bandera-rara", ConLinea(jugado, 8, "s")},
        {"nul", ConLinea(jugado, 3, QByteArray("000.\0" "57.000", 11))},
        {"duplicado", ConLinea(jugado, 1, "057.057.000.000")},
        {"duplicado-en-dos-dobladores", ConLinea(jugado, 1, "000.000.057.000")},
        {"bandera-sin-solucion", ConLinea(jugado, 4, "S")},
        {"resuelto-sin-banderas", QByteArray(BytesPartida(resuelto)).replace("\r\nS\r\n", "\r\n\r\n")},
    };
    for (const auto& [nombre, datos] : semillas) {
        QFile f(carpeta + '/' + nombre);
        // A short write counts as a failure too; seeds already written stay in the folder.
        if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size())
            return 1;
    }
    std::printf("%lld semillas en %s\n", static_cast<long long>(semillas.size()), argv[1]);
    return 0;
}
