// SPDX-License-Identifier: GPL-3.0-or-later
// One game per data folder, as the window sees it: a second start brings the
// running game forward and ends without writing anything; the running game's
// file keeps every move; a running game that does not answer is told of in a
// message. The lock and the call themselves are tested in tests/storage.

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>
#include <csignal>
#include <thread>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "partida_unica.h"
#include "procesos.h"

using namespace mirlavoz;

using mirlavoz::test::Hijo;
using mirlavoz::test::Huella;

namespace {
constexpr char kLlamada[] = ".Mirlavoz_Doblaje_1.llamada~mirlavoz";
constexpr char kCerrojo[] = ".Mirlavoz_Doblaje_1.cerrojo~mirlavoz";

bool EsSocket(const QString& ruta) {
    struct stat st {};
    return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// A connection to the socket at ruta, or -1.
int Conectar(const QString& ruta) {
    sockaddr_un dir {};
    dir.sun_family = AF_UNIX;
    const QByteArray r = QFile::encodeName(ruta);
    if (size_t(r.size()) >= sizeof dir.sun_path)
        return -1;
    std::memcpy(dir.sun_path, r.constData(), size_t(r.size()));
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval plazo{1, 0};  // a queue kept full does not hold the test for ever
    if (s >= 0)
        ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &plazo, sizeof plazo);
    if (s >= 0 && ::connect(s, reinterpret_cast<const sockaddr*>(&dir), sizeof dir) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

QByteArray Aviso(const char* texto, const QString& ruta = {}) {
    return "aviso " + (ruta.isNull() ? QString::fromUtf8(texto) : QString::fromUtf8(texto).arg(ruta)).toUtf8();
}

int Contar(const QList<QByteArray>& lineas, const QByteArray& linea) { return int(lineas.count(linea)); }
}  // namespace

class TstPartidaUnica : public QObject {
    Q_OBJECT

private slots:
    void init();
    void segundaPartidaTraeLaPrimera_data();
    void segundaPartidaTraeLaPrimera();
    void primeraQueNoContesta_data();
    void primeraQueNoContesta();
    void ataque_data();
    void ataque();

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
}

// A running game that does not answer (it holds the lock but listens to no
// one, or it is stopped and its socket only queues the call): the second
// start says so in a message and ends with failure, still writing nothing.
void TstPartidaUnica::primeraQueNoContesta() {
    QFETCH(QString, como);
    const bool detenida = como == "detenida";
    Hijo colgada(PARTIDA_UNICA_PRUEBA, como == "colgada" ? QStringList{"--solo-cerrojo"} : QStringList(), mEnv);
    QVERIFY(colgada.Esperar(como == "colgada" ? "cerrojo" : "primera"));
    if (detenida)
        QVERIFY(colgada.Senal(SIGSTOP));
    const auto seguir = qScopeGuard([&] { colgada.Senal(SIGCONT); });
    const QStringList antes = Huella(carpeta());
    Hijo otra(PARTIDA_UNICA_PRUEBA, {}, mEnv);
    QVERIFY(otra.Terminar());
    QVERIFY2(!detenida || colgada.Detenido(), "la partida detenida siguió mientras se la llamaba: un SIGCONT que no es de la prueba");
    QCOMPARE(otra.proceso().exitCode(), 1);
    QCOMPARE(otra.Lineas(), (QList<QByteArray>{
        "aviso El juego ya está abierto, pero no se ha podido traer su ventana al frente.", "otra 1"}));
    QCOMPARE(Huella(carpeta()), antes);
}

void TstPartidaUnica::ataque_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("hace");  // what the attack needs of this machine
    // Another user opened the folder while it was open to all, and holds its
    // flock; or holds the lock file itself.
    QTest::newRow("otro usuario con la carpeta cogida") << "carpeta ajena" << "otro usuario";
    QTest::newRow("otro usuario con el cerrojo") << "cerrojo ajeno" << "otro usuario";
    // A backup put back with everything readable: another user locked the
    // lock file itself before the game started.
    QTest::newRow("otro usuario con el cerrojo de una copia") << "cerrojo suelto" << "otro usuario";
    // Held by a program the game cannot see (another pid namespace): not
    // taken for a game of the player's.
    QTest::newRow("cerrojo de un programa que no se ve") << "cerrojo oculto" << "otro espacio de procesos";
    // The folder goes with the window open: the saved game is back in the
    // new one at once, before the window closes.
    QTest::newRow("carpeta borrada con rm -rf") << "rm" << "";
    QTest::newRow("carpeta apartada") << "movida" << "";
    QTest::newRow("estorbo en la llamada, quitado luego") << "estorbo" << "";
    QTest::newRow("llamantes que no dicen nada") << "mudos" << "";
    QTest::newRow("riada de conexiones") << "riada" << "";
    QTest::newRow("partida detenida y carpeta borrada") << "detenida" << "";
    QTest::newRow("partida sin inotify y carpeta borrada") << "sin inotify" << "";
    QTest::newRow("llamada abandonada con la partida detenida") << "abandonada" << "";
    QTest::newRow("SIGTERM") << "SIGTERM" << "";
    QTest::newRow("SIGHUP") << "SIGHUP" << "";
    QTest::newRow("SIGINT") << "SIGINT" << "";
    QTest::newRow("disco de solo lectura") << "solo lectura" << "montar";
    QTest::newRow("disco sin inodos libres") << "sin inodos" << "montar";
    QTest::newRow("ruta larga sin /proc") << "sin proc" << "montar";
}

// What an attacker does to the one-game guard, as the player and as
// another user: the player always gets one game, with every move kept, and
// only true messages.
void TstPartidaUnica::ataque() {
    QFETCH(QString, caso);
    QFETCH(QString, hace);
    if (!hace.isEmpty() && ::geteuid() != 0)
        QSKIP(qPrintable("hace falta ser root para " + hace));
    if (hace == "otro usuario" &&
        (QStandardPaths::findExecutable("setpriv").isEmpty() || QStandardPaths::findExecutable("flock").isEmpty()))
        QSKIP("hacen falta setpriv y flock para actuar como otro usuario");
    if (hace == "montar" && QProcess::execute("unshare", {"-m", "true"}) != 0)
        QSKIP("aquí no se puede montar un sistema de archivos (hace falta CAP_SYS_ADMIN)");
    if (hace == "otro espacio de procesos" && QProcess::execute("unshare", {"-p", "-f", "--mount-proc", "true"}) != 0)
        QSKIP("aquí no se puede abrir otro espacio de procesos (hace falta CAP_SYS_ADMIN)");
    QProcessEnvironment env = mEnv;
    QString aqui = carpeta();
    if (caso == "sin proc") {
        // Without /proc the socket's address is the folder's path: too long.
        const QString larga = mDir->path() + "/" + QString(120, 'x');
        QVERIFY(QDir().mkpath(larga));
        env.insert("XDG_DATA_HOME", larga);
        aqui = larga + "/Mirlavoz";
    }
    const QString llamada = aqui + "/" + kLlamada;
    const auto otra = [&](int salida) {
        Hijo h(PARTIDA_UNICA_PRUEBA, {}, env);
        if (!h.Terminar())
            return false;
        const bool ok = h.proceso().exitStatus() == QProcess::NormalExit && h.proceso().exitCode() == salida;
        if (!ok)
            qWarning() << h.Lineas();
        return ok;
    };
    const auto guardado = [&] {
        QFile f(aqui + "/" + kArchivoPartida);
        Juego juego;
        return f.open(QIODevice::ReadOnly) && LeerPartida(f.readAll(), juego) ? test::Estado(juego) : QString("nada");
    };
    const auto sinAvisos = [](Hijo& h) {
        for (const QByteArray& l : h.Lineas())
            if (l.startsWith("aviso"))
                return false;
        return true;
    };
    const QStringList comoNadie{"--reuid=65534", "--regid=65534", "--clear-groups"};
    const auto nadie = [] {
        const passwd* pw = ::getpwuid(65534);
        return pw ? QString::fromLocal8Bit(pw->pw_name) : QString("65534");
    };
    std::unique_ptr<Hijo> ajeno;
    if (caso == "carpeta ajena") {
        QVERIFY(QDir().mkpath(aqui));
        for (const QString& r : {mDir->path(), mDir->path() + "/datos", aqui})
            QCOMPARE(::chmod(QFile::encodeName(r).constData(), 0755), 0);
        ajeno = std::make_unique<Hijo>("setpriv", comoNadie + QStringList{"flock", "-n", aqui, "sh", "-c", "echo cogido; exec cat"}, env);
        QVERIFY(ajeno->Esperar("cogido"));
    } else if (caso == "cerrojo ajeno" || caso == "cerrojo oculto" || caso == "cerrojo suelto" || caso == "solo lectura") {
        Hijo antes(PARTIDA_UNICA_PRUEBA, {}, env);
        QVERIFY(antes.Esperar("primera"));
        antes.Decir("jugar 2=057.000.000");
        QVERIFY(antes.Esperar("guardado 1"));
        antes.Decir("fin");
        QVERIFY(antes.Terminar());
        if (caso == "cerrojo suelto") {
            for (const QString& r : {mDir->path(), mDir->path() + "/datos", aqui})
                QCOMPARE(::chmod(QFile::encodeName(r).constData(), 0755), 0);
            QCOMPARE(::chmod(QFile::encodeName(aqui + "/" + kCerrojo).constData(), 0644), 0);
            ajeno = std::make_unique<Hijo>(
                "setpriv", comoNadie + QStringList{"flock", "-n", aqui + "/" + kCerrojo, "sh", "-c", "echo cogido; exec cat"}, env);
            QVERIFY(ajeno->Esperar("cogido"));
        } else if (caso == "cerrojo oculto") {
            ajeno = std::make_unique<Hijo>("flock", QStringList{aqui + "/" + kCerrojo, "sh", "-c", "echo cogido; exec cat"}, env);
            QVERIFY(ajeno->Esperar("cogido"));
        } else if (caso == "cerrojo ajeno") {
            // Taken as root, held on as another user: as a program that
            // opened it while it was open to others would.
            ajeno = std::make_unique<Hijo>(
                "flock", QStringList{"-F", aqui + "/" + kCerrojo, "setpriv"} + comoNadie + QStringList{"sh", "-c", "echo cogido; exec cat"}, env);
            QVERIFY(ajeno->Esperar("cogido"));
        }
    } else if (caso == "estorbo") {
        QVERIFY(QDir().mkpath(llamada + "/dentro"));
    }
    const QStringList huella = Huella(aqui);

    QString programa = PARTIDA_UNICA_PRUEBA;
    QStringList argumentos;
    if (caso == "solo lectura") {
        programa = "unshare";
        argumentos = QStringList{"-m", "sh", "-c", R"(mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1" && exec "$2")",
                                 "sh", aqui, PARTIDA_UNICA_PRUEBA};
    } else if (caso == "cerrojo oculto") {
        programa = "unshare";
        argumentos = QStringList{"-p", "-f", "--mount-proc", PARTIDA_UNICA_PRUEBA};
    } else if (caso == "sin inotify") {
        QProcessEnvironment sin = env;
        sin.insert("LD_PRELOAD", SIN_INOTIFY);
        env = sin;
    } else if (caso == "sin inodos") {
        // Room for the folder and its lock, not for the socket.
        QVERIFY(QDir().mkpath(mDir->path() + "/datos"));
        programa = "unshare";
        argumentos = QStringList{"-m", "sh", "-c", R"(mount -t tmpfs -o nr_inodes=3 none "$1" && exec "$2")", "sh",
                                 mDir->path() + "/datos", PARTIDA_UNICA_PRUEBA};
    } else if (caso == "sin proc") {
        programa = "unshare";
        argumentos = QStringList{"-m", "sh", "-c", R"(mount -t tmpfs none /proc && exec "$1")", "sh", PARTIDA_UNICA_PRUEBA};
    }
    Hijo primera(programa, argumentos, env);
    env.remove("LD_PRELOAD");
    QVERIFY(primera.Esperar("primera"));
    const auto seguir = qScopeGuard([&] { primera.Senal(SIGCONT); });

