#include "partida_unica.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include "jugadas.h"

namespace mirlavoz {

namespace {
// Inside the player's own folder: a bare name would put it in the shared /tmp.
constexpr char kAviso[] = "Mirlavoz_Doblaje_1.aviso";
constexpr int kEspera = 5000;  // ms for a busy running game to answer
constexpr char kRespuesta[] = "al frente\n";
}  // namespace

PartidaUnica::PartidaUnica(Preguntas& preguntas, QObject* padre) : QObject(padre), mPreguntas(preguntas) {}

bool PartidaUnica::Empezar() {
    // Without a safe folder there is no saved game to share.
    if (!mCarpeta.Abrir())
        return true;
    const QString aviso = mCarpeta.RutaInterna(QString::fromLatin1(kAviso));
    if (mCarpeta.TomarCerrojo()) {
        // We hold the lock: whatever stands at the name is a crashed game's.
        QLocalServer::removeServer(aviso);
        mServidor = new QLocalServer(this);
        connect(mServidor, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* s = mServidor->nextPendingConnection()) {
                // The answer tells the caller a live game heard it, not just
                // a socket that a hung one still holds.
                connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                s->write(kRespuesta);
                s->disconnectFromServer();
            }
            emit alFrente();
        });
        mServidor->listen(aviso);
        return true;
    }
    QLocalSocket otra;
    otra.connectToServer(aviso);
    QByteArray respuesta;
    if (otra.waitForConnected(kEspera))
        while (respuesta.size() < qsizetype(sizeof kRespuesta - 1) && otra.waitForReadyRead(kEspera))
            respuesta += otra.readAll();
    if (respuesta.startsWith(kRespuesta)) {
        mintSalida = 0;
    } else {
        mPreguntas.advertir(kMensajeSinRespuesta);
        mintSalida = 1;
    }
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
