// SPDX-License-Identifier: GPL-3.0-or-later
// A browser has none of the game's fonts: the look-alikes travel inside the
// program (Liberation Sans and DejaVu Sans, as on Debian).

#include "fuentes_web.h"

#include <QFontDatabase>

// Q_INIT_RESOURCE has to be used outside any namespace.
static void RegistrarFuentes() { Q_INIT_RESOURCE(mirlavoz_fuentes_web); }

namespace mirlavoz {

void CargarFuentesWeb() {
    RegistrarFuentes();
    for (const char* archivo : {":/fuentes/LiberationSans-Regular.ttf", ":/fuentes/LiberationSans-Bold.ttf",
                                ":/fuentes/DejaVuSans.ttf", ":/fuentes/DejaVuSans-Bold.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(archivo));
}

}  // namespace mirlavoz
