// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus_sesion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace mirlavoz {

namespace {
constexpr char kVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// An address type libdbus does not know: connecting fails, nothing starts.
constexpr char kSinBus[] = "disabled:";
// True while the placeholder, not a real address, was what PrepararBusDeSesion wrote.
bool gAnulado = false;

QByteArray IdMaquina() {
    for (const char* ruta : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile f(QString::fromLatin1(ruta));
        // The first file that opens decides, even if its line is empty; the second is only a
        // fallback for an unreadable first.
        if (f.open(QIODevice::ReadOnly))
            return f.readLine(64).trimmed();
    }
    return {};
}

bool SoloCifras(const QByteArray& s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number after the last colon, with an optional ".screen" after it;
// "" when the name has no such ending.
QByteArray NumeroDePantalla(const QByteArray& pantalla) {
    const qsizetype dos = pantalla.lastIndexOf(':');
    if (dos < 0)
        return {};
    const QByteArray resto = pantalla.mid(dos + 1);
    const qsizetype punto = resto.indexOf('.');
    const QByteArray numero = punto < 0 ? resto : resto.left(punto);
    // SoloCifras rejects empty text, so ":230." fails on its missing screen, while ":230.0" gives
    // "230".
    if (!SoloCifras(numero) || (punto >= 0 && !SoloCifras(resto.mid(punto + 1))))
        return {};
    return numero;
}

// What dbus-launch --autolaunch wrote for this display, or "".
QByteArray BusDeLaPantalla(const QByteArray& pantalla) {
    // ":230", "localhost:230.0": the display's number.
    const QByteArray numero = NumeroDePantalla(pantalla);
    const QByteArray id = IdMaquina();
    if (numero.isEmpty() || id.isEmpty())
        return {};
    QFile f(QDir::homePath() + QStringLiteral("/.dbus/session-bus/") + QString::fromLatin1(id) + QLatin1Char('-') +
            QString::fromLatin1(numero));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    while (!f.atEnd()) {
        QByteArray linea = f.readLine(4096).trimmed();
        if (!linea.startsWith(QByteArray(kVariable) + '='))
            continue;
        linea = linea.mid(int(qstrlen(kVariable)) + 1);
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (linea.size() >= 2 && linea.startsWith('\'') && linea.endsWith('\''))
            linea = linea.mid(1, linea.size() - 2);
        return linea;
    }
    return {};
}
}  // namespace

bool PrepararBusDeSesion() {
    if (!qEnvironmentVariableIsEmpty(kVariable))
        return true;
    const QString ejecucion = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!ejecucion.isEmpty() && QFileInfo(ejecucion + QStringLiteral("/bus")).exists())
        return true;  // libdbus's own default
    const QByteArray pantalla = qgetenv("DISPLAY");
    if (pantalla.isEmpty())
        return true;  // libdbus starts nothing without an X display
    const QByteArray anterior = BusDeLaPantalla(pantalla);
    // A missing file, a file without the variable and an empty value all arrive here as "", and
    // all lead to the placeholder.
    gAnulado = anterior.isEmpty();
    qputenv(kVariable, gAnulado ? QByteArray(kSinBus) : anterior);
    return !gAnulado;
}

QProcessEnvironment EntornoHijos() {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // The value is compared as well as the flag, so an address set by something else since then is
    // passed on untouched.
    if (gAnulado && entorno.value(QString::fromLatin1(kVariable)) == QLatin1String(kSinBus))
        entorno.remove(QString::fromLatin1(kVariable));
    return entorno;
}

}  // namespace mirlavoz
