// SPDX-License-Identifier: GPL-3.0-or-later
// The game names Windows fonts: elsewhere their look-alikes stand in, and on
// Windows nothing replaces the real ones.

#include <QFont>
#include <QtTest>

#include "fuentes.h"

class TstFuentes : public QObject {
    Q_OBJECT
private slots:
    void sustitutas_data();
    void sustitutas();
};

void TstFuentes::sustitutas_data() {
    QTest::addColumn<QString>("familia");
    QTest::addColumn<QString>("sustituta");
    QTest::newRow("Arial") << "Arial" << "Liberation Sans";
    QTest::newRow("Verdana") << "Verdana" << "DejaVu Sans";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "Liberation Sans";
}

void TstFuentes::sustitutas() {
    QFETCH(QString, familia);
    QFETCH(QString, sustituta);
    mirlavoz::SustituirFuentes();
    if (MIRLAVOZ_FUENTES_PROPIAS)
        QVERIFY2(QFont::substitutes(familia).isEmpty(), qPrintable(QFont::substitutes(familia).join(", ")));
    else
        QCOMPARE(QFont::substitutes(familia), QStringList{sustituta.toLower()});  // Qt keeps them lower-case
}

QTEST_MAIN(TstFuentes)
#include "tst_fuentes.moc"
