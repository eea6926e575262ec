// One game per data folder: a second start brings the running game forward
// and ends without writing anything; the running game's file keeps every
// move; a game that crashed does not keep the next one out.

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>

#include "estado.h"
#include "juego.h"
#include "partida.h"

using namespace mirlavoz;

namespace {
// A child process whose stdout is read line by line.
class Hijo {
public:
    Hijo(const QString& programa, const QStringList& argumentos, const QProcessEnvironment& env) {
        mProceso.setProcessEnvironment(env);
        mProceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProceso.start(programa, argumentos);
    }
    ~Hijo() {
        if (mProceso.state() != QProcess::NotRunning) {
            mProceso.kill();
            mProceso.waitForFinished();
        }
    }
    // Waits (30 s at most) for a line that reads exactly linea.
    bool Esperar(const QByteArray& linea) {
        const QDeadlineTimer plazo(30000);
        for (;;) {
            while (mProceso.canReadLine()) {
                const QByteArray l = mProceso.readLine().trimmed();
                mLineas << l;
                if (l == linea)
                    return true;
            }
            if (plazo.hasExpired() || (!mProceso.waitForReadyRead(int(plazo.remainingTime())) && !mProceso.canReadLine()))
                return false;
        }
    }
    void Decir(const QByteArray& orden) { mProceso.write(orden + '\n'); }
    bool Terminar() { return mProceso.waitForFinished(30000); }
    QProcess& proceso() { return mProceso; }
    QList<QByteArray> Lineas() {
        mLineas += mProceso.readAllStandardOutput().trimmed().split('\n');
        return mLineas;
    }

private:
    QProcess mProceso;
    QList<QByteArray> mLineas;
};

// Every entry of the folder with its bytes' digest and its change time: a
// start that writes anything, even the same bytes, shows.
QStringList Huella(const QString& carpeta) {
    QStringList huella;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString ruta = it.next();
        struct stat st {};
        ::lstat(QFile::encodeName(ruta).constData(), &st);
        QFile f(ruta);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        huella << QString("%1 %2 %3.%4 %5")
                      .arg(it.fileName())
                      .arg(st.st_mode, 0, 8)
                      .arg(st.st_ctim.tv_sec)
                      .arg(st.st_ctim.tv_nsec)
                      .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
    }
    huella.sort();
    return huella;
}
}  // namespace

class TstPartidaUnica : public QObject {
    Q_OBJECT

private slots:
    void init();
    void segundaPartidaTraeLaPrimera_data();
    void segundaPartidaTraeLaPrimera();
    void primeraQueNoContesta_data();
    void primeraQueNoContesta();
    void partidaCaidaNoCierraElPaso();

private:
    std::unique_ptr<QTemporaryDir> mDir;
    QProcessEnvironment mEnv;
    QString carpeta() const { return mDir->path() + "/datos/Mirlavoz"; }
};

void TstPartidaUnica::init() {
    mDir = std::make_unique<QTemporaryDir>();
    mEnv = QProcessEnvironment::systemEnvironment();
    mEnv.insert("XDG_DATA_HOME", mDir->path() + "/datos");
    mEnv.insert("XDG_CACHE_HOME", mDir->path() + "/cache");
    mEnv.insert("QT_QPA_PLATFORM", "offscreen");
    mEnv.insert("SDL_AUDIODRIVER", "dummy");
    QVERIFY(QDir().mkpath(mDir->path() + "/run"));
    QVERIFY(QFile::setPermissions(mDir->path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    mEnv.insert("XDG_RUNTIME_DIR", mDir->path() + "/run");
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

    primera.Decir("jugar 3=000.000.000.058");
    QVERIFY(primera.Esperar("guardado 1"));
    primera.Decir("fin");
    QVERIFY(primera.Terminar());
    QFile f(carpeta() + "/Mirlavoz_Doblaje_1.ini");
    QVERIFY(f.open(QIODevice::ReadOnly));
    Juego juego;
    QVERIFY(fbolLeerPartida(f.readAll(), juego));
    QCOMPARE(test::Estado(juego), QString("2=057.000.000 3=000.000.000.058"));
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

// The lock goes with the process: after a crash the next start is the game.
void TstPartidaUnica::partidaCaidaNoCierraElPaso() {
    {
        Hijo caida(PARTIDA_UNICA_PRUEBA, {}, mEnv);
        QVERIFY(caida.Esperar("primera"));
        caida.Decir("jugar 2=057.000.000");
        QVERIFY(caida.Esperar("guardado 1"));
        caida.proceso().kill();
        QVERIFY(caida.Terminar());
    }
    Hijo siguiente(PARTIDA_UNICA_PRUEBA, {}, mEnv);
    QVERIFY(siguiente.Esperar("primera"));
    Hijo otra(PARTIDA_UNICA_PRUEBA, {}, mEnv);
    QVERIFY(otra.Terminar());
    QCOMPARE(otra.proceso().exitCode(), 0);
    QVERIFY(siguiente.Esperar("al frente"));
}

QTEST_GUILESS_MAIN(TstPartidaUnica)
#include "tst_partida_unica.moc"
