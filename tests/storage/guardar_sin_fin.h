#pragma once

// The state of save number n of guardar_sin_fin: every save differs from the
// ones near it, so the test can tell which one the file holds.

#include <QString>

inline QString EstadoDelGuardado(long n) {
    // Dubber 5 has five slots; three of them spell n in base 100.
    return QString("5=%1.%2.%3.000.000")
        .arg(n % 100, 3, 10, QChar('0'))
        .arg(n / 100 % 100, 3, 10, QChar('0'))
        .arg(n / 10000 % 100, 3, 10, QChar('0'));
}
