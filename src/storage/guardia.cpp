#include "guardia.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QThread>

#include "carpeta.h"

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

QString Aviso() { return QString::fromLatin1(kAviso); }
QString Respuesta() { return QString::fromLatin1(kRespuesta); }
}  // namespace

Guardia::Guardia(QObject* padre) : QObject(padre), mCarpeta(std::make_unique<CarpetaTrabajo>(Lugar::Datos)) {}
Guardia::~Guardia() = default;

bool Guardia::Tomar() {
    if (!mCarpeta->Abrir())
        return true;
    if (!mCarpeta->TomarCerrojo())
        return false;
    // We hold the lock: whatever stands at the names is a crashed game's.
    mCerrojo = true;
    mCarpeta->Borrar(Aviso());
    mCarpeta->Borrar(Respuesta());
    return true;
}

void Guardia::Escuchar() {
    if (!mCerrojo || mVigia)
        return;
    mVigia = new QFileSystemWatcher(QStringList{fstrBarra(mCarpeta->Ruta(), true)}, this);
    connect(mVigia, &QFileSystemWatcher::directoryChanged, this, [this] {
        QByteArray llamada;
        if (mCarpeta->Leer(Aviso(), 64, llamada) != CarpetaTrabajo::Lectura::Leida || llamada != kTextoAviso)
            return;
        mCarpeta->Borrar(Aviso());
        // The answer tells the caller a live game heard it, not just a
        // lock that a hung one still holds.
        mCarpeta->Escribir(Respuesta(), kTextoRespuesta, false);
        emit this->llamada();
    });
}

bool Guardia::Llamar() {
    mCarpeta->Borrar(Respuesta());
    if (!mCarpeta->Escribir(Aviso(), kTextoAviso, false))
        return false;
    QElapsedTimer reloj;
    reloj.start();
    QByteArray contestado;
    while (reloj.elapsed() < kEspera) {
        if (mCarpeta->Leer(Respuesta(), 64, contestado) == CarpetaTrabajo::Lectura::Leida &&
            contestado == kTextoRespuesta) {
            mCarpeta->Borrar(Respuesta());
            return true;
        }
        QThread::msleep(10);  // another process, not an event of ours: nothing to wait on
    }
    mCarpeta->Borrar(Aviso());
    return false;
}

}  // namespace mirlavoz
