// SPDX-License-Identifier: GPL-3.0-or-later
// One game per data folder: the lock keeps a second start out, and its call
// reaches the running game, which answers; a start that finds the lock taken
// writes nothing in the folder; the lock goes with the process that held it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

#include "procesos.h"

using namespace mirlavoz;
using mirlavoz::test::Hijo;
using mirlavoz::test::Huella;

namespace {
constexpr char kLlamada[] = ".Mirlavoz_Doblaje_1.llamada~mirlavoz";  // where a later start calls the game
}  // namespace

class TstGuardia : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void llamadaContestada_data();
    void llamadaContestada();
    void primeraQueNoContesta_data();
    void primeraQueNoContesta();
    void partidaCaidaNoCierraElPaso();
    void sinCarpetaNoHayQueGuardar();

private:
    std::unique_ptr<QTemporaryDir> mDir;
    QProcessEnvironment mEnv;
    QString carpeta() const { return mDir->path() + "/datos/Mirlavoz"; }
};

void TstGuardia::init() {
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mirlavoz::test::PrepararEntorno(mDir->path(), mEnv));
}

// QDir cannot remove a name that is not UTF-8.
void TstGuardia::cleanup() { QProcess::execute("rm", {"-rf", mDir->path()}); }

void TstGuardia::llamadaContestada_data() {
    QTest::addColumn<QString>("antes");  // what happens to the folder before the calls
    QTest::addColumn<int>("llamadas");
    QTest::addColumn<bool>("aLaVez");
    QTest::newRow("una") << "nada" << 1 << false;
    QTest::newRow("tres, una tras otra") << "nada" << 3 << false;
    // A launcher double-clicked, and more: each call gets its own answer.
    QTest::newRow("diez a la vez") << "nada" << 10 << true;
    // A clean-up tool, or the player tidying: the lock is on the folder
    // itself, and the call point is made again.
    QTest::newRow("todo menos la partida, borrado") << "limpiada" << 2 << true;
    // The running game makes the folder again, locked, before anything else.
    QTest::newRow("carpeta borrada") << "borrada" << 2 << true;
    QTest::newRow("carpeta borrada con rm -rf") << "rm" << 2 << true;
    QTest::newRow("carpeta borrada y hecha de nuevo") << "rehecha" << 2 << true;
    // Moved away, as a backup: the game goes on where the next start looks.
    QTest::newRow("carpeta movida") << "movida" << 2 << true;
    // The folder is reached through its descriptor, bytes as they are.
    QTest::newRow("carpeta de datos no UTF-8") << "no UTF-8" << 2 << true;
}

