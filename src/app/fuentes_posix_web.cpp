// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuentes.h"

#include <QFont>

namespace mirlavoz {

// Debian's metric twins of the Windows fonts (fonts-liberation, fonts-dejavu-core).
void SustituirFuentes() {
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

}  // namespace mirlavoz
