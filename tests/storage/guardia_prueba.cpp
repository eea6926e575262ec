// Starts as a game does, guarded: it takes the data folder's lock, prints
// "primera" and then "llamada" for each later start's call it answers; or,
// finding the lock taken, calls the running game and prints "contestada" or
// "sin respuesta" (exit status 0 or 1). With --solo-cerrojo it holds the
// lock without answering anyone, as a hung game would ("cerrojo"). Orders on
// stdin, one a line: "jugar <state>" saves that state ("guardado <0|1>"),
// "fin" ends, and so does the end of stdin.

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>

#include <unistd.h>

#include "estado.h"
#include "guardia.h"
#include "juego.h"
#include "partida.h"
#include "preguntas_guion.h"

using namespace mirlavoz;

namespace {
void Decir(const char* linea) {
    std::printf("%s\n", linea);
    std::fflush(stdout);
}
}  // namespace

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
    QByteArray entrada;
    QSocketNotifier lector(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&lector, &QSocketNotifier::activated, [&] {
        char b[256];
        const ssize_t n = ::read(STDIN_FILENO, b, sizeof b);
        if (n <= 0) {
            app.quit();
            return;
        }
        entrada.append(b, n);
        for (qsizetype fin; (fin = entrada.indexOf('\n')) >= 0;) {
            const QByteArray orden = entrada.left(fin);
            entrada.remove(0, fin + 1);
            if (orden.startsWith("jugar ")) {
                test::PonerEstado(juego, QString::fromLatin1(orden.mid(6)));
                Decir(partida.GuardarPartida(juego) ? "guardado 1" : "guardado 0");
            } else if (orden == "fin") {
                app.quit();
            }
        }
    });
    return app.exec();
}
