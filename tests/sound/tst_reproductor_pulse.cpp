// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL backend through a private PulseAudio daemon: what a press sends to
// the sink, as the recording of everything the sink played shows it.
//
// The checks read the samples that reached the sink, never how long they
// took: the test clips are in the device's own format, so they play
// unchanged, and none of their samples is zero, so the silence a busy
// machine inserts (an underrun, the device's idle feed) is taken out exactly.

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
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
constexpr int kTimeout = 20000;

using Muestras = std::vector<qint16>;

const Muestras& Corto() {
    static const Muestras m = test::Muestras16(1.0, 440);
    return m;
}
const Muestras& Largo() {
    static const Muestras m = test::Muestras16(3.0, 660, 6000);
    return m;
}

QByteArray gImpar;

QByteArray Bytes(int clip) {
    if (clip == kImpar)
        return gImpar;
    if (clip == kCorto)
        return test::Wav16(Corto());
    if (clip == kLargo)
        return test::Wav16(Largo());
    return {};
}

// The recording from desde on with the silence taken out.
Muestras Oido(const PulsePrivado& pulse, qint64 desde) {
    Muestras r;
    const auto& m = pulse.Muestras();
    for (size_t i = size_t(std::max<qint64>(desde, 0)); i < m.size(); ++i)
        if (m[i] != 0)
            r.push_back(m[i]);
    return r;
}

Muestras Juntos(const Muestras& a, const Muestras& b) {
    Muestras r = a;
    r.insert(r.end(), b.begin(), b.end());
    return r;
}

// Empty when oido is exactly esperado; else where they part.
QString Diferencia(const Muestras& oido, const Muestras& esperado) {
    if (oido == esperado)
        return {};
    const auto p = std::mismatch(oido.begin(), oido.end(), esperado.begin(), esperado.end());
    return QString("heard %1 samples, expected %2; they differ from sample %3")
        .arg(oido.size())
        .arg(esperado.size())
        .arg(p.first - oido.begin());
}

// Pitch of samples with the silence taken out, from their zero crossings.
double Tono(const Muestras& m) {
    int cruces = 0;
    for (size_t i = 1; i < m.size(); ++i)
        if ((m[i - 1] < 0) != (m[i] < 0))
            ++cruces;
    return m.size() < 2 ? 0 : cruces / 2.0 / (double(m.size()) / PulsePrivado::kFrecuencia);
}
}  // namespace

class TstReproductorPulse : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void pulsacionSuenaElClipEnteroUnaVez_data();
    void pulsacionSuenaElClipEnteroUnaVez();
    void clipDeLargoImparSuenaHastaSuFinYNadaMas_data();
    void clipDeLargoImparSuenaHastaSuFinYNadaMas();
    void segundaPulsacionParaYTerceraEmpiezaDeNuevo();
    void pulsarTrasElFinVuelveASonar();
    void navegarParaYNadaQuedaEnCola();
    void otroReproductorComparteElDispositivo();
    void enReposoElJuegoNoTieneFlujo();
    void servidorQueDesapareceYVuelve();  // last: it replaces the daemon

private:
    void Crear(ReproductorSdl::Tiempos tiempos = {});
    // Waits until the player is idle, the recording holds n samples of sound
    // from desde on, and ms more, so that anything after them shows.
    void Escuchar(qint64 desde, size_t n, int ms = 300);
    // Waits for the first sound from desde on.
    void EsperarSonido(qint64 desde);

    std::unique_ptr<QTemporaryDir> mCache;
    std::unique_ptr<PulsePrivado> mPulse;
    std::unique_ptr<ReproductorSdl> mReproductor;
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
    Crear();
}

void TstReproductorPulse::cleanup() {
    mSonido.reset();
    mReproductor.reset();
    mCache.reset();
}

void TstReproductorPulse::Crear(ReproductorSdl::Tiempos tiempos) {
    mSonido.reset();
    mReproductor.reset();
    mReproductor = CrearReproductorSdl(tiempos);
    mSonido = std::make_unique<Sonido>(*mReproductor, Bytes);
}

void TstReproductorPulse::Escuchar(qint64 desde, size_t n, int ms) {
    QVERIFY2(mPulse->EsperarA([&] { return !mReproductor->Sonando() && Oido(*mPulse, desde).size() >= n; }, kTimeout),
             qPrintable(QString("%1 of %2 samples heard").arg(Oido(*mPulse, desde).size()).arg(n)));
    const qint64 despues = mPulse->Cuantas() + PulsePrivado::MuestrasEn(ms);
    QVERIFY(mPulse->EsperarA([&] { return mPulse->Cuantas() > despues; }, kTimeout));
}

