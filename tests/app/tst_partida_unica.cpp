// One game per data folder, as the window sees it: a second start brings the
// running game forward and ends without writing anything; the running game's
// file keeps every move; a running game that does not answer is told of in a
// message. The lock and the call themselves are tested in tests/storage.

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "partida_unica.h"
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
    QTest::addColumn<int>("veces");  // later starts at the same moment
    QTest::newRow("el juego") << JUEGO << 1;
    QTest::newRow("el mismo arranque") << PARTIDA_UNICA_PRUEBA << 1;
    // The launcher double-clicked, and then some.
    QTest::newRow("el juego, ocho a la vez") << JUEGO << 8;
    QTest::newRow("el mismo arranque, ocho a la vez") << PARTIDA_UNICA_PRUEBA << 8;
}

// Every later start ends at once with success, having written nothing; the
// first is asked to come forward by each and goes on saving every move.
void TstPartidaUnica::segundaPartidaTraeLaPrimera() {
    QFETCH(QString, segunda);
    QFETCH(int, veces);
    Hijo primera(PARTIDA_UNICA_PRUEBA, {}, mEnv);
    QVERIFY(primera.Esperar("primera"));
    primera.Decir("jugar 2=057.000.000");
    QVERIFY(primera.Esperar("guardado 1"));
    const QStringList antes = Huella(carpeta());
    QVERIFY(antes.size() >= 2);  // the saved game and the lock at least
    const QStringList cacheAntes = Huella(mDir->path() + "/cache/Mirlavoz");

    std::vector<std::unique_ptr<Hijo>> otras;
    for (int i = 0; i < veces; ++i)
        otras.push_back(std::make_unique<Hijo>(segunda, QStringList(), mEnv));
    for (auto& otra : otras) {
        QVERIFY(otra->Terminar());
        QCOMPARE(otra->proceso().exitStatus(), QProcess::NormalExit);
        QCOMPARE(otra->proceso().exitCode(), 0);
    }
    for (int i = 0; i < veces; ++i)
        QVERIFY2(primera.Esperar("al frente"), qPrintable(QString("llamada %1").arg(i + 1)));
    QCOMPARE(Huella(carpeta()), antes);
    QCOMPARE(Huella(mDir->path() + "/cache/Mirlavoz"), cacheAntes);

    QCOMPARE(test::JugarYTerminar(primera, carpeta()), QString("2=057.000.000 3=000.000.000.058"));
    QVERIFY(!primera.Lineas().join('\n').contains("aviso"));
}

void TstPartidaUnica::primeraQueNoContesta_data() {
    QTest::addColumn<QString>("como");
    QTest::newRow("cerrojo sin nadie que escuche") << "colgada";
    QTest::newRow("partida detenida") << "detenida";
    // A folder of the player's own at the call point: the running game says
    // so, with its path, and keeps the lock.
    QTest::newRow("carpeta del jugador donde se llama") << "ocupada";
}

// A running game that does not answer (it holds the lock but listens to no
// one, or it is stopped and its socket only queues the call): the second
// start says so in a message and ends with failure, still writing nothing.
void TstPartidaUnica::primeraQueNoContesta() {
    QFETCH(QString, como);
    const bool detenida = como == "detenida";
    const QString llamada = carpeta() + "/.Mirlavoz_Doblaje_1.llamada~mirlavoz";
    if (como == "ocupada")
        QVERIFY(QDir().mkpath(llamada + "/dentro"));
    Hijo colgada(PARTIDA_UNICA_PRUEBA, como == "colgada" ? QStringList{"--solo-cerrojo"} : QStringList(), mEnv);
    QVERIFY(colgada.Esperar(como == "colgada" ? "cerrojo" : "primera"));
    if (como == "ocupada")
        QCOMPARE(colgada.Lineas().first(),
                 "aviso " + QString::fromUtf8(kMensajeSinLlamada).arg(llamada).toUtf8());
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
