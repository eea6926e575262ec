// The one-game guard on Windows: the lock file, and a call left in the
// data folder beside it.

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

struct Guardia::Privado {
    std::unique_ptr<CarpetaTrabajo> mCarpeta = std::make_unique<CarpetaTrabajo>(Lugar::Datos);
    bool mCerrojo = false;                 // the lock is ours
    QFileSystemWatcher* mVigia = nullptr;  // the folder, for a later start's call
};

Guardia::Guardia(QObject* padre) : QObject(padre), d(std::make_unique<Privado>()) {}
Guardia::~Guardia() = default;

bool Guardia::Tomar() {
    if (!d->mCarpeta->Abrir())
        return true;
    if (!d->mCarpeta->TomarCerrojo())
        return false;
    // We hold the lock: whatever stands at the names is a crashed game's.
    d->mCerrojo = true;
    d->mCarpeta->Borrar(Aviso());
    d->mCarpeta->Borrar(Respuesta());
    return true;
}

void Guardia::Escuchar() {
    if (!d->mCerrojo || d->mVigia)
        return;
    d->mVigia = new QFileSystemWatcher(QStringList{fstrBarra(d->mCarpeta->Ruta(), true)}, this);
    connect(d->mVigia, &QFileSystemWatcher::directoryChanged, this, [this] {
        QByteArray llamada;
        if (d->mCarpeta->Leer(Aviso(), 64, llamada) != CarpetaTrabajo::Lectura::Leida || llamada != kTextoAviso)
            return;
        d->mCarpeta->Borrar(Aviso());
        // The answer tells the caller a live game heard it, not just a
        // lock that a hung one still holds.
        d->mCarpeta->Escribir(Respuesta(), kTextoRespuesta, false);
        emit this->llamada();
    });
}

bool Guardia::Llamar() {
    d->mCarpeta->Borrar(Respuesta());
    if (!d->mCarpeta->Escribir(Aviso(), kTextoAviso, false))
        return false;
    QElapsedTimer reloj;
    reloj.start();
    QByteArray contestado;
    while (reloj.elapsed() < kEspera) {
        if (d->mCarpeta->Leer(Respuesta(), 64, contestado) == CarpetaTrabajo::Lectura::Leida &&
            contestado == kTextoRespuesta) {
            d->mCarpeta->Borrar(Respuesta());
            return true;
        }
        QThread::msleep(10);  // another process, not an event of ours: nothing to wait on
    }
    d->mCarpeta->Borrar(Aviso());
    return false;
}

}  // namespace mirlavoz
