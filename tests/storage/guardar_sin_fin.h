// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The state of save number n of guardar_sin_fin: every save differs from the
// ones near it, so the test can tell which one the file holds.

#include <QString>

inline QString EstadoDelGuardado(long n) {
    // Dubber 5 has five slots; three of them spell n in base 30, each with
    // characters of its own (1-30, 31-60, 61-90): one character in two slots
    // would be a damaged file.
    QString estado = "5=";
    for (int ranura = 0; ranura < 3; ++ranura, n /= 30)
        estado += QString("%1.").arg(30 * ranura + n % 30 + 1, 3, 10, QChar('0'));
    return estado + "000.000";
}
