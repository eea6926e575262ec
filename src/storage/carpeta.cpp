// SPDX-License-Identifier: GPL-3.0-or-later
#include "carpeta.h"

#include <QFile>

#include "carpeta_comun.h"

namespace mirlavoz {

namespace {
std::function<void(const QString&)>& Enganche() {
    static std::function<void(const QString&)> enganche;
    return enganche;
}
}  // namespace

void carpeta::LlamarEnganche(const QString& ruta) {
    if (Enganche())
        Enganche()(ruta);
}

CarpetaTrabajo::Lectura carpeta::LeerArchivo(const QString& ruta, qint64 maximo, QByteArray& datos) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return CarpetaTrabajo::Lectura::Ilegible;
    datos = f.read(maximo);
    return CarpetaTrabajo::Lectura::Leida;
}

QString fstrBarra(const QString& pstrPath, bool pbolQuitarBarra) {
    const bool barra = pstrPath.endsWith('/') || pstrPath.endsWith('\\');
    if (pbolQuitarBarra)
        return barra ? pstrPath.chopped(1) : pstrPath;
    return barra ? pstrPath : pstrPath + '/';
}

QString fstrCarpeta(Lugar lugar) {
    CarpetaTrabajo carpeta(lugar);
    return carpeta.Abrir() ? carpeta.Ruta() : QString();
}

bool CarpetaTrabajo::Apartar(const QString& de, const QString& a) {
    // An older file set aside, or an empty folder, gives way.
    if (Renombrar(de, a) || (Borrar(a) && Renombrar(de, a)))
        return true;
    // Something that cannot go stands at a: the next free name, so that the
    // bytes set aside are never left where a save would write over them.
    for (int n = 1; n <= 99; ++n)
        if (RenombrarSinPisar(de, a + '.' + QString::number(n)))
            return true;
    return false;
}

void CarpetaTrabajo::PonerEnganche(std::function<void(const QString&)> enganche) {
    Enganche() = std::move(enganche);
}

}  // namespace mirlavoz
