// SPDX-License-Identifier: GPL-3.0-or-later
// The program: the application object, the sound service and the game window.

#include <QApplication>

#include <memory>

#include "arranque.h"
#include "bus_sesion.h"
#include "frm_main.h"
#include "memoria.h"
#include "partida.h"
#include "partida_unica.h"
#include "preguntas_ventana.h"
#include "recursos.h"
#include "reproductor.h"
#include "sonido.h"

int main(int argc, char* argv[]) {
    mirlavoz::UnSoloMonton();
    mirlavoz::PrepararBusDeSesion();  // before Qt looks for the bus
    auto app = std::make_unique<QApplication>(argc, argv);
    mirlavoz::PrepararFuentes();  // what the window's size depends on
    // A window taller or wider than the screen at the scale asked for (a
    // scale factor on a small screen) is drawn at the largest scale that
    // fits: Qt takes its scale factor only as it starts, so it starts again.
    if (const double escala = mirlavoz::EscalaQueCabe(); escala > 0) {
        app.reset();
        const QByteArray pedida = qgetenv("QT_SCALE_FACTOR");
        qputenv("QT_SCALE_FACTOR", QByteArray::number(escala, 'f', 3));
        app = std::make_unique<QApplication>(argc, argv);
        // Programs the game starts (a browser) keep the player's own scale.
        if (pedida.isNull())
            qunsetenv("QT_SCALE_FACTOR");
        else
            qputenv("QT_SCALE_FACTOR", pedida);
    }
    mirlavoz::PrepararAplicacion(*app);
    QApplication::setApplicationName(QStringLiteral("Mirlavoz Doblaje"));
    QApplication::setDesktopFileName(QStringLiteral(MIRLAVOZ_ID));
    mirlavoz::PreguntasVentana avisos(nullptr);
    mirlavoz::PartidaUnica unica(avisos);
    if (!unica.Empezar())
        return unica.Salida();

    auto reproductor = mirlavoz::CrearReproductorSdl();
    mirlavoz::Sonido sonido(*reproductor, &mirlavoz::recursos::Sonido);
    mirlavoz::PreguntasVentana preguntas(nullptr);
    mirlavoz::PartidaGuardada partida(preguntas);
    mirlavoz::frmMain ventana(sonido, partida, preguntas);
    unica.Atender(ventana);
    // The sound library and its device load after the first frame, and are
    // ready before the first press.
    QObject::connect(&ventana, &mirlavoz::frmMain::primerCuadro, &ventana, [&reproductor] { reproductor->Preparar(); });
    mirlavoz::Arrancar(ventana);
    return app->exec();
}
