// SPDX-License-Identifier: GPL-3.0-or-later
#include "portavoz.h"

#include <QWidget>

#include <utility>

#include "accesibilidad.h"

namespace mirlavoz {

Portavoz::Portavoz(QWidget& ventana, QWidget* aviso) : QObject(&ventana), mVentana(ventana), mAviso(aviso) {
    mReloj.setSingleShot(true);
    mReloj.setInterval(500);
    connect(&mReloj, &QTimer::timeout, this, &Portavoz::DecirPendiente);
}

void Portavoz::Decir(const QString& texto) {
    mPendiente = texto;
    if (!mVentana.isActiveWindow())
        mReloj.start();  // said anyway if the player went elsewhere
    else if (mTrasCaja)
        DecirTrasFoco();
    else
        DecirPendiente();
}

void Portavoz::VentanaActiva() {
    if (mPendiente.isEmpty())
        return;
    mReloj.stop();
    DecirTrasFoco();
}

void Portavoz::DecirTrasFoco() {
    // The focused slot or grid item is told a turn of the event loop after
    // the focus itself.
    QMetaObject::invokeMethod(
        this, [this] { QMetaObject::invokeMethod(this, &Portavoz::DecirPendiente, Qt::QueuedConnection); },
        Qt::QueuedConnection);
}

void Portavoz::DecirPendiente() {
    mReloj.stop();
    mTrasCaja = false;
    if (!mPendiente.isEmpty())
        Anunciar(mAviso, std::exchange(mPendiente, QString()));
}

}  // namespace mirlavoz
