/*
 * Prepares fonts, translations and resources, then loads the game into the main window, centres it
 * and shows it.
 */
#include "arranque.h"

#include <QApplication>
#include <QFont>
#include <QScreen>

#include "frm_main.h"
#include "fuentes.h"
#include "preguntas_ventana.h"
#include "recursos.h"

namespace mirlavoz {

void PrepararAplicacion(QApplication& app) {
    SustituirFuentes();
    QFont fuente(QStringLiteral("MS Sans Serif"));
    fuente.setPointSizeF(8.25);
    QApplication::setFont(fuente);
    InstalarTraducciones(app);
    recursos::Inicializar();
}

void Arrancar(frmMain& ventana) {
    const bool restaurada = ventana.fbolNuevaPartida();
    ventana.adjustSize();
    // Follows adjustSize(), since centring subtracts half of the final size.
    ventana.move(ventana.screen()->availableGeometry().center() - ventana.rect().center());
    ventana.show();
    // Queued, so the help opens from the event loop, after Arrancar() has returned.
    if (!restaurada)
        QMetaObject::invokeMethod(&ventana, &frmMain::AbrirAyuda, Qt::QueuedConnection);
}

}  // namespace mirlavoz
