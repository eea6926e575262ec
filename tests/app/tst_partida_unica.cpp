// One game per data folder, as the window sees it: a second start brings the
// running game forward and ends without writing anything; the running game's
// file keeps every move; a running game that does not answer is told of in a
// message. The lock and the call themselves are tested in tests/storage.

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "procesos.h"

using namespace mirlavoz;

using mirlavoz::test::Hijo;
using mirlavoz::test::Huella;

class TstPartidaUnica : public QObject {
    Q_OBJECT

private slots:
    void init();
    void segundaPartidaTraeLaPrimera_data();
    void segundaPartidaTraeLaPrimera();
    void primeraQueNoContesta_data();
    void primeraQueNoContesta();

private:
    std::unique_ptr<QTemporaryDir> mDir;
    QProcessEnvironment mEnv;
    QString carpeta() const { return mDir->path() + "/datos/Mirlavoz"; }
};

void TstPartidaUnica::init() {
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mirlavoz::test::PrepararEntorno(mDir->path(), mEnv));
}

void TstPartidaUnica::segundaPartidaTraeLaPrimera_data() {
    QTest::addColumn<QString>("segunda");
    QTest::newRow("el juego") << JUEGO;
    QTest::newRow("el mismo arranque") << PARTIDA_UNICA_PRUEBA;
}

// The second start ends at once with success, having written nothing; the
// first is asked to come forward and goes on saving every move.
void TstPartidaUnica::segundaPartidaTraeLaPrimera() {
    QFETCH(QString, segunda);
    Hijo primera(PARTIDA_UNICA_PRUEBA, {}, mEnv);
    QVERIFY(primera.Esperar("primera"));
    primera.Decir("jugar 2=057.000.000");
    QVERIFY(primera.Esperar("guardado 1"));
    const QStringList antes = Huella(carpeta());
    QVERIFY(antes.size() >= 2);  // the saved game and the lock at least
    const QStringList cacheAntes = Huella(mDir->path() + "/cache/Mirlavoz");

    Hijo otra(segunda, {}, mEnv);
    QVERIFY(otra.Terminar());
    QCOMPARE(otra.proceso().exitStatus(), QProcess::NormalExit);
    QCOMPARE(otra.proceso().exitCode(), 0);
    QVERIFY(primera.Esperar("al frente"));
    QCOMPARE(Huella(carpeta()), antes);
    QCOMPARE(Huella(mDir->path() + "/cache/Mirlavoz"), cacheAntes);

    QCOMPARE(test::JugarYTerminar(primera, carpeta()), QString("2=057.000.000 3=000.000.000.058"));
    QVERIFY(!primera.Lineas().join('\n').contains("aviso"));
}

void TstPartidaUnica::primeraQueNoContesta_data() {
    QTest::addColumn<bool>("detenida");
    QTest::newRow("cerrojo sin nadie que escuche") << false;
    QTest::newRow("partida detenida") << true;
}

// A running game that does not answer (it holds the lock but listens to no
// one, or it is stopped and its socket only queues the call): the second
// start says so in a message and ends with failure, still writing nothing.
void TstPartidaUnica::primeraQueNoContesta() {
    QFETCH(bool, detenida);
    Hijo colgada(PARTIDA_UNICA_PRUEBA, detenida ? QStringList() : QStringList{"--solo-cerrojo"}, mEnv);
    QVERIFY(colgada.Esperar(detenida ? "primera" : "cerrojo"));
    if (detenida)
        QCOMPARE(::kill(pid_t(colgada.proceso().processId()), SIGSTOP), 0);
    const auto seguir = qScopeGuard([&] { ::kill(pid_t(colgada.proceso().processId()), SIGCONT); });
    const QStringList antes = Huella(carpeta());
    Hijo otra(PARTIDA_UNICA_PRUEBA, {}, mEnv);
    QVERIFY(otra.Terminar());
    QCOMPARE(otra.proceso().exitCode(), 1);
    QCOMPARE(otra.Lineas(), (QList<QByteArray>{
        "aviso El juego ya está abierto, pero no se ha podido traer su ventana al frente.", "otra 1"}));
    QCOMPARE(Huella(carpeta()), antes);
}

QTEST_GUILESS_MAIN(TstPartidaUnica)
#include "tst_partida_unica.moc"
