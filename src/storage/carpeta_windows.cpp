// SPDX-License-Identifier: GPL-3.0-or-later
// The work folder on Windows.

#include "carpeta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include "carpeta_comun.h"

#include <windows.h>

namespace mirlavoz {

using carpeta::kCarpeta;
using carpeta::kCerrojo;

// Windows: paths and QSaveFile. A user's profile is not shared the way a
// Unix /tmp is, and the file APIs replace a link rather than its target.
struct CarpetaTrabajo::Privado {
    Lugar lugar;
    QString ruta;  // ends in "/"
    std::unique_ptr<QLockFile> cerrojo;
};

namespace {
QString BaseDe(Lugar lugar) {
    switch (lugar) {
    case Lugar::Datos:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);  // %LOCALAPPDATA%
    case Lugar::Cache:
    case Lugar::Antiguo:
        return QDir::tempPath();
    }
    return {};
}

bool EsNuestro(const QFileInfo& info) { return info.isFile() && !info.isSymLink() && !info.isJunction(); }
}  // namespace

CarpetaTrabajo::CarpetaTrabajo(Lugar lugar) : d(std::make_unique<Privado>()) { d->lugar = lugar; }
CarpetaTrabajo::~CarpetaTrabajo() = default;

bool CarpetaTrabajo::Abrir() {
    const QString base = BaseDe(d->lugar);
    if (base.isEmpty())
        return false;
    const QString ruta = fstrBarra(fstrBarra(base, false) + kCarpeta, false);
    if (ruta == d->ruta)
        return true;
    const QFileInfo info(fstrBarra(ruta, true));
    if (info.isSymLink() || info.isJunction() || (info.exists() && !info.isDir()) || !QDir().mkpath(ruta))
        return false;
    d->ruta = ruta;
    carpeta::LlamarEnganche(d->ruta);
    return true;
}

QString CarpetaTrabajo::Ruta() const { return d->ruta; }
QString CarpetaTrabajo::RutaInterna(const QString& nombre) const { return d->ruta + nombre; }

CarpetaTrabajo::Lectura CarpetaTrabajo::Leer(const QString& nombre, qint64 maximo, QByteArray& datos) {
    const QFileInfo info(d->ruta + nombre);
    if (!info.exists() && !info.isSymLink())
        return Lectura::NoHay;
    if (!EsNuestro(info))
        return Borrar(nombre) ? Lectura::Ajena : Lectura::Ocupada;
    return carpeta::LeerArchivo(info.filePath(), maximo, datos);
}

bool CarpetaTrabajo::Escribir(const QString& nombre, const QByteArray& datos, bool duradero) {
    Q_UNUSED(duradero);  // commit() flushes to the disk before its rename
    const QString ruta = d->ruta + nombre;
    const QFileInfo info(ruta);
    if (info.isSymLink() || info.isJunction() || (info.isDir() && !QDir().rmdir(ruta)))
        Borrar(nombre);
    QSaveFile f(ruta);
    f.setDirectWriteFallback(false);
    return f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && f.write(datos) == datos.size() && f.commit();
}

bool CarpetaTrabajo::Borrar(const QString& nombre) {
    const QString ruta = d->ruta + nombre;
    const QFileInfo info(ruta);
    if (info.isDir() && !info.isSymLink() && !info.isJunction())
        return QDir().rmdir(ruta);
    return QFile::remove(ruta) || (!info.exists() && !info.isSymLink());
}

// Windows refuses to rename a file that another program holds open (an
// editor, a backup or virus scanner, a reader not done with it yet). Such
// holds are mostly brief: the rename is tried again for about a second.
// After that the bytes are set aside as a copy, so that they are kept
// whatever becomes of the held file; it is removed when it can be, and
// otherwise the next save replaces it. What stood at a goes only when its
// replacement is there: in the rename itself, or once the copy is written.
bool CarpetaTrabajo::Renombrar(const QString& de, const QString& a) {
    constexpr int kIntentos = 20;
    constexpr int kPausaMs = 50;
    const QString origen = d->ruta + de;
    const QString destino = d->ruta + a;
    const QString nativoDe = QDir::toNativeSeparators(origen);
    const QString nativoA = QDir::toNativeSeparators(destino);
    for (int intento = 0; intento < kIntentos; ++intento) {
        if (intento > 0)
            QThread::msleep(kPausaMs);
        if (!EsNuestro(QFileInfo(origen)))
            return false;
        // Replaces a file or a link at a, never a link's target.
        if (MoveFileExW(reinterpret_cast<const wchar_t*>(nativoDe.utf16()),
                        reinterpret_cast<const wchar_t*>(nativoA.utf16()), MOVEFILE_REPLACE_EXISTING))
            return true;
        const QFileInfo info(destino);
        if (info.isDir() && !info.isSymLink() && !info.isJunction())
            Borrar(a);
    }
    QFile f(origen);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray datos = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    f.close();
    return Escribir(a, datos, false) && QFile::remove(origen);
}

bool CarpetaTrabajo::RenombrarSinPisar(const QString& de, const QString& a) {
    return !d->ruta.isEmpty() && QFile::rename(d->ruta + de, d->ruta + a);  // never replaces
}

bool CarpetaTrabajo::Misma(const CarpetaTrabajo& otra) const {
    return !d->ruta.isEmpty() && QFileInfo(otra.d->ruta) == QFileInfo(d->ruta);
}

bool CarpetaTrabajo::Traer(CarpetaTrabajo& otra, const QString& nombre) {
    if (otra.d->ruta == d->ruta || QFileInfo::exists(d->ruta + nombre) || !EsNuestro(QFileInfo(otra.d->ruta + nombre)))
        return false;
    return QFile::rename(otra.d->ruta + nombre, d->ruta + nombre);  // never replaces; copies across volumes
}

// QSaveFile's leftovers cannot be told from a file the player named alike:
// they are left alone.
void CarpetaTrabajo::BorrarRestos() {}

bool CarpetaTrabajo::TomarCerrojo() {
    if (d->cerrojo)
        return true;
    auto cerrojo = std::make_unique<QLockFile>(d->ruta + kCerrojo);
    if (cerrojo->tryLock(0)) {
        d->cerrojo = std::move(cerrojo);
        return true;
    }
    // Only another running game keeps us out; a lock that cannot be made does not.
    return cerrojo->error() != QLockFile::LockFailedError;
}

// Each object holds its own lock file and releases it when it goes.
void CarpetaTrabajo::LiberarCerrojo() {}

}  // namespace mirlavoz
