// How quickly a press is heard, a clip's end is noticed and a stop silences,
// through a private PulseAudio daemon whose null sink's monitor is recorded.
//
//   bench_sonido [clip7.wav [clip41.wav]] [--veces N]
//
// Without files it plays stand-ins of the same formats (a 3 s voice-like
// line at 8000 Hz, a 0.65 s jingle at 11025 Hz). Prints figures only;
// a negative "idle" figure means the service went idle before the last
// sample was heard.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "pulse_privado.h"
#include "reproductor.h"
#include "sonido.h"
#include "wav.h"

using namespace mirlavoz;
using mirlavoz::test::PulsePrivado;

namespace {

// Syllables of a gliding harmonic tone with short gaps, like a trimmed line.
QByteArray LineaDeVoz() {
    const int f = 8000;
    QByteArray m;
    const double tonos[] = {180, 220, 160, 240, 200, 170, 210, 190, 230, 175, 205, 185};
    for (double base : tonos) {
        const int n = int(0.21 * f);
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / f;
            const double env = std::sin(M_PI * (i + 0.5) / n) * 0.6 + 0.4;
            const double hz = base * (1 + 0.15 * t);
            const double v = 0.5 * std::sin(2 * M_PI * hz * t) + 0.3 * std::sin(4 * M_PI * hz * t) +
                             0.2 * std::sin(6 * M_PI * hz * t);
            m += char(quint8(128 + std::lround(100 * env * v)));
        }
        m += QByteArray(int(0.04 * f), char(128));
    }
    m.chop(int(0.04 * f));
    return test::Wav8(m, f);
}

QByteArray Sintonia() {
    const int f = 11025;
    QByteArray m;
    for (double hz : {523.25, 659.25, 783.99}) {
        const int n = int(0.2167 * f);
        for (int i = 0; i < n; ++i) {
            const double env = 1.0 - 0.5 * i / n;
            m += char(quint8(128 + std::lround(100 * env * std::sin(2 * M_PI * hz * i / f + M_PI / 2))));
        }
    }
    return test::Wav8(m, f);
}

// Leading and trailing silence of an 8-bit mono WAV, in ms, with the same
// threshold as the recording (500 of 32768 is about 2 of 128).
std::pair<double, double> Bordes(const QByteArray& wav) {
    const qsizetype d = wav.indexOf("data");
    if (d < 0 || wav.mid(34, 2) != QByteArray("\x08\x00", 2))
        return {0, 0};
    const int frecuencia = qFromLittleEndian<quint32>(wav.constData() + 24);
    const QByteArray m = wav.mid(d + 8);
    qsizetype a = 0, b = m.size() - 1;
    while (a < m.size() && std::abs(int(quint8(m[a])) - 128) <= 2)
        ++a;
    while (b > a && std::abs(int(quint8(m[b])) - 128) <= 2)
        --b;
    return {a * 1000.0 / frecuencia, (m.size() - 1 - b) * 1000.0 / frecuencia};
}

double Duracion(const QByteArray& wav) {
    const qsizetype d = wav.indexOf("data");
    const int porSegundo = qFromLittleEndian<quint32>(wav.constData() + 28);
    return d < 0 || porSegundo <= 0 ? 0 : (wav.size() - d - 8) * 1000.0 / porSegundo;
}

struct Serie {
    std::vector<double> v;
    void operator+=(double x) { v.push_back(x); }
    double Mediana() const {
        auto c = v;
        std::sort(c.begin(), c.end());
        return c.empty() ? NAN : (c.size() % 2 ? c[c.size() / 2] : (c[c.size() / 2 - 1] + c[c.size() / 2]) / 2);
    }
    double Maximo() const { return v.empty() ? NAN : *std::max_element(v.begin(), v.end()); }
    double Minimo() const { return v.empty() ? NAN : *std::min_element(v.begin(), v.end()); }
};

