// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: setting a file aside while another program holds it open. Windows
// refuses to rename an open file unless its holder shares deletion; a damaged
// saved game must be set aside all the same, or at least its bytes kept.

#include <QFile>
#include <QTest>

#include <windows.h>

#include "carpeta.h"

using namespace mirlavoz;

namespace {
constexpr char kDe[] = "Mirlavoz_Doblaje_1.ini";
constexpr char kA[] = "Mirlavoz_Doblaje_1.ini.apartada";
const QByteArray kBytes = "001.002\r\n\r\n";

QString Contenido(const QString& ruta) {
    QFile f(ruta);
    if (!f.exists())
        return "nada";
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : "ilegible";
}
}  // namespace

class TstCarpetaWindows : public QObject {
    Q_OBJECT
private slots:
    void renombrarAbierta_data();
    void renombrarAbierta();
};

void TstCarpetaWindows::renombrarAbierta_data() {
    QTest::addColumn<int>("compartir");  // the holder's share mode
    QTest::addColumn<bool>("renombrada");
    QTest::addColumn<QString>("queda");    // what is left at the old name, while held
    QTest::addColumn<QString>("apartada");  // what is at the new name
    const QString bytes = QString::fromLatin1(kBytes);
    QTest::newRow("comparte borrar") << int(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE) << true
                                     << "nada" << bytes;
    // How QFile, most editors and most readers open a file.
    QTest::newRow("comparte leer y escribir") << int(FILE_SHARE_READ | FILE_SHARE_WRITE) << false << bytes << bytes;
    QTest::newRow("comparte leer") << int(FILE_SHARE_READ) << false << bytes << bytes;
    // Nothing can be read: the file stays as it is, never half copied.
    QTest::newRow("no comparte") << 0 << false << "ilegible" << "nada";
}

void TstCarpetaWindows::renombrarAbierta() {
    QFETCH(int, compartir);
    QFETCH(bool, renombrada);
    QFETCH(QString, queda);
    QFETCH(QString, apartada);
    CarpetaTrabajo carpeta(Lugar::Datos);
    QVERIFY(carpeta.Abrir());
    const QString de = carpeta.Ruta() + kDe;
    const QString a = carpeta.Ruta() + kA;
    {
        QFile f(de);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(kBytes), kBytes.size());
    }
    QVERIFY(carpeta.Escribir(kA, "vieja", false));
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(de.utf16()), GENERIC_READ, DWORD(compartir),
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(h != INVALID_HANDLE_VALUE);
    const bool hecho = carpeta.Renombrar(kDe, kA);
    const QString quedaAbierta = Contenido(de);
    CloseHandle(h);
    QCOMPARE(hecho, renombrada);
    QCOMPARE(quedaAbierta, queda);
    QCOMPARE(Contenido(a), apartada == "nada" ? QString("vieja") : apartada);
    // Once nothing holds it, the next try sets it aside for good.
    if (!renombrada) {
        QVERIFY(carpeta.Renombrar(kDe, kA));
        QCOMPARE(Contenido(de), QString("nada"));
        QCOMPARE(Contenido(a), QString::fromLatin1(kBytes));
    }
}

QTEST_GUILESS_MAIN(TstCarpetaWindows)
#include "tst_carpeta_windows.moc"
