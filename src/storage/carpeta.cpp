#include "carpeta.h"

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

void CarpetaTrabajo::PonerEnganche(std::function<void(const QString&)> enganche) {
    Enganche() = std::move(enganche);
}

}  // namespace mirlavoz
