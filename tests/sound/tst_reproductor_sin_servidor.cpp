// Without any sound device or server the game still runs: presses play
// nothing, return at once, and never leave the button in "stop" mode.

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "reproductor.h"
#include "sonido.h"
#include "wav.h"

using namespace mirlavoz;

namespace {
// Silence, so that even a device found against all odds makes no noise.
QByteArray Bytes(int) { return test::Silencio(0.5); }
}  // namespace

class TstReproductorSinServidor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pulsarNoSuenaNiSeAtasca_data();
    void pulsarNoSuenaNiSeAtasca();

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
    auto reproductor = CrearReproductorSdl();
    Sonido sonido(*reproductor, Bytes);
    const QString archivo = Sonido::fstrArchivoSonido(7);
    for (int i = 0; i < 5; ++i) {
        // Each press goes all the way to a play request, which extracts the
        // file; a press taken for a stop would leave it missing.
        QFile::remove(archivo);
        sonido.ReproducirSonido(7);
        QVERIFY(!reproductor->Sonando());
        QCOMPARE(QFileInfo(archivo).size(), Bytes(7).size());
    }
    sonido.PararSonido();
    QVERIFY(!reproductor->Sonando());
    QVERIFY(!reproductor->Reproducir(archivo));
    reproductor.reset();
    // Figures only; a press that blocked would hit the test's time limit.
    qInfo("%s: construction, 5 presses and shutdown in %lld ms", QTest::currentDataTag(), reloj.elapsed());
}

QTEST_GUILESS_MAIN(TstReproductorSinServidor)
#include "tst_reproductor_sin_servidor.moc"
