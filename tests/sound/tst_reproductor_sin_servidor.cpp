// SPDX-License-Identifier: GPL-3.0-or-later
// Without a sound server that answers the game still runs: presses play
// nothing, never wait for the server, never leave the button in "stop"
// mode, and sound comes back with the server.

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "pulse_privado.h"
#include "reproductor.h"
#include "sonido.h"
#include "wav.h"

using namespace mirlavoz;
using std::chrono::hours;
using std::chrono::milliseconds;

namespace {
constexpr int kTimeout = 20000;

// Silence, so that even a device found against all odds makes no noise.
QByteArray Bytes(int) { return test::Silencio(0.5); }

// A sound server that takes connections and never answers, as a hung one does.
class ServidorMudo {
public:
    explicit ServidorMudo(const QString& ruta) {
        mEscucha = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un dir{};
        dir.sun_family = AF_UNIX;
        const QByteArray r = QFile::encodeName(ruta);
        qstrncpy(dir.sun_path, r.constData(), sizeof dir.sun_path);
        mListo = mEscucha >= 0 && ::bind(mEscucha, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0 &&
                 ::listen(mEscucha, 8) == 0;
    }
    ~ServidorMudo() {
        Soltar();
        if (mEscucha >= 0)
            ::close(mEscucha);
    }
    bool Listo() const { return mListo; }
    // Takes the connections waiting; the number taken so far.
    int Aceptar() {
        for (int c; (c = ::accept4(mEscucha, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
            mConexiones.push_back(c);
        return int(mConexiones.size()) + mSoltadas;
    }
    // Whether every connection taken is still open at the client's end.
    bool SiguenAbiertas() const {
        for (int c : mConexiones) {
            char b;
            // What the client sent stays unanswered; an end of file means it gave up.
            if (::recv(c, &b, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
                return false;
        }
        return true;
    }
    // Hangs up on every client, as a server that finally fails does.
    void Soltar() {
        for (int c : mConexiones)
            ::close(c);
        mSoltadas += int(mConexiones.size());
        mConexiones.clear();
    }

private:
    int mEscucha = -1;
    bool mListo = false;
    int mSoltadas = 0;
    std::vector<int> mConexiones;
};
}  // namespace

class TstReproductorSinServidor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pulsarNoSuenaNiSeAtasca_data();
    void pulsarNoSuenaNiSeAtasca();
    void servidorColgadoNoDetieneLaPulsacion();
    void servidorQueTardaEnFallarYLuegoVuelve();

private:
    std::unique_ptr<QTemporaryDir> mDir;
};

void TstReproductorSinServidor::init() {
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(mDir->path() + "/run"));
    QVERIFY(QFile::setPermissions(mDir->path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(mDir->path() + "/cache"));
    // No sound server anywhere: a socket that does not exist, an empty
    // runtime folder, and no ALSA, OSS or PipeWire device to fall back on.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(mDir->path() + "/run"));
    qputenv("PULSE_SERVER", QFile::encodeName("unix:" + mDir->path() + "/run/no-existe"));
    qputenv("PIPEWIRE_REMOTE", "no-existe");
    qputenv("AUDIODEV", QFile::encodeName(mDir->path() + "/no-existe"));
    QFile vacio(mDir->path() + "/asound.conf");
    QVERIFY(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    qputenv("ALSA_CONFIG_PATH", QFile::encodeName(vacio.fileName()));
}

void TstReproductorSinServidor::cleanup() {
    for (const char* v : {"SDL_AUDIODRIVER", "PULSE_SERVER", "PIPEWIRE_REMOTE", "AUDIODEV", "ALSA_CONFIG_PATH"})
        qunsetenv(v);
    mDir.reset();
}

void TstReproductorSinServidor::pulsarNoSuenaNiSeAtasca_data() {
    QTest::addColumn<QByteArray>("controlador");
    QTest::newRow("PulseAudio sin servidor") << QByteArray("pulseaudio");
    QTest::newRow("el que SDL elija") << QByteArray();
    QTest::newRow("un controlador que no existe") << QByteArray("ninguno");
}

void TstReproductorSinServidor::pulsarNoSuenaNiSeAtasca() {
    QFETCH(QByteArray, controlador);
    if (controlador.isEmpty())
        qunsetenv("SDL_AUDIODRIVER");
    else
        qputenv("SDL_AUDIODRIVER", controlador);

    QElapsedTimer reloj;
    reloj.start();
    // Every press tries the device again, so each one meets the missing server.
    auto reproductor = CrearReproductorSdl({.reintento = milliseconds(0)});
    Sonido sonido(*reproductor, Bytes);
    const QString archivo = fstrCarpeta(Lugar::Cache) + "Mirlavoz_Doblaje_1_07.wav";
    for (int i = 0; i < 5; ++i) {
        // Each press goes all the way to a play request, which extracts the
        // file; a press taken for a stop would leave it missing.
        QFile::remove(archivo);
        sonido.ReproducirSonido(7);
        QCOMPARE(QFileInfo(archivo).size(), Bytes(7).size());
        QTRY_VERIFY_WITH_TIMEOUT(!reproductor->Sonando(), kTimeout);
        QVERIFY(reproductor->Estado() != EstadoDispositivo::Abierto);
    }
    sonido.PararSonido();
    QVERIFY(!reproductor->Sonando());
    reproductor.reset();
    // Figures only; a press that blocked would hit the test's time limit.
    qInfo("%s: construction, 5 presses and shutdown in %lld ms", QTest::currentDataTag(), reloj.elapsed());
}

// The server takes the connection and never answers. A press returns while
// the device thread still waits for it (the client has not given up), is
// taken back by a second press, and once the server finally fails, the
// failed device is not tried again before its time: presses meanwhile are
// refused at once and reach no server.
void TstReproductorSinServidor::servidorColgadoNoDetieneLaPulsacion() {
    const QString socket = mDir->path() + "/run/colgado";
    ServidorMudo mudo(socket);
    QVERIFY(mudo.Listo());
    qputenv("PULSE_SERVER", QFile::encodeName("unix:" + socket));
    qputenv("SDL_AUDIODRIVER", "pulseaudio");
    auto reproductor = CrearReproductorSdl({.reintento = hours(1), .caducidad = hours(1)});
    Sonido sonido(*reproductor, Bytes);

    reproductor->Preparar();
    QTRY_COMPARE_WITH_TIMEOUT(mudo.Aceptar(), 1, kTimeout);
    QCOMPARE(reproductor->Estado(), EstadoDispositivo::Abriendo);
    sonido.ReproducirSonido(7);
    QVERIFY(mudo.SiguenAbiertas());
    QVERIFY(reproductor->Sonando());  // waiting for the device, so a press now is a stop
    sonido.ReproducirSonido(7);
    QVERIFY(!reproductor->Sonando());
    sonido.ReproducirSonido(7);
    QVERIFY(reproductor->Sonando());
    QVERIFY(mudo.SiguenAbiertas());
    QCOMPARE(reproductor->Estado(), EstadoDispositivo::Abriendo);

    // SDL may try more than once: hang up on each try.
    QTRY_COMPARE_WITH_TIMEOUT((mudo.Aceptar(), mudo.Soltar(), reproductor->Estado()), EstadoDispositivo::EnEspera,
                              kTimeout);
    const int intentos = mudo.Aceptar();
    QVERIFY(!reproductor->Sonando());  // the waiting press is dropped
    for (int i = 0; i < 3; ++i) {
        sonido.ReproducirSonido(7);
        QVERIFY(!reproductor->Sonando());
    }
    reproductor.reset();  // joins the device thread: any connection it made is in
    QCOMPARE(mudo.Aceptar(), intentos);
}

// The first try meets a server that is slow to fail; when a working server
// is there, a later press plays.
void TstReproductorSinServidor::servidorQueTardaEnFallarYLuegoVuelve() {
    const QString socket = mDir->path() + "/run/colgado";
    ServidorMudo mudo(socket);
    QVERIFY(mudo.Listo());
    qputenv("PULSE_SERVER", QFile::encodeName("unix:" + socket));
    qputenv("SDL_AUDIODRIVER", "pulseaudio");
    auto reproductor = CrearReproductorSdl({.reintento = milliseconds(200)});
    Sonido sonido(*reproductor, [](int) { return test::Wav16(test::Muestras16(0.3, 440)); });
    sonido.ReproducirSonido(7);
    QTRY_COMPARE_WITH_TIMEOUT(mudo.Aceptar(), 1, kTimeout);
    QTRY_COMPARE_WITH_TIMEOUT((mudo.Aceptar(), mudo.Soltar(), reproductor->Estado()), EstadoDispositivo::EnEspera,
                              kTimeout);
    QVERIFY(!reproductor->Sonando());

    test::PulsePrivado pulse;
    QVERIFY2(pulse.Arrancar(), qPrintable(pulse.Error()));
    QTRY_VERIFY_WITH_TIMEOUT(reproductor->Estado() == EstadoDispositivo::Cerrado, kTimeout);
    const qint64 inicio = pulse.Cuantas();
    sonido.ReproducirSonido(7);
    QVERIFY(reproductor->Sonando());
    QVERIFY(pulse.EsperarA([&] { return pulse.PrimeraSonora(inicio) >= 0; }, kTimeout));
    reproductor.reset();
}

QTEST_GUILESS_MAIN(TstReproductorSinServidor)
#include "tst_reproductor_sin_servidor.moc"
