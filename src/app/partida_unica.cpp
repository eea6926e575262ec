// SPDX-License-Identifier: GPL-3.0-or-later
#include "partida_unica.h"

#include <QApplication>
#include <QWidget>

#include "jugadas.h"

namespace mirlavoz {

PartidaUnica::PartidaUnica(Preguntas& preguntas, QObject* padre) : QObject(padre), mPreguntas(preguntas) {
    connect(&mGuardia, &Guardia::llamada, this, &PartidaUnica::alFrente);
    connect(&mGuardia, &Guardia::sinLlamada, this, [this](Guardia::Estorbo motivo, const QString& ruta, bool alcanzable) {
        const QString carpeta = ruta.left(ruta.lastIndexOf('/'));
        const char* texto = nullptr;
        switch (motivo) {
        // The saves cannot be made either: said whether or not later starts
        // reach the game.
        case Guardia::Estorbo::SoloLectura:
            texto = kMensajeSoloLectura;
            break;
        case Guardia::Estorbo::Llena:
            texto = kMensajeDiscoLleno;
            break;
        // Only a problem when later starts cannot reach the game another way.
        case Guardia::Estorbo::Ocupada:
            texto = alcanzable ? nullptr : kMensajeSinLlamada;
            break;
        case Guardia::Estorbo::Larga:
            texto = alcanzable ? nullptr : kMensajeRutaLarga;
            break;
        case Guardia::Estorbo::Otro:
            texto = alcanzable ? nullptr : kMensajeLlamadaFallida;
            break;
        }
        if (texto)
            mPreguntas.advertir(QString::fromUtf8(texto).arg(motivo == Guardia::Estorbo::Ocupada ? ruta : carpeta).toStdString());
    });
}

bool PartidaUnica::Empezar() {
    if (mGuardia.Tomar()) {
        // Listening first: later starts are answered while the player reads.
        mGuardia.Escuchar();
        if (mGuardia.SinCarpeta() && !mGuardia.Ajeno().isEmpty())
            mPreguntas.advertir(QString::fromUtf8(kMensajeCerrojoAjeno).arg(mGuardia.Ajeno()).toStdString());
        else if (mGuardia.SinCarpeta())
            mPreguntas.advertir(kMensajeCerrojoDesconocido);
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
