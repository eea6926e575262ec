// The SDL backend through a private PulseAudio daemon: what a press sends to
// the sink, as its recorded monitor shows it.

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "pulse_privado.h"
#include "reproductor.h"
#include "sonido.h"
#include "wav.h"

using namespace mirlavoz;
using mirlavoz::test::PulsePrivado;

namespace {
constexpr int kCorto = 7;  // 1 s at 440 Hz
constexpr int kLargo = 8;  // 3 s at 660 Hz
constexpr int kImpar = 9;  // set by the test that plays it
constexpr int kTimeout = 15000;

QByteArray gImpar;

QByteArray Bytes(int clip) {
    if (clip == kImpar)
        return gImpar;
    if (clip == kCorto)
        return test::Tono(1.0, 440);
    if (clip == kLargo)
        return test::Tono(3.0, 660);
    return test::Tono(0.5, 300, 11025);
}

// Pitch of a recorded stretch, from its zero crossings.
double Tono(const PulsePrivado& pulse, std::pair<qint64, qint64> tramo) {
    int cruces = 0;
    const auto& m = pulse.Muestras();
    for (qint64 i = tramo.first + 1; i <= tramo.second; ++i)
        if ((m[size_t(i - 1)] < 0) != (m[size_t(i)] < 0))
            ++cruces;
    return cruces / 2.0 / (PulsePrivado::Ms(tramo.second - tramo.first) / 1000.0);
}

double Duracion(std::pair<qint64, qint64> tramo) { return PulsePrivado::Ms(tramo.second - tramo.first + 1); }
}  // namespace

class TstReproductorPulse : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void pulsacionSuenaLoQueDuraElClip();
    void clipDeLargoImparSuenaHastaSuFinYNadaMas_data();
    void clipDeLargoImparSuenaHastaSuFinYNadaMas();
    void segundaPulsacionParaYTerceraEmpiezaDeNuevo();
    void pulsarTrasElFinVuelveASonar();
    void navegarParaYNadaQuedaEnCola();
    void otroReproductorComparteElDispositivo();
    void servidorQueDesapareceYVuelve();  // last: it replaces the daemon

private:
    // Records until the clip asked for has ended, and a little after.
    void GrabarHastaElFin(qint64 desde, double msClip);
    // What was recorded from `desde` is one stretch of sound `ms` long, and
    // with conTono at the test tone's pitch.
    void UnTramo(qint64 desde, double ms, bool conTono);

    std::unique_ptr<QTemporaryDir> mCache;
    std::unique_ptr<PulsePrivado> mPulse;
    std::unique_ptr<Reproductor> mReproductor;
    std::unique_ptr<Sonido> mSonido;
};

// One daemon for the whole run (it takes two seconds to start); each test
// listens from where the recording stands when it begins.
void TstReproductorPulse::initTestCase() {
    mPulse = std::make_unique<PulsePrivado>();
    QVERIFY2(mPulse->Arrancar(), qPrintable(mPulse->Error()));
    qputenv("SDL_AUDIODRIVER", "pulseaudio");
}

// Runs after a failed test too, so the daemon never outlives the run.
void TstReproductorPulse::cleanupTestCase() { mPulse.reset(); }

void TstReproductorPulse::init() {
    QVERIFY(mPulse);
    mCache = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(mCache->path()));
    mReproductor = CrearReproductorSdl();
    mSonido = std::make_unique<Sonido>(*mReproductor, Bytes);
}

void TstReproductorPulse::cleanup() {
    mSonido.reset();
    mReproductor.reset();
    mCache.reset();
}

void TstReproductorPulse::UnTramo(qint64 desde, double ms, bool conTono) {
    const auto tramos = mPulse->Tramos(desde);
    QCOMPARE(tramos.size(), size_t(1));
    QVERIFY2(std::abs(Duracion(tramos[0]) - ms) < 60, qPrintable(QString::number(Duracion(tramos[0]))));
    if (conTono)
        QVERIFY2(std::abs(Tono(*mPulse, tramos[0]) - 440) < 20, qPrintable(QString::number(Tono(*mPulse, tramos[0]))));
}

void TstReproductorPulse::GrabarHastaElFin(qint64 desde, double msClip) {
    const qint64 fin = desde + PulsePrivado::MuestrasEn(msClip + 300);
    QTRY_VERIFY_WITH_TIMEOUT(!mReproductor->Sonando() && mPulse->Cuantas() > fin, kTimeout);
}

