// SPDX-License-Identifier: GPL-3.0-or-later
// Starts as a game does, guarded: it takes the data folder's lock, prints
// "primera" and then "llamada" for each later start's call it answers; or,
// finding the lock taken, calls the running game and prints "contestada" or
// "sin respuesta" (exit status 0 or 1). With --solo-cerrojo it holds the
// lock without answering anyone, as a hung game would ("cerrojo"). Orders on
// stdin, one a line: "jugar <state>" saves that state ("guardado <0|1>"),
// "fin" ends, and so does the end of stdin.

#include <QCoreApplication>

#include "guardia.h"
#include "juego.h"
#include "ordenes_prueba.h"
#include "partida.h"
#include "preguntas_guion.h"

using namespace mirlavoz;
using test::Decir;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool soloCerrojo = argc > 1 && QByteArray(argv[1]) == "--solo-cerrojo";
    Guardia guardia;
    if (!guardia.Tomar()) {
        const bool contestada = guardia.Llamar();
        Decir(contestada ? "contestada" : "sin respuesta");
        return contestada ? 0 : 1;
    }
    Decir(soloCerrojo ? "cerrojo" : "primera");
    if (!soloCerrojo) {
        QObject::connect(&guardia, &Guardia::llamada, [] { Decir("llamada"); });
        guardia.Escuchar();
    }

    test::PreguntasGuion preguntas;
    PartidaGuardada partida(preguntas);
    Juego juego;
    const auto lector = test::AtenderOrdenes(partida, juego);
    return app.exec();
}
