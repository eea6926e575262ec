// Start-up: fonts and translations, the game window and its first game, and
// the instructions over it when no saved game was restored.

#include <QApplication>
#include <QFont>
#include <QScreen>

#include "frm_main.h"
#include "preguntas_ventana.h"
#include "recursos.h"
#include "reproductor.h"
#include "sonido.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirlavoz Doblaje"));
    QApplication::setDesktopFileName(QStringLiteral(MIRLAVOZ_ID));

    // The game names Windows fonts; these are their look-alikes on Debian.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont fuente(QStringLiteral("MS Sans Serif"));
    fuente.setPointSizeF(8.25);
    QApplication::setFont(fuente);
    mirlavoz::InstalarTraducciones(app);
    mirlavoz::recursos::Inicializar();

    auto reproductor = mirlavoz::CrearReproductorSdl();
    mirlavoz::Sonido sonido(*reproductor, &mirlavoz::recursos::Sonido);
    mirlavoz::frmMain ventana(sonido);
    const bool restaurada = ventana.fbolNuevaPartida();
    ventana.adjustSize();
    ventana.move(ventana.screen()->availableGeometry().center() - ventana.rect().center());
    ventana.show();
    if (!restaurada)
        QMetaObject::invokeMethod(&ventana, &mirlavoz::frmMain::AbrirAyuda, Qt::QueuedConnection);
    return app.exec();
}