    if (caso == "carpeta ajena" || caso == "cerrojo suelto") {
        QVERIFY(sinAvisos(primera));
        QCOMPARE(QFileInfo(aqui).permissions() & (QFile::ReadOther | QFile::ExeOther), QFile::Permissions());
        QVERIFY(otra(0));
        QVERIFY(primera.Esperar("al frente"));
    } else if (caso == "cerrojo ajeno" || caso == "cerrojo oculto") {
        // Told plainly, playing without the folder; never "already open".
        QCOMPARE(Contar(primera.Lineas(), caso == "cerrojo ajeno" ? Aviso(kMensajeCerrojoAjeno, nadie())
                                                                   : Aviso(kMensajeCerrojoDesconocido)), 1);
        primera.Decir("jugar 3=000.000.000.058");
        QVERIFY(primera.Esperar("guardado 0"));
        QCOMPARE(Huella(aqui), huella);
        QVERIFY(otra(0));  // the game this user has open comes forward
        QVERIFY(primera.Esperar("al frente"));
        return;
    } else if (caso == "rm" || caso == "movida") {
        primera.Decir("jugar 2=057.000.000");
        QVERIFY(primera.Esperar("guardado 1"));
        if (caso == "rm")
            QProcess::execute("rm", {"-rf", aqui});
        else
            QVERIFY(QDir().rename(aqui, aqui + ".copia"));
        QTRY_VERIFY_WITH_TIMEOUT(EsSocket(llamada), 30000);
        QCOMPARE(guardado(), QString("2=057.000.000"));
        primera.Decir("fin");
        QVERIFY(primera.Terminar());
        QCOMPARE(guardado(), QString("2=057.000.000"));
        QVERIFY(sinAvisos(primera));
        return;
    } else if (caso == "estorbo") {
        // Later starts reach the game another way: nothing to tell.
        QVERIFY(sinAvisos(primera));
        QVERIFY(otra(0));
        QVERIFY(primera.Esperar("al frente"));
        QCOMPARE(QProcess::execute("rm", {"-rf", llamada}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(EsSocket(llamada), 10000);
        QVERIFY(otra(0));
        QVERIFY(primera.Esperar("al frente"));
    } else if (caso == "mudos") {
        std::vector<int> mudos;
        const auto cerrar = qScopeGuard([&] {
            for (const int fd : mudos)
                ::close(fd);
        });
        for (int i = 0; i < 200; ++i) {
            mudos.push_back(Conectar(llamada));
            QVERIFY(mudos.back() >= 0);
        }
        QVERIFY(otra(0));
        QVERIFY(primera.Esperar("al frente"));
    } else if (caso == "riada") {
        std::atomic<bool> parar = false;
        std::thread riada([&] {
            while (!parar)
                if (const int fd = Conectar(llamada); fd >= 0)
                    ::close(fd);
        });
        const auto fin = qScopeGuard([&] {
            parar = true;
            riada.join();
        });
        QVERIFY(otra(0));
        QVERIFY(primera.Esperar("al frente"));
        primera.Decir("jugar 2=057.000.000");
        QVERIFY(primera.Esperar("guardado 1"));
    } else if (caso == "detenida") {
        primera.Decir("jugar 2=057.000.000");
        QVERIFY(primera.Esperar("guardado 1"));
        QVERIFY(primera.Senal(SIGSTOP));
        QCOMPARE(QProcess::execute("rm", {"-rf", aqui}), 0);
        // Not a second window on the same saved game.
        Hijo segunda(PARTIDA_UNICA_PRUEBA, {}, env);
        QVERIFY(segunda.Terminar());
        QVERIFY2(primera.Detenido(), "la partida detenida siguió mientras se la llamaba: un SIGCONT que no es de la prueba");
        QCOMPARE(segunda.Lineas(), (QList<QByteArray>{Aviso(kMensajeSinRespuesta), "otra 1"}));
        QVERIFY(primera.Senal(SIGCONT));
        QTRY_VERIFY_WITH_TIMEOUT(EsSocket(llamada), 30000);
        QCOMPARE(guardado(), QString("2=057.000.000"));
    } else if (caso == "sin inotify") {
        primera.Decir("jugar 2=057.000.000");
        QVERIFY(primera.Esperar("guardado 1"));
        QCOMPARE(QProcess::execute("rm", {"-rf", aqui}), 0);
        // The game that cannot see its folder go is found all the same, and
        // makes it again with the saved game.
        QVERIFY(otra(0));
        QVERIFY(primera.Esperar("al frente"));
        QTRY_VERIFY_WITH_TIMEOUT(EsSocket(llamada), 30000);
        QCOMPARE(guardado(), QString("2=057.000.000"));
    } else if (caso == "abandonada") {
        QVERIFY(primera.Senal(SIGSTOP));
        const bool sinRespuesta = otra(1);
        QVERIFY2(primera.Detenido(), "la partida detenida siguió mientras se la llamaba: un SIGCONT que no es de la prueba");
        QVERIFY(sinRespuesta);
        QVERIFY(primera.Senal(SIGCONT));
        // Calls are taken in order: the abandoned one comes first.
        QVERIFY(otra(0));
        QVERIFY(primera.Esperar("al frente"));
        primera.Decir("jugar 2=057.000.000");
        QVERIFY(primera.Esperar("guardado 1"));
        QCOMPARE(Contar(primera.Lineas(), "al frente"), 1);
    } else if (caso.startsWith("SIG")) {
        QVERIFY(EsSocket(llamada));
        const int senal = caso == "SIGTERM" ? SIGTERM : caso == "SIGHUP" ? SIGHUP : SIGINT;
        QVERIFY(primera.Senal(senal));
        QVERIFY(primera.Terminar());
        QVERIFY(!QFileInfo::exists(llamada) && !QFileInfo(llamada).isSymLink());
        return;
    } else if (caso == "solo lectura") {
        QCOMPARE(Contar(primera.Lineas(), Aviso(kMensajeSoloLectura, aqui)), 1);
        QVERIFY(!primera.Lineas().join('\n').contains(QString::fromUtf8(kMensajeSinLlamada).section(':', 0, 0).toUtf8()));
        primera.Decir("jugar 3=000.000.000.058");
        QVERIFY(primera.Esperar("guardado 0"));
        QCOMPARE(Contar(primera.Lineas(), Aviso(kMensajeSoloLectura, aqui)), 1);
        QVERIFY(otra(0));
        QVERIFY(primera.Esperar("al frente"));
        QCOMPARE(guardado(), QString("2=057.000.000"));
        return;
    } else if (caso == "sin inodos") {
        QCOMPARE(Contar(primera.Lineas(), Aviso(kMensajeDiscoLleno, aqui)), 1);
        QVERIFY(!primera.Lineas().join('\n').contains(QString::fromUtf8(kMensajeSinLlamada).section(':', 0, 0).toUtf8()));
        primera.Decir("fin");
        QVERIFY(primera.Terminar());
        return;
    } else if (caso == "sin proc") {
        QVERIFY(sinAvisos(primera));
        QVERIFY(EsSocket(llamada));  // made from within the folder, by its name alone
        QVERIFY(otra(0));
        QVERIFY(primera.Esperar("al frente"));
    }
    if (!primera.Lineas().contains("guardado 1")) {
        primera.Decir("jugar 2=057.000.000");
        QVERIFY(primera.Esperar("guardado 1"));
    }
    QCOMPARE(test::JugarYTerminar(primera, aqui), QString("2=057.000.000 3=000.000.000.058"));
}

QTEST_GUILESS_MAIN(TstPartidaUnica)
#include "tst_partida_unica.moc"
