// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one kind of drag the answer slots accept: a character from the grid.

#include <QString>

class QMimeData;

namespace mirlavoz {

inline const QString kMimePersonaje = QStringLiteral("application/x-mirlavoz-personaje");

// Payload for displayed number k: the number as decimal text.
QMimeData* CrearDatosPersonaje(int k);
// The displayed number a drag carries, or 0 for anything that is not one of
// our character drags (another program, a file, text, a number out of range).
int PersonajeArrastrado(const QMimeData* datos);

}  // namespace mirlavoz
