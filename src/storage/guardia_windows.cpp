// SPDX-License-Identifier: GPL-3.0-or-later
// The one-game guard on Windows: the lock file, and a call of its own that
// each later start leaves in the data folder beside it.

#include "guardia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include "carpeta.h"
#include "guardia_comun.h"

namespace mirlavoz {

namespace {
// A later start leaves a call in the folder under a name of its own, and the
// running game answers each call beside it under the same token: several
// starts at once each get their own answer, in any order. Files by path in
// the data folder, watched with QtCore, so no network library is loaded at
// every start for this.
constexpr char kArchivoAviso[] = "Mirlavoz_Doblaje_1.aviso.";
constexpr char kArchivoRespuesta[] = "Mirlavoz_Doblaje_1.respuesta.";

QString Aviso(const QString& ficha) { return QLatin1String(kArchivoAviso) + ficha; }
QString Respuesta(const QString& ficha) { return QLatin1String(kArchivoRespuesta) + ficha; }

// The calls and answers standing in the folder, by their tokens; a name that
// is not one of ours (another token's shape) is never touched.
QStringList Fichas(const QString& carpeta, const char* prefijo) {
    static const QRegularExpression forma(QStringLiteral("^[0-9a-f]{16}$"));
    QStringList fichas;
    const QString inicio = QLatin1String(prefijo);
    const QStringList nombres =
        QDir(carpeta).entryList({inicio + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& nombre : nombres) {
        const QString ficha = nombre.mid(inicio.size());
        if (forma.match(ficha).hasMatch())
            fichas << ficha;
    }
    return fichas;
}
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
    const QString ruta = d->mCarpeta->Ruta();
    for (const QString& ficha : Fichas(ruta, kArchivoAviso))
        d->mCarpeta->Borrar(Aviso(ficha));
    for (const QString& ficha : Fichas(ruta, kArchivoRespuesta))
        d->mCarpeta->Borrar(Respuesta(ficha));
    return true;
}

void Guardia::Escuchar() {
    if (!d->mCerrojo || d->mVigia)
        return;
    d->mVigia = new QFileSystemWatcher(QStringList{fstrBarra(d->mCarpeta->Ruta(), true)}, this);
    connect(d->mVigia, &QFileSystemWatcher::directoryChanged, this, [this] {
        bool oida = false;
        for (const QString& ficha : Fichas(d->mCarpeta->Ruta(), kArchivoAviso)) {
            QByteArray llamada;
            // A call still being written is read again at the next change.
            if (d->mCarpeta->Leer(Aviso(ficha), 64, llamada) != CarpetaTrabajo::Lectura::Leida ||
                llamada != guardia::kPregunta)
                continue;
            d->mCarpeta->Borrar(Aviso(ficha));
            // The answer tells the caller a live game heard it, not just a
            // lock that a hung one still holds.
            d->mCarpeta->Escribir(Respuesta(ficha), guardia::kRespuesta, false);
            oida = true;
        }
        if (oida)
            emit this->llamada();
    });
}

bool Guardia::Llamar() {
    const QString ficha = QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
    if (!d->mCarpeta->Escribir(Aviso(ficha), guardia::kPregunta, false))
        return false;
    QElapsedTimer reloj;
    reloj.start();
    QByteArray contestado;
    while (reloj.elapsed() < guardia::kEspera) {
        if (d->mCarpeta->Leer(Respuesta(ficha), 64, contestado) == CarpetaTrabajo::Lectura::Leida &&
            contestado == guardia::kRespuesta) {
            d->mCarpeta->Borrar(Respuesta(ficha));
            return true;
        }
        QThread::msleep(10);  // another process, not an event of ours: nothing to wait on
    }
    d->mCarpeta->Borrar(Aviso(ficha));
    d->mCarpeta->Borrar(Respuesta(ficha));
    return false;
}

}  // namespace mirlavoz
