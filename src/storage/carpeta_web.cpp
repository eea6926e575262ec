// SPDX-License-Identifier: GPL-3.0-or-later
// The work folders in a browser: the data folder is the page's persistent
// storage, mounted and loaded by the page before the program starts; the
// cache folder lives in memory. No other program shares them, so there is no
// owner to check and no lock to take.

#include "carpeta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <emscripten.h>

#include <cstdio>

#include "almacen_web.h"
#include "carpeta_comun.h"

namespace mirlavoz {

namespace {
// Written beside its name, then renamed over it: a sync never copies half a file.
constexpr char kSufijoNuevo[] = ".nuevo~mirlavoz";

QString BaseDe(Lugar lugar) {
    switch (lugar) {
    case Lugar::Datos:
        return QString::fromLatin1(kRaizDatosWeb);
    case Lugar::Cache:
        return QString::fromLatin1(kRaizCacheWeb);
    case Lugar::Antiguo:
        return {};  // the first release never ran in a browser
    }
    return {};
}
}  // namespace

// The copy and its queue are the page's (tools/web/almacen.pre.js).
EM_JS(void, mirlavoz_sincronizar, (), { Module.mirlavozSincronizar(); });

void SincronizarAlmacen() { mirlavoz_sincronizar(); }

struct CarpetaTrabajo::Privado {
    Lugar lugar;
    QString ruta;  // ends in "/"
};

CarpetaTrabajo::CarpetaTrabajo(Lugar lugar) : d(std::make_unique<Privado>()) { d->lugar = lugar; }
CarpetaTrabajo::~CarpetaTrabajo() = default;

bool CarpetaTrabajo::Abrir() {
    const QString base = BaseDe(d->lugar);
    if (base.isEmpty())
        return false;
    const QString ruta = fstrBarra(base, false);
    if (ruta == d->ruta)
        return true;
    if (!QDir().mkpath(ruta))
        return false;
    d->ruta = ruta;
    carpeta::LlamarEnganche(d->ruta);
    return true;
}

QString CarpetaTrabajo::Ruta() const { return d->ruta; }
QString CarpetaTrabajo::RutaInterna(const QString& nombre) const { return d->ruta + nombre; }

CarpetaTrabajo::Lectura CarpetaTrabajo::Leer(const QString& nombre, qint64 maximo, QByteArray& datos) {
    const QFileInfo info(d->ruta + nombre);
    if (!info.exists())
        return Lectura::NoHay;
    if (!info.isFile()) {
        Borrar(nombre);
        return Lectura::Ajena;
    }
    return carpeta::LeerArchivo(info.filePath(), maximo, datos);
}

bool CarpetaTrabajo::Escribir(const QString& nombre, const QByteArray& datos, bool duradero) {
    const QString nuevo = d->ruta + nombre + QLatin1String(kSufijoNuevo);
    {
        QFile f(nuevo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(datos) != datos.size())
            return false;
    }
    // rename() replaces the old file in one step; QFile::rename would not.
    if (std::rename(QFile::encodeName(nuevo).constData(), QFile::encodeName(d->ruta + nombre).constData()) != 0) {
        QFile::remove(nuevo);
        return false;
    }
    if (duradero && d->lugar == Lugar::Datos)
        SincronizarAlmacen();
    return true;
}

bool CarpetaTrabajo::Borrar(const QString& nombre) {
    const QString ruta = d->ruta + nombre;
    const QFileInfo info(ruta);
    bool hecho = info.isDir() ? QDir().rmdir(ruta) : (QFile::remove(ruta) || !info.exists());
    if (hecho && info.exists() && d->lugar == Lugar::Datos)
        SincronizarAlmacen();
    return hecho;
}

bool CarpetaTrabajo::Renombrar(const QString& de, const QString& a) {
    if (!Borrar(a) || !QFile::rename(d->ruta + de, d->ruta + a))
        return false;
    if (d->lugar == Lugar::Datos)
        SincronizarAlmacen();
    return true;
}

bool CarpetaTrabajo::Traer(CarpetaTrabajo&, const QString&) { return false; }

bool CarpetaTrabajo::RenombrarSinPisar(const QString& de, const QString& a) {
    if (d->ruta.isEmpty() || !QFile::rename(d->ruta + de, d->ruta + a))  // never replaces
        return false;
    if (d->lugar == Lugar::Datos)
        SincronizarAlmacen();
    return true;
}

bool CarpetaTrabajo::Misma(const CarpetaTrabajo& otra) const { return !d->ruta.isEmpty() && otra.d->ruta == d->ruta; }

void CarpetaTrabajo::BorrarRestos() {
    // No name filter: its pattern, compiled and matched without a JIT, cost
    // more at start-up than the rest of the restore.
    for (const QString& r : QDir(d->ruta).entryList(QDir::Files))
        if (r.endsWith(QLatin1String(kSufijoNuevo)))
            QFile::remove(d->ruta + r);
}

// One game per browser is kept by the page (the Web Locks API), before the program starts.
bool CarpetaTrabajo::TomarCerrojo() { return true; }
void CarpetaTrabajo::LiberarCerrojo() {}

}  // namespace mirlavoz