// Each later start is answered and ends with success, having written
// nothing; the running game hears each call and goes on saving.
void TstGuardia::llamadaContestada() {
    QFETCH(QString, antes);
    QFETCH(int, llamadas);
    QFETCH(bool, aLaVez);
    QProcessEnvironment env = mEnv;
    QString aqui = carpeta();
    if (antes == "no UTF-8") {
        // Raw bytes in the environment, which a QString would not keep: the
        // children inherit this process's own, and the test reaches the
        // folder through a link.
        const QByteArray datos = QFile::encodeName(mDir->path()) + "/datos\xff\xfe";
        QCOMPARE(::mkdir(datos.constData(), 0700), 0);
        QCOMPARE(::symlink("datos\xff\xfe", QFile::encodeName(mDir->path() + "/alias").constData()), 0);
        for (const QString& clave : mEnv.keys())
            qputenv(clave.toLocal8Bit().constData(), mEnv.value(clave).toLocal8Bit());
        qputenv("XDG_DATA_HOME", datos);
        env = QProcessEnvironment(QProcessEnvironment::InheritFromParent);
        aqui = mDir->path() + "/alias/Mirlavoz";
    }
    Hijo primera(GUARDIA_PRUEBA, {}, env);
    QVERIFY(primera.Esperar("primera"));
    primera.Decir("jugar 2=057.000.000");
    QVERIFY(primera.Esperar("guardado 1"));
    const QString llamada = aqui + "/" + kLlamada;
    QVERIFY(QFileInfo::exists(llamada));
    if (antes == "limpiada") {
        for (const QString& nombre : QDir(aqui).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (nombre != kArchivoPartida)
                QVERIFY(QFile::remove(aqui + "/" + nombre));
    } else if (antes == "rm") {
        // It may fail, if the game made its call point again between rm's
        // removals: the folder stays, which is just as safe.
        QProcess::execute("rm", {"-rf", aqui});
    } else if (antes == "movida") {
        QVERIFY(QDir().rename(aqui, aqui + ".copia"));
    } else if (antes == "borrada" || antes == "rehecha") {
        // Moved away first, as a file manager's bin does.
        QVERIFY(QDir().rename(aqui, aqui + ".vieja"));
        QCOMPARE(QProcess::execute("rm", {"-rf", aqui + ".vieja"}), 0);
        if (antes == "rehecha")  // unless the game was first
            QVERIFY(QDir().mkdir(aqui) || QFileInfo(aqui).isDir());
    }
    // The running game answers again once its call point is back.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(llamada).exists() && !QFileInfo(llamada).isFile(), 30000);
    const QStringList huella = Huella(aqui);
    QVERIFY(huella.size() >= 1);  // the call point at least

    std::vector<std::unique_ptr<Hijo>> otras;
    for (int i = 0; i < llamadas; ++i) {
        otras.push_back(std::make_unique<Hijo>(GUARDIA_PRUEBA, QStringList(), env));
        if (aLaVez)
            continue;
        QVERIFY(otras.back()->Terminar());
        QVERIFY(primera.Esperar("llamada"));
    }
    for (auto& otra : otras) {
        QVERIFY(!aLaVez || otra->Terminar());
        QCOMPARE(otra->proceso().exitStatus(), QProcess::NormalExit);
        QCOMPARE(otra->proceso().exitCode(), 0);
        QCOMPARE(otra->Lineas(), QList<QByteArray>{"contestada"});
    }
    if (aLaVez)
        for (int i = 0; i < llamadas; ++i)
            QVERIFY2(primera.Esperar("llamada"), qPrintable(QString("llamada %1").arg(i + 1)));
    QCOMPARE(Huella(aqui), huella);

    QCOMPARE(test::JugarYTerminar(primera, aqui), QString("2=057.000.000 3=000.000.000.058"));
    QVERIFY(!QFileInfo::exists(llamada));  // a game that ends takes its socket with it
}

void TstGuardia::primeraQueNoContesta_data() {
    QTest::addColumn<bool>("detenida");
    QTest::newRow("cerrojo sin nadie que escuche") << false;
    QTest::newRow("partida detenida") << true;
}

// A running game that does not answer (it holds the lock but listens to no
// one, or it is stopped): the call fails, and the folder is as it was.
void TstGuardia::primeraQueNoContesta() {
    QFETCH(bool, detenida);
    Hijo colgada(GUARDIA_PRUEBA, detenida ? QStringList() : QStringList{"--solo-cerrojo"}, mEnv);
    QVERIFY(colgada.Esperar(detenida ? "primera" : "cerrojo"));
    if (detenida)
        QVERIFY(colgada.Senal(SIGSTOP));
    const auto seguir = qScopeGuard([&] { colgada.Senal(SIGCONT); });
    const QStringList antes = Huella(carpeta());
    Hijo otra(GUARDIA_PRUEBA, {}, mEnv);
    QVERIFY(otra.Terminar());
    QVERIFY2(!detenida || colgada.Detenido(), "la partida detenida siguió mientras se la llamaba: un SIGCONT que no es de la prueba");
    QCOMPARE(otra.proceso().exitCode(), 1);
    QCOMPARE(otra.Lineas(), QList<QByteArray>{"sin respuesta"});
    QCOMPARE(Huella(carpeta()), antes);
}

// The lock goes with the process: after a crash the next start is the game.
void TstGuardia::partidaCaidaNoCierraElPaso() {
    {
        Hijo caida(GUARDIA_PRUEBA, {}, mEnv);
        QVERIFY(caida.Esperar("primera"));
        caida.Decir("jugar 2=057.000.000");
        QVERIFY(caida.Esperar("guardado 1"));
        caida.proceso().kill();
        QVERIFY(caida.Terminar());
    }
    Hijo siguiente(GUARDIA_PRUEBA, {}, mEnv);
    QVERIFY(siguiente.Esperar("primera"));
    Hijo otra(GUARDIA_PRUEBA, {}, mEnv);
    QVERIFY(otra.Terminar());
    QCOMPARE(otra.proceso().exitCode(), 0);
    QVERIFY(siguiente.Esperar("llamada"));
}

// Without a safe data folder there is no saved game to share: every start
// is a game of its own.
void TstGuardia::sinCarpetaNoHayQueGuardar() {
    QVERIFY(QDir().mkpath(mDir->path() + "/datos"));
    QFile estorbo(carpeta());
    QVERIFY(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    Hijo primera(GUARDIA_PRUEBA, {}, mEnv);
    QVERIFY(primera.Esperar("primera"));
    Hijo segunda(GUARDIA_PRUEBA, {}, mEnv);
    QVERIFY(segunda.Esperar("primera"));
}

QTEST_GUILESS_MAIN(TstGuardia)
#include "tst_guardia.moc"