// A press sends the whole clip to the sink: one stretch of sound as long as
// the clip, at its pitch.
void TstReproductorPulse::pulsacionSuenaLoQueDuraElClip() {
    const qint64 inicio = mPulse->Cuantas();
    mSonido->ReproducirSonido(kCorto);
    QVERIFY(mReproductor->Sonando());
    QTRY_VERIFY_WITH_TIMEOUT(mPulse->PrimeraSonora(inicio) >= 0, kTimeout);
    GrabarHastaElFin(mPulse->PrimeraSonora(inicio), 1000);
    UnTramo(inicio, 1000, true);
}

// Clips of odd length, stored as the built-in ones are (a tone, then 120 ms
// of silence, then the pad byte): the tone is heard for its length, the
// silence plays out, and nothing after the data chunk reaches the sink. The
// pad byte and a chunk of loud bytes after it would sound as a click after
// the silence, a second stretch.
void TstReproductorPulse::clipDeLargoImparSuenaHastaSuFinYNadaMas_data() {
    QTest::addColumn<int>("frecuencia");
    QTest::addColumn<int>("tono");      // samples of sound
    QTest::addColumn<int>("silencio");  // samples of silence after it; the sum is odd
    QTest::addColumn<bool>("otroTrozo");
    QTest::newRow("8000 Hz, pad byte") << 8000 << 8001 << 960 << false;
    QTest::newRow("8000 Hz, pad byte and a LIST chunk") << 8000 << 8001 << 960 << true;
    QTest::newRow("11025 Hz, pad byte") << 11025 << 7717 << 1324 << false;
    QTest::newRow("11025 Hz, pad byte and a LIST chunk") << 11025 << 7717 << 1324 << true;
}

void TstReproductorPulse::clipDeLargoImparSuenaHastaSuFinYNadaMas() {
    QFETCH(int, frecuencia);
    QFETCH(int, tono);
    QFETCH(int, silencio);
    QFETCH(bool, otroTrozo);
    QVERIFY((tono + silencio) % 2 == 1);
    QByteArray m(tono + silencio, char(128));
    for (int i = 0; i < tono; ++i)
        m[i] = char(quint8(128 + std::lround(100 * std::cos(2 * M_PI * 440 * i / frecuencia))));
    gImpar = test::Wav8ConRelleno(m, frecuencia, otroTrozo ? QByteArray(301, char(0xff)) : QByteArray());
    const double msTono = tono * 1000.0 / frecuencia;
    const double msClip = m.size() * 1000.0 / frecuencia;

    const qint64 inicio = mPulse->Cuantas();
    mSonido->ReproducirSonido(kImpar);
    QVERIFY(mReproductor->Sonando());
    QTRY_VERIFY_WITH_TIMEOUT(mPulse->PrimeraSonora(inicio) >= 0, kTimeout);
    GrabarHastaElFin(mPulse->PrimeraSonora(inicio), msClip);
    UnTramo(inicio, msTono, true);
}

// Second press while it plays: silence well before the clip's end; third
// press: the clip again, whole, from its start.
void TstReproductorPulse::segundaPulsacionParaYTerceraEmpiezaDeNuevo() {
    const qint64 inicio = mPulse->Cuantas();
    mSonido->ReproducirSonido(kLargo);
    QTRY_VERIFY_WITH_TIMEOUT(mPulse->PrimeraSonora(inicio) >= 0, kTimeout);
    mSonido->ReproducirSonido(kLargo);
    QVERIFY(!mReproductor->Sonando());
    GrabarHastaElFin(mPulse->PrimeraSonora(inicio), 3000);
    auto tramos = mPulse->Tramos(inicio);
    QCOMPARE(tramos.size(), size_t(1));
    QVERIFY2(Duracion(tramos[0]) < 2000, qPrintable(QString::number(Duracion(tramos[0]))));

    const qint64 otra = mPulse->Cuantas();
    mSonido->ReproducirSonido(kLargo);
    QVERIFY(mReproductor->Sonando());
    QTRY_VERIFY_WITH_TIMEOUT(mPulse->PrimeraSonora(otra) >= 0, kTimeout);
    GrabarHastaElFin(mPulse->PrimeraSonora(otra), 3000);
    tramos = mPulse->Tramos(otra);
    QCOMPARE(tramos.size(), size_t(1));
    QVERIFY2(std::abs(Duracion(tramos[0]) - 3000) < 60, qPrintable(QString::number(Duracion(tramos[0]))));
}

