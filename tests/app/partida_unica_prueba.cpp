// SPDX-License-Identifier: GPL-3.0-or-later
// Starts as the game does, one game per data folder, and then takes orders on
// stdin, one a line: "jugar <state>" saves that state, "fin" ends. Prints
// "primera" or "otra <exit code>", "al frente" each time a later start asks
// for the window, "guardado <0|1>" after each save, and the messages the
// player would have seen as "aviso <text>". With --solo-cerrojo it holds the
// folder's lock without answering anyone, as a hung game would.

#include <QApplication>
#include <QWidget>

#include <string>

#include "guardia.h"
#include "juego.h"
#include "jugadas.h"
#include "ordenes_prueba.h"
#include "partida.h"
#include "partida_unica.h"

using namespace mirlavoz;
using test::Decir;

namespace {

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

    if (argc > 1 && QByteArray(argv[1]) == "--solo-cerrojo") {
        Guardia guardia;
        if (!guardia.Tomar())
            return 2;
        Decir("cerrojo");
        const auto lector = test::AtenderOrdenes({});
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
    const auto lector = test::AtenderOrdenes(partida, juego);
    return app.exec();
}