void TstReproductorPulse::EsperarSonido(qint64 desde) {
    QVERIFY(mPulse->EsperarA([&] { return mPulse->PrimeraSonora(desde) >= 0; }, kTimeout));
}

// A press sends the whole clip to the sink once, sample for sample: before
// the device is open (the press waits for it), while it is open, and after
// it closed in a quiet spell.
void TstReproductorPulse::pulsacionSuenaElClipEnteroUnaVez_data() {
    QTest::addColumn<QString>("cuando");
    QTest::newRow("antes de abrir el dispositivo") << "antes";
    QTest::newRow("con el dispositivo abierto") << "abierto";
    QTest::newRow("tras cerrarse en reposo") << "reposo";
}

void TstReproductorPulse::pulsacionSuenaElClipEnteroUnaVez() {
    QFETCH(QString, cuando);
    if (cuando == "antes") {
        QCOMPARE(mReproductor->Estado(), EstadoDispositivo::Cerrado);
    } else if (cuando == "abierto") {
        mReproductor->Preparar();
        QTRY_COMPARE_WITH_TIMEOUT(mReproductor->Estado(), EstadoDispositivo::Abierto, kTimeout);
    } else {
        Crear({.reposo = std::chrono::milliseconds(200)});
        mReproductor->Preparar();
        QTRY_COMPARE_WITH_TIMEOUT(mReproductor->Estado(), EstadoDispositivo::Abierto, kTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(mReproductor->Estado(), EstadoDispositivo::Cerrado, kTimeout);
    }
    const qint64 inicio = mPulse->Cuantas();
    mSonido->ReproducirSonido(kCorto);
    QVERIFY(mReproductor->Sonando());
    Escuchar(inicio, Corto().size());
    const Muestras oido = Oido(*mPulse, inicio);
    QVERIFY2(Diferencia(oido, Corto()).isEmpty(), qPrintable(Diferencia(oido, Corto())));
}

// Clips of odd length, stored as the built-in ones are (a tone, then 120 ms
// of silence, then the pad byte), resampled to the device's rate: the tone
// is heard for its length at its pitch, and nothing after the data chunk
// reaches the sink. The pad byte (full scale) or a chunk of loud bytes after
// it would sound louder than the tone, which fades in and out over 5 ms so
// that the resampler does not overshoot at its edges, and longer.
void TstReproductorPulse::clipDeLargoImparSuenaHastaSuFinYNadaMas_data() {
    QTest::addColumn<int>("frecuencia");
    QTest::addColumn<int>("tono");      // samples of sound
    QTest::addColumn<int>("silencio");  // samples of silence after it; the sum is odd
    QTest::addColumn<bool>("otroTrozo");
    QTest::addColumn<bool>("adpcm");  // as the voices are stored, decoded a block at a time
    QTest::newRow("8000 Hz, pad byte") << 8000 << 8001 << 960 << false << false;
    QTest::newRow("8000 Hz, pad byte and a LIST chunk") << 8000 << 8001 << 960 << true << false;
    QTest::newRow("11025 Hz, pad byte") << 11025 << 7717 << 1324 << false << false;
    QTest::newRow("11025 Hz, pad byte and a LIST chunk") << 11025 << 7717 << 1324 << true << false;
    QTest::newRow("16000 Hz ADPCM, a short last block") << 16000 << 16001 << 1920 << false << true;
}

void TstReproductorPulse::clipDeLargoImparSuenaHastaSuFinYNadaMas() {
    QFETCH(int, frecuencia);
    QFETCH(int, tono);
    QFETCH(int, silencio);
    QFETCH(bool, otroTrozo);
    QFETCH(bool, adpcm);
    QVERIFY((tono + silencio) % 2 == 1);
    QByteArray m(tono + silencio, char(128));
    const int rampa = frecuencia / 200;
    for (int i = 0; i < tono; ++i) {
        const double g = std::min({1.0, (i + 1.0) / rampa, double(tono - i) / rampa});
        m[i] = char(quint8(128 + std::lround(g * 100 * std::cos(2 * M_PI * 440 * i / frecuencia))));
    }
    if (adpcm) {
        std::vector<qint16> x;
        for (char v : m)
            x.push_back(qint16((int(quint8(v)) - 128) * 256));
        gImpar = test::WavMsAdpcm(x, frecuencia);
    } else {
        gImpar = test::Wav8ConRelleno(m, frecuencia, otroTrozo ? QByteArray(301, char(0xff)) : QByteArray());
    }
    const size_t esperadas = size_t(qint64(tono) * PulsePrivado::kFrecuencia / frecuencia);
    const int pico = 100 * 32767 / 128;

    const qint64 inicio = mPulse->Cuantas();
    mSonido->ReproducirSonido(kImpar);
    QVERIFY(mReproductor->Sonando());
    Escuchar(inicio, esperadas - PulsePrivado::MuestrasEn(5));
    const Muestras oido = Oido(*mPulse, inicio);
    // The resampler's filter rounds the edges: a few ms either way.
    QVERIFY2(std::abs(double(oido.size()) - double(esperadas)) < PulsePrivado::MuestrasEn(5),
             qPrintable(QString("%1 samples of sound, expected %2").arg(oido.size()).arg(esperadas)));
    int maximo = 0;
    for (qint16 v : oido)
        maximo = std::max(maximo, std::abs(int(v)));
    QVERIFY2(maximo < pico * 11 / 10, qPrintable(QString("peak %1 against the tone's %2").arg(maximo).arg(pico)));
    QVERIFY2(std::abs(Tono(oido) - 440) < 5, qPrintable(QString::number(Tono(oido))));
}

// Second press while it plays: the clip's beginning only, well short of its
// end; third press: the clip again, whole, from its start, and nothing else.
void TstReproductorPulse::segundaPulsacionParaYTerceraEmpiezaDeNuevo() {
    const qint64 inicio = mPulse->Cuantas();
    mSonido->ReproducirSonido(kLargo);
    EsperarSonido(inicio);
    mSonido->ReproducirSonido(kLargo);
    QVERIFY(!mReproductor->Sonando());
    Escuchar(inicio, 1);
    const Muestras parado = Oido(*mPulse, inicio);
    QVERIFY2(parado.size() < Largo().size() - PulsePrivado::MuestrasEn(1000), qPrintable(QString::number(parado.size())));
    const Muestras principio(Largo().begin(), Largo().begin() + qsizetype(parado.size()));
    QVERIFY2(Diferencia(parado, principio).isEmpty(), qPrintable(Diferencia(parado, principio)));

    const qint64 otra = mPulse->Cuantas();
    mSonido->ReproducirSonido(kLargo);
    QVERIFY(mReproductor->Sonando());
    Escuchar(otra, Largo().size());
    QVERIFY2(Diferencia(Oido(*mPulse, inicio), Juntos(principio, Largo())).isEmpty(),
             qPrintable(Diferencia(Oido(*mPulse, inicio), Juntos(principio, Largo()))));
}

// Once a clip has ended, a press plays it again; it never "stops" silence.
void TstReproductorPulse::pulsarTrasElFinVuelveASonar() {
    const qint64 inicio = mPulse->Cuantas();
    mSonido->ReproducirSonido(kCorto);
    Escuchar(inicio, Corto().size());
    mSonido->ReproducirSonido(kCorto);
    QVERIFY(mReproductor->Sonando());
    Escuchar(inicio, 2 * Corto().size());
    QVERIFY2(Diferencia(Oido(*mPulse, inicio), Juntos(Corto(), Corto())).isEmpty(),
             qPrintable(Diferencia(Oido(*mPulse, inicio), Juntos(Corto(), Corto()))));
}

// Changing dubber stops the clip, and what follows starts clean: the next
// clip is heard whole, with nothing of the stopped one before or after it.
void TstReproductorPulse::navegarParaYNadaQuedaEnCola() {
    const qint64 inicio = mPulse->Cuantas();
    mSonido->ReproducirSonido(kLargo);
    EsperarSonido(inicio);
    mSonido->PararSonido();
    QVERIFY(!mReproductor->Sonando());
    Escuchar(inicio, 1);
    const Muestras parado = Oido(*mPulse, inicio);
    QVERIFY2(parado.size() < Largo().size() - PulsePrivado::MuestrasEn(1000), qPrintable(QString::number(parado.size())));
    const Muestras principio(Largo().begin(), Largo().begin() + qsizetype(parado.size()));

    mSonido->ReproducirSonido(kCorto);
    Escuchar(inicio, parado.size() + Corto().size());
    QVERIFY2(Diferencia(Oido(*mPulse, inicio), Juntos(principio, Corto())).isEmpty(),
             qPrintable(Diferencia(Oido(*mPulse, inicio), Juntos(principio, Corto()))));
}

// One device for the program: a stop through another player silences it too,
// and it refuses to start a second clip over the first.
void TstReproductorPulse::otroReproductorComparteElDispositivo() {
    auto otro = CrearReproductorSdl();
    const qint64 inicio = mPulse->Cuantas();
    mSonido->ReproducirSonido(kLargo);
    QVERIFY(otro->Sonando());
    QVERIFY(!otro->Reproducir(fstrCarpeta(Lugar::Cache) + QStringLiteral("Mirlavoz_Doblaje_1_%1.wav").arg(kLargo, 2, 10, QChar('0'))));
    EsperarSonido(inicio);
    otro->Parar();
    QVERIFY(!mReproductor->Sonando());
    // As long as the clip, so that a stop that leaves it playing shows.
    Escuchar(inicio, 1, 3000);
    const Muestras parado = Oido(*mPulse, inicio);
    QVERIFY2(parado.size() < Largo().size() - PulsePrivado::MuestrasEn(1000), qPrintable(QString::number(parado.size())));
    const Muestras principio(Largo().begin(), Largo().begin() + qsizetype(parado.size()));
    QVERIFY2(Diferencia(parado, principio).isEmpty(), qPrintable(Diferencia(parado, principio)));
}

// After a quiet spell the device is closed, not paused: the server has no
// stream of the game's left (only the keep-alive one), so it can suspend.
void TstReproductorPulse::enReposoElJuegoNoTieneFlujo() {
    const int antes = mPulse->Flujos();
    Crear({.reposo = std::chrono::milliseconds(200)});
    mReproductor->Preparar();
    QTRY_COMPARE_WITH_TIMEOUT(mReproductor->Estado(), EstadoDispositivo::Abierto, kTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(mPulse->Flujos(), antes + 1, kTimeout);
    const qint64 inicio = mPulse->Cuantas();
    mSonido->ReproducirSonido(kCorto);
    Escuchar(inicio, Corto().size());
    QTRY_COMPARE_WITH_TIMEOUT(mReproductor->Estado(), EstadoDispositivo::Cerrado, kTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(mPulse->Flujos(), antes, kTimeout);
#if defined(Q_OS_LINUX)
    // And SDL has left the process's memory.
    const auto cargada = [] {
        QFile mapas(QStringLiteral("/proc/self/maps"));
        return mapas.open(QIODevice::ReadOnly) && mapas.readAll().contains("libSDL2");
    };
    QTRY_VERIFY_WITH_TIMEOUT(!cargada(), kTimeout);
    // Loaded again, the next press is heard whole.
    const qint64 otra = mPulse->Cuantas();
    mSonido->ReproducirSonido(kCorto);
    Escuchar(otra, Corto().size());
#endif
}

// The sound server dies while a clip plays: the service goes idle instead of
// playing for ever, presses do not hang, and once a server is back the next
// press is heard again.
void TstReproductorPulse::servidorQueDesapareceYVuelve() {
    const qint64 inicio = mPulse->Cuantas();
    mSonido->ReproducirSonido(kLargo);
    QVERIFY(mReproductor->Sonando());
    EsperarSonido(inicio);
    mPulse.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!mReproductor->Sonando(), kTimeout);
    mSonido->ReproducirSonido(kCorto);
    QTRY_VERIFY_WITH_TIMEOUT(!mReproductor->Sonando(), kTimeout);

    mPulse = std::make_unique<PulsePrivado>();
    QVERIFY2(mPulse->Arrancar(), qPrintable(mPulse->Error()));
    // A lost device is tried again at a press no sooner than two seconds on.
    QTRY_VERIFY_WITH_TIMEOUT(mReproductor->Estado() != EstadoDispositivo::EnEspera, kTimeout);
    const qint64 otra = mPulse->Cuantas();
    mSonido->ReproducirSonido(kCorto);
    QVERIFY(mReproductor->Sonando());
    Escuchar(otra, Corto().size());
    QVERIFY2(Diferencia(Oido(*mPulse, otra), Corto()).isEmpty(), qPrintable(Diferencia(Oido(*mPulse, otra), Corto())));
}

QTEST_GUILESS_MAIN(TstReproductorPulse)
#include "tst_reproductor_pulse.moc"