// Once a clip has ended, a press plays it again; it never "stops" silence.
void TstReproductorPulse::pulsarTrasElFinVuelveASonar() {
    const qint64 inicio = mPulse->Cuantas();
    mSonido->ReproducirSonido(kCorto);
    QTRY_VERIFY_WITH_TIMEOUT(mPulse->PrimeraSonora(inicio) >= 0, kTimeout);
    GrabarHastaElFin(mPulse->PrimeraSonora(inicio), 1000);
    mSonido->ReproducirSonido(kCorto);
    QVERIFY(mReproductor->Sonando());
    const qint64 segunda = mPulse->Cuantas();
    QTRY_VERIFY_WITH_TIMEOUT(mPulse->PrimeraSonora(segunda) >= 0, kTimeout);
    GrabarHastaElFin(mPulse->PrimeraSonora(segunda), 1000);
    const auto tramos = mPulse->Tramos(inicio);
    QCOMPARE(tramos.size(), size_t(2));
    for (const auto& t : tramos)
        QVERIFY2(std::abs(Duracion(t) - 1000) < 60, qPrintable(QString::number(Duracion(t))));
}

// Changing dubber stops the clip, and what follows starts clean: the next
// clip is heard whole, with nothing of the stopped one before or after it.
void TstReproductorPulse::navegarParaYNadaQuedaEnCola() {
    const qint64 inicio = mPulse->Cuantas();
    mSonido->ReproducirSonido(kLargo);
    QTRY_VERIFY_WITH_TIMEOUT(mPulse->PrimeraSonora(inicio) >= 0, kTimeout);
    mSonido->PararSonido();
    QVERIFY(!mReproductor->Sonando());
    const qint64 siguiente = mPulse->Cuantas() + PulsePrivado::MuestrasEn(200);
    QTRY_VERIFY_WITH_TIMEOUT(mPulse->Cuantas() > siguiente, kTimeout);
    const auto parado = mPulse->Tramos(inicio);
    QCOMPARE(parado.size(), size_t(1));
    QVERIFY2(Duracion(parado[0]) < 2000, qPrintable(QString::number(Duracion(parado[0]))));

    mSonido->ReproducirSonido(kCorto);
    QTRY_VERIFY_WITH_TIMEOUT(mPulse->PrimeraSonora(siguiente) >= 0, kTimeout);
    // Long enough for any rest of the stopped clip to show.
    GrabarHastaElFin(mPulse->PrimeraSonora(siguiente), 3000);
    UnTramo(siguiente, 1000, true);
}

// One device for the program: a stop through another player silences it too,
// and it refuses to start a second clip over the first.
void TstReproductorPulse::otroReproductorComparteElDispositivo() {
    auto otro = CrearReproductorSdl();
    const qint64 inicio = mPulse->Cuantas();
    mSonido->ReproducirSonido(kLargo);
    QVERIFY(otro->Sonando());
    QVERIFY(!otro->Reproducir(Sonido::fstrArchivoSonido(kLargo)));
    QTRY_VERIFY_WITH_TIMEOUT(mPulse->PrimeraSonora(inicio) >= 0, kTimeout);
    otro->Parar();
    QVERIFY(!mReproductor->Sonando());
    GrabarHastaElFin(mPulse->PrimeraSonora(inicio), 3000);
    const auto tramos = mPulse->Tramos(inicio);
    QCOMPARE(tramos.size(), size_t(1));
    QVERIFY2(Duracion(tramos[0]) < 2000, qPrintable(QString::number(Duracion(tramos[0]))));
}

// The sound server dies while a clip plays: the service goes idle instead of
// playing for ever, presses do not hang, and once a server is back the next
// press is heard again.
void TstReproductorPulse::servidorQueDesapareceYVuelve() {
    mSonido->ReproducirSonido(kLargo);
    QVERIFY(mReproductor->Sonando());
    mPulse.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!mReproductor->Sonando(), kTimeout);
    mSonido->ReproducirSonido(kCorto);
    QVERIFY(!mReproductor->Sonando());

    mPulse = std::make_unique<PulsePrivado>();
    QVERIFY2(mPulse->Arrancar(), qPrintable(mPulse->Error()));
    const qint64 inicio = mPulse->Cuantas();
    mSonido->ReproducirSonido(kCorto);
    QVERIFY(mReproductor->Sonando());
    QTRY_VERIFY_WITH_TIMEOUT(mPulse->PrimeraSonora(inicio) >= 0, kTimeout);
    GrabarHastaElFin(mPulse->PrimeraSonora(inicio), 1000);
    UnTramo(inicio, 1000, false);
}

QTEST_GUILESS_MAIN(TstReproductorPulse)
#include "tst_reproductor_pulse.moc"
