// Starts as the game does, one game per data folder, and then takes orders on
// stdin, one a line: "jugar <state>" saves that state, "fin" ends. Prints
// "primera" or "otra <exit code>", "al frente" each time a later start asks
// for the window, "guardado <0|1>" after each save, and the messages the
// player would have seen as "aviso <text>". With --solo-cerrojo it holds the
// folder's lock without answering anyone, as a hung game would.

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <string>

#include <unistd.h>

#include "estado.h"
#include "guardia.h"
#include "juego.h"
#include "jugadas.h"
#include "partida.h"
#include "partida_unica.h"

using namespace mirlavoz;

namespace {
void Decir(const QByteArray& linea) {
    std::printf("%s\n", linea.constData());
    std::fflush(stdout);
}

class AvisosImpresos : public Preguntas {
public:
    void informar(const std::string& t) override { Decir("aviso " + QByteArray::fromStdString(t)); }
    void advertir(const std::string& t) override { Decir("aviso " + QByteArray::fromStdString(t)); }
    bool preguntar(const std::string& t, bool) override {
        Decir("aviso " + QByteArray::fromStdString(t));
        return false;
    }
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    AvisosImpresos avisos;
    QByteArray entrada;
    QSocketNotifier lector(STDIN_FILENO, QSocketNotifier::Read);

    if (argc > 1 && QByteArray(argv[1]) == "--solo-cerrojo") {
        Guardia guardia;
        if (!guardia.Tomar())
            return 2;
        Decir("cerrojo");
        QObject::connect(&lector, &QSocketNotifier::activated, [&] {
            char b[256];
            if (::read(STDIN_FILENO, b, sizeof b) <= 0)
                app.quit();
        });
        return app.exec();
    }

    PartidaUnica unica(avisos);
    if (!unica.Empezar()) {
        Decir("otra " + QByteArray::number(unica.Salida()));
        return unica.Salida();
    }
    Decir("primera");
    QWidget ventana;
    ventana.show();
    unica.Atender(ventana);
    QObject::connect(&unica, &PartidaUnica::alFrente, [] { Decir("al frente"); });

    PartidaGuardada partida(avisos);
    Juego juego;
    partida.fbolNuevaPartida(juego);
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
                Decir("guardado " + QByteArray::number(partida.GuardarPartida(juego)));
            } else if (orden == "fin") {
                app.quit();
            }
        }
    });
    return app.exec();
}
