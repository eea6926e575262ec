// SPDX-License-Identifier: GPL-3.0-or-later
#include "arrastre.h"

#include <QMimeData>

#include "catalogo.h"

namespace mirlavoz {

QMimeData* CrearDatosPersonaje(int k) {
    auto* datos = new QMimeData;
    datos->setData(kMimePersonaje, QByteArray::number(k));
    return datos;
}

int PersonajeArrastrado(const QMimeData* datos) {
    if (!datos || !datos->hasFormat(kMimePersonaje))
        return 0;
    const QByteArray texto = datos->data(kMimePersonaje);
    if (texto.isEmpty() || texto.size() > 3)
        return 0;
    // Refuses signs and spaces that toInt() would accept, such as "+5"; "007" still gives 7.
    for (char c : texto)
        if (c < '0' || c > '9')
            return 0;
    const int k = texto.toInt();
    return k >= 1 && k <= kNumPersonajes ? k : 0;
}

}  // namespace mirlavoz
