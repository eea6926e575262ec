// SPDX-License-Identifier: GPL-3.0-or-later
// Which session bus the game joins when the environment names none: the one
// an earlier dbus-launch --autolaunch left for this X display, found by the
// display's number, or none at all.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "bus_sesion.h"

// Checks that a display's number leads to the right bus file. Each row builds a temporary home
// holding a file for display 7 only, sets the environment and calls PrepararBusDeSesion. The
// address must then be in the environment, or "disabled:" if none was found.
class TstBusSesion : public QObject {
    Q_OBJECT
private slots:
    void busDeLaPantalla_data();
    void busDeLaPantalla();
};

void TstBusSesion::busDeLaPantalla_data() {
    QTest::addColumn<QByteArray>("pantalla");
    QTest::addColumn<bool>("encontrado");
    QTest::newRow("número") << QByteArray(":7") << true;
    QTest::newRow("con máquina y pantalla") << QByteArray("localhost:7.0") << true;
    // The number follows the last colon.
    QTest::newRow("dos puntos antes") << QByteArray("a:b:7") << true;
    QTest::newRow("otro número") << QByteArray(":8") << false;
    QTest::newRow("con ceros") << QByteArray(":07") << false;
    // The 7 would match, but the screen after the dot must be digits too.
    QTest::newRow("pantalla sin cifras") << QByteArray(":7.x") << false;
    QTest::newRow("sin número") << QByteArray("localhost:") << false;
    QTest::newRow("letras") << QByteArray(":siete") << false;
    QTest::newRow("sin dos puntos") << QByteArray("7") << false;
    QTest::newRow("ruta escondida") << QByteArray(":7/../7") << false;
}

void TstBusSesion::busDeLaPantalla() {
    QFETCH(QByteArray, pantalla);
    QFETCH(bool, encontrado);
    // The file's name is the machine id plus "-7", so without an id there is nothing to set up.
    QFile id(QStringLiteral("/etc/machine-id"));
    if (!id.open(QIODevice::ReadOnly))
        QSKIP("no /etc/machine-id here");
    QTemporaryDir casa, ejecucion;
    QVERIFY(QDir(casa.path()).mkpath(QStringLiteral(".dbus/session-bus")));
    QFile bus(casa.path() + "/.dbus/session-bus/" + QString::fromLatin1(id.readLine(64).trimmed()) + "-7");
    QVERIFY(bus.open(QIODevice::WriteOnly));
    bus.write("# written by dbus-launch\nDBUS_SESSION_BUS_ADDRESS='unix:path=/tmp/bus-7'\nDBUS_SESSION_BUS_PID=1\n");
    bus.close();
    qputenv("HOME", QFile::encodeName(casa.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ejecucion.path()));
    // Cleared for each row, since the row before left its result here.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DISPLAY", pantalla);
    QCOMPARE(mirlavoz::PrepararBusDeSesion(), encontrado);
    QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), encontrado ? QByteArray("unix:path=/tmp/bus-7") : QByteArray("disabled:"));
}

QTEST_GUILESS_MAIN(TstBusSesion)
#include "tst_bus_sesion.moc"
