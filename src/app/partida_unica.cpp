/*
 * Settles at start-up whether this process runs the game or hands over to one already running.
 * Empezar comes first: it takes the lock and listens for later starts, or calls the running game
 * and sets the code that Salida returns. A later start's call arrives as alFrente, which reaches a
 * window only once Atender has connected it.
 */
#include "partida_unica.h"

#include <QApplication>
#include <QWidget>

#include "jugadas.h"

namespace mirlavoz {

PartidaUnica::PartidaUnica(Preguntas& preguntas, QObject* padre) : QObject(padre), mPreguntas(preguntas) {
    connect(&mGuardia, &Guardia::llamada, this, &PartidaUnica::alFrente);
    connect(&mGuardia, &Guardia::sinLlamada, this, [this](const QString& ruta) {
        mPreguntas.advertir(QString::fromUtf8(kMensajeSinLlamada).arg(ruta).toStdString());
    });
}

bool PartidaUnica::Empezar() {
    if (mGuardia.Tomar()) {
        mGuardia.Escuchar();
        return true;
    }
    if (mGuardia.Llamar()) {
        mSalida = 0;
        return false;
    }
    mPreguntas.advertir(kMensajeSinRespuesta);
    mSalida = 1;
    return false;
}

void PartidaUnica::Atender(QWidget& ventana) {
    connect(this, &PartidaUnica::alFrente, &ventana, [&ventana] {
        if (!ventana.isVisible())
            return;  // still starting: it shows by itself
        // Only the minimised bit is cleared, so a maximised window comes back maximised.
        ventana.setWindowState(ventana.windowState() & ~Qt::WindowMinimized);
        ventana.raise();
        ventana.activateWindow();
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->raise();
    });
}

}  // namespace mirlavoz