void Imprimir(const char* que, const Serie& s) {
    std::printf("  %-44s median %7.1f ms   max %7.1f ms   min %7.1f ms   (n=%zu)\n", que, s.Mediana(), s.Maximo(),
                s.Minimo(), s.v.size());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures and warnings in order
    std::map<int, QByteArray> clips{{7, LineaDeVoz()}, {41, Sintonia()}};
    int veces = 20;
    int posicional = 0;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--veces" && i + 1 < args.size()) {
            veces = std::max(1, args[++i].toInt());
            continue;
        }
        QFile f(args[i]);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(args[i]));
            return 2;
        }
        clips[posicional++ == 0 ? 7 : 41] = f.readAll();
    }

    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    PulsePrivado pulse;
    if (!pulse.Arrancar()) {
        std::fprintf(stderr, "private PulseAudio did not start: %s\n", qPrintable(pulse.Error()));
        return 1;
    }
    qputenv("SDL_AUDIODRIVER", "pulseaudio");

    double t = pulse.Ahora();
    auto reproductor = CrearReproductorSdl();
    const double abrir = pulse.Ahora() - t;
    Sonido sonido(*reproductor, [&clips](int n) { return clips.count(n) ? clips[n] : QByteArray(); });
    std::printf("SDL2 audio through a private PulseAudio null sink, monitor recorded at %d Hz\n",
                PulsePrivado::kFrecuencia);
    std::printf("  opening the device (construction)             %7.1f ms\n", abrir);

    bool primera = true;
    for (const auto& [n, wav] : clips) {
        const auto [inicioMudo, finMudo] = Bordes(wav);
        std::printf("\nclip %d: %.0f ms (%.0f ms silent at the start, %.0f at the end), %d presses each\n", n,
                    Duracion(wav), inicioMudo, finMudo, veces);
        Serie latencia, latenciaLlegada, llamada, fin, finLlegada, parada, paradaLlegada;
        double primeraLatencia = NAN, primeraLlegada = NAN;
        for (int i = 0; i < veces; ++i) {
            // Played to its end.
            qint64 desde = pulse.Cuantas();
            t = pulse.Ahora();
            sonido.ReproducirSonido(n);
            llamada += pulse.Ahora() - t;
            double reposo = 0;
            if (!pulse.EsperarA([&] { return !reproductor->Sonando() && (reposo = pulse.Ahora()) > 0; }, 20000)) {
                std::fprintf(stderr, "the clip never ended\n");
                return 1;
            }
            pulse.EsperarA([&] { return pulse.Ahora() > reposo + 250; }, 5000);
            const qint64 a = pulse.PrimeraSonora(desde), b = pulse.UltimaSonora(desde);
            if (a < 0) {
                std::fprintf(stderr, "press %d of clip %d never reached the sink\n", i + 1, n);
                return 1;
            }
            const double l = pulse.Momento(a) - t - inicioMudo;
            const double ll = pulse.Llegada(a) - t - inicioMudo;
            if (primera) {
                primeraLatencia = l;
                primeraLlegada = ll;
            } else {
                latencia += l;
                latenciaLlegada += ll;
            }
            primera = false;
            fin += reposo - (pulse.Momento(b) + finMudo);
            finLlegada += reposo - (pulse.Llegada(b) + finMudo);

            // Stopped a little way in.
            desde = pulse.Cuantas();
            sonido.ReproducirSonido(n);
            const double adentro = std::max(100.0, 0.4 * (Duracion(wav) - inicioMudo - finMudo));
            pulse.EsperarA([&] { return pulse.PrimeraSonora(desde) >= 0; }, 5000);
            const qint64 c = pulse.PrimeraSonora(desde);
            pulse.EsperarA([&] { return pulse.Ahora() > pulse.Momento(c) + adentro; }, 5000);
            t = pulse.Ahora();
            sonido.PararSonido();
            pulse.EsperarA([&] { return pulse.Ahora() > t + 300; }, 5000);
            parada += pulse.Momento(pulse.UltimaSonora(desde)) - t;
            paradaLlegada += pulse.Llegada(pulse.UltimaSonora(desde)) - t;
            // The next round starts from silence.
            pulse.EsperarA([&] { return pulse.Ahora() > t + 400; }, 5000);
        }
        // Each figure twice: on the monitor's sample clock (a few ms early)
        // and by arrival at the recorder (a few ms late).
        if (!std::isnan(primeraLatencia))
            std::printf("  %-44s %7.1f ms   (arrival %.1f ms)\n", "press -> first sample, very first press",
                        primeraLatencia, primeraLlegada);
        Imprimir("press -> first sample on the monitor", latencia);
        Imprimir("  same, by arrival at the recorder", latenciaLlegada);
        Imprimir("last sample on the monitor -> idle reported", fin);
        Imprimir("  same, by arrival at the recorder", finLlegada);
        Imprimir("stop request -> silence on the monitor", parada);
        Imprimir("  same, by arrival at the recorder", paradaLlegada);
        Imprimir("time inside ReproducirSonido", llamada);
    }
    reproductor.reset();

    // No sound server at all: what a press costs the window then.
    qputenv("PULSE_SERVER", QFile::encodeName("unix:" + cache.path() + "/no-existe"));
    t = pulse.Ahora();
    reproductor = CrearReproductorSdl();
    const double abrirSin = pulse.Ahora() - t;
    Sonido mudo(*reproductor, [&clips](int n) { return clips.count(n) ? clips[n] : QByteArray(); });
    Serie sin;
    for (int i = 0; i < veces; ++i) {
        t = pulse.Ahora();
        mudo.ReproducirSonido(7);
        sin += pulse.Ahora() - t;
    }
    std::printf("\nwithout a sound server\n  %-44s %7.1f ms\n", "failed open (construction)", abrirSin);
    Imprimir("press (a quick retry each time)", sin);
    return 0;
}
