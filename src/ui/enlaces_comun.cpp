// SPDX-License-Identifier: GPL-3.0-or-later
// What the link openers of every platform share: the schemes, and handing
// them over to Qt's opener and back.

#include <QDesktopServices>

#include "enlaces.h"

namespace mirlavoz {

namespace {
constexpr const char* kEsquemas[] = {"http", "https", "mailto"};
}  // namespace

bool EsquemaDeEnlace(const QString& esquema) {
    for (const char* admitido : kEsquemas)
        if (esquema == QLatin1String(admitido))
            return true;
    return false;
}

AbridorEnlaces::AbridorEnlaces(QObject* padre) : QObject(padre) {}

AbridorEnlaces::~AbridorEnlaces() {
    if (mRegistrado)
        for (const char* esquema : kEsquemas)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(esquema));
}

void AbridorEnlaces::TomarEsquemas() {
    for (const char* esquema : kEsquemas)
        QDesktopServices::setUrlHandler(QString::fromLatin1(esquema), this, "abrir");
    mRegistrado = true;
}

}  // namespace mirlavoz
