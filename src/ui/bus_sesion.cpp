/*
 * Settles which D-Bus session bus the process will use before anything connects, so that libdbus
 * does not launch one itself. PrepararBusDeSesion() keeps an address or socket already present,
 * otherwise reuses the bus recorded for this X display, and failing that sets an address that
 * cannot connect. gAnulado remembers that last case, so EntornoHijos() can hide the address from
 * child processes.
 */
#include "bus_sesion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace mirlavoz {

namespace {
constexpr char kVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// An address type libdbus does not know: connecting fails, nothing starts.
constexpr char kSinBus[] = "disabled:";
bool gAnulado = false;

// The first file that opens decides; empty when neither does.
QByteArray IdMaquina() {
    for (const char* ruta : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile f(QString::fromLatin1(ruta));
        if (f.open(QIODevice::ReadOnly))
            return f.readLine(64).trimmed();
    }
    return {};
}

// What dbus-launch --autolaunch wrote for this display, or "".
QByteArray BusDeLaPantalla(const QByteArray& pantalla) {
    // ":230", "localhost:230.0": the display's number.
    static const QRegularExpression numero(QStringLiteral(":(\\d+)(\\.\\d+)?$"));
    const auto m = numero.match(QString::fromLocal8Bit(pantalla));
    const QByteArray id = IdMaquina();
    if (!m.hasMatch() || id.isEmpty())
        return {};
    // For display ":230.0" the capture is "230", so the file is named by the machine id, a hyphen
    // and 230.
    QFile f(QDir::homePath() + QStringLiteral("/.dbus/session-bus/") + QString::fromLatin1(id) + QLatin1Char('-') +
            m.captured(1));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    while (!f.atEnd()) {
        QByteArray linea = f.readLine(4096).trimmed();
        if (!linea.startsWith(QByteArray(kVariable) + '='))
            continue;
        linea = linea.mid(int(qstrlen(kVariable)) + 1);
        // The value may be written in single quotes, which are not part of the address.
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
    gAnulado = anterior.isEmpty();
    qputenv(kVariable, gAnulado ? QByteArray(kSinBus) : anterior);
    return !gAnulado;
}

QProcessEnvironment EntornoHijos() {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // The value is compared too, so an address set after PrepararBusDeSesion() still reaches the
    // children.
    if (gAnulado && entorno.value(QString::fromLatin1(kVariable)) == QLatin1String(kSinBus))
        entorno.remove(QString::fromLatin1(kVariable));
    return entorno;
}

}  // namespace mirlavoz
