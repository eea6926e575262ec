#include "partida_unica.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QThread>
#include <QWidget>

#include "jugadas.h"

namespace mirlavoz {

namespace {
// A later start leaves a call in the folder and the running game answers
// beside it: files through the folder's own descriptor, watched with QtCore,
// so no network library is loaded at every start for this.
constexpr char kAviso[] = "Mirlavoz_Doblaje_1.aviso";
constexpr char kRespuesta[] = "Mirlavoz_Doblaje_1.respuesta";
constexpr int kEspera = 5000;  // ms for a busy running game to answer
constexpr char kTextoAviso[] = "al frente?\n";
constexpr char kTextoRespuesta[] = "al frente\n";
}  // namespace

PartidaUnica::PartidaUnica(Preguntas& preguntas, QObject* padre) : QObject(padre), mPreguntas(preguntas) {}

bool PartidaUnica::Empezar() {
    // Without a safe folder there is no saved game to share.
    if (!mCarpeta.Abrir())
        return true;
    const QString aviso = QString::fromLatin1(kAviso), respuesta = QString::fromLatin1(kRespuesta);
    if (mCarpeta.TomarCerrojo()) {
        // We hold the lock: whatever stands at the names is a crashed game's.
        mCarpeta.Borrar(aviso);
        mCarpeta.Borrar(respuesta);
        mVigia = new QFileSystemWatcher(QStringList{fstrBarra(mCarpeta.Ruta(), true)}, this);
        connect(mVigia, &QFileSystemWatcher::directoryChanged, this, [this, aviso, respuesta] {
            QByteArray llamada;
            if (mCarpeta.Leer(aviso, 64, llamada) != CarpetaTrabajo::Lectura::Leida || llamada != kTextoAviso)
                return;
            mCarpeta.Borrar(aviso);
            // The answer tells the caller a live game heard it, not just a
            // lock that a hung one still holds.
            mCarpeta.Escribir(respuesta, kTextoRespuesta, false);
            emit alFrente();
        });
        return true;
    }
    mCarpeta.Borrar(respuesta);
    if (mCarpeta.Escribir(aviso, kTextoAviso, false)) {
        QElapsedTimer reloj;
        reloj.start();
        QByteArray contestado;
        while (reloj.elapsed() < kEspera) {
            if (mCarpeta.Leer(respuesta, 64, contestado) == CarpetaTrabajo::Lectura::Leida &&
                contestado == kTextoRespuesta) {
                mCarpeta.Borrar(respuesta);
                mintSalida = 0;
                return false;
            }
            QThread::msleep(10);  // another process, not an event of ours: nothing to wait on
        }
        mCarpeta.Borrar(aviso);
    }
    mPreguntas.advertir(kMensajeSinRespuesta);
    mintSalida = 1;
    return false;
}

void PartidaUnica::Atender(QWidget& ventana) {
    connect(this, &PartidaUnica::alFrente, &ventana, [&ventana] {
        if (!ventana.isVisible())
            return;  // still starting: it shows by itself
        ventana.setWindowState(ventana.windowState() & ~Qt::WindowMinimized);
        ventana.raise();
        ventana.activateWindow();
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->raise();
    });
}

}  // namespace mirlavoz
