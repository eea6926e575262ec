// The program: the application object, the sound service and the game window.

#include <QApplication>

#include "arranque.h"
#include "bus_sesion.h"
#include "frm_main.h"
#include "memoria.h"
#include "partida_unica.h"
#include "preguntas_ventana.h"
#include "recursos.h"
#include "reproductor.h"
#include "sonido.h"

int main(int argc, char* argv[]) {
    mirlavoz::UnSoloMonton();
    mirlavoz::PrepararBusDeSesion();  // before Qt looks for the bus
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirlavoz Doblaje"));
    QApplication::setDesktopFileName(QStringLiteral(MIRLAVOZ_ID));
    mirlavoz::PrepararAplicacion(app);
    mirlavoz::PreguntasVentana avisos(nullptr);
    mirlavoz::PartidaUnica unica(avisos);
    if (!unica.Empezar())
        return unica.Salida();

    auto reproductor = mirlavoz::CrearReproductorSdl();
    mirlavoz::Sonido sonido(*reproductor, &mirlavoz::recursos::Sonido);
    mirlavoz::frmMain ventana(sonido);
    unica.Atender(ventana);
    // The sound library and its device load after the first frame, and are
    // ready before the first press.
    QObject::connect(&ventana, &mirlavoz::frmMain::primerCuadro, &ventana, [&reproductor] { reproductor->Preparar(); });
    mirlavoz::Arrancar(ventana);
    return app.exec();
}
