// The program: the application object, the sound service and the game window.

#include <QApplication>

#include "arranque.h"
#include "bus_sesion.h"
#include "frm_main.h"
#include "recursos.h"
#include "reproductor.h"
#include "sonido.h"

int main(int argc, char* argv[]) {
    mirlavoz::PrepararBusDeSesion();  // before Qt looks for the bus
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirlavoz Doblaje"));
    QApplication::setDesktopFileName(QStringLiteral(MIRLAVOZ_ID));
    mirlavoz::PrepararAplicacion(app);

    auto reproductor = mirlavoz::CrearReproductorSdl();
    mirlavoz::Sonido sonido(*reproductor, &mirlavoz::recursos::Sonido);
    mirlavoz::frmMain ventana(sonido);
    mirlavoz::Arrancar(ventana);
    return app.exec();
}
