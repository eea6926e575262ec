// One game per data folder: the lock keeps a second start out, and its call
// reaches the running game, which answers; a start that finds the lock taken
// writes nothing in the folder; the lock goes with the process that held it.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "procesos.h"

using namespace mirlavoz;
using mirlavoz::test::Hijo;
using mirlavoz::test::Huella;

class TstGuardia : public QObject {
    Q_OBJECT

private slots:
    void init();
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

void TstGuardia::llamadaContestada_data() {
    QTest::addColumn<int>("llamadas");
    QTest::newRow("una") << 1;
    QTest::newRow("tres, una tras otra") << 3;
}

// Each later start is answered and ends with success, having written
// nothing; the running game hears each call and goes on saving.
void TstGuardia::llamadaContestada() {
    QFETCH(int, llamadas);
    Hijo primera(GUARDIA_PRUEBA, {}, mEnv);
    QVERIFY(primera.Esperar("primera"));
    primera.Decir("jugar 2=057.000.000");
    QVERIFY(primera.Esperar("guardado 1"));
    const QStringList antes = Huella(carpeta());
    QVERIFY(antes.size() >= 2);  // the saved game and the lock at least

    for (int i = 0; i < llamadas; ++i) {
        Hijo otra(GUARDIA_PRUEBA, {}, mEnv);
        QVERIFY(otra.Terminar());
        QCOMPARE(otra.proceso().exitCode(), 0);
        QCOMPARE(otra.Lineas(), QList<QByteArray>{"contestada"});
        QVERIFY(primera.Esperar("llamada"));
        QCOMPARE(Huella(carpeta()), antes);
    }

    QCOMPARE(test::JugarYTerminar(primera, carpeta()), QString("2=057.000.000 3=000.000.000.058"));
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
        QCOMPARE(::kill(pid_t(colgada.proceso().processId()), SIGSTOP), 0);
    const auto seguir = qScopeGuard([&] { ::kill(pid_t(colgada.proceso().processId()), SIGCONT); });
    const QStringList antes = Huella(carpeta());
    Hijo otra(GUARDIA_PRUEBA, {}, mEnv);
    QVERIFY(otra.Terminar());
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
