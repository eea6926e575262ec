// SPDX-License-Identifier: GPL-3.0-or-later
// How quickly a press is heard, a clip's end is noticed and a stop silences,
// through a private PulseAudio daemon whose sink's output is recorded; how
// long the window's thread stalls in a press when the server never answers;
// and, with --reposo, what the game and the server cost while nothing plays.
// --colgado measures the never-answering server only.
//
//   bench_sonido [clip7.wav [clip41.wav [more.wav ...]]] [--veces N] [--grabar DIR] [--colgado]
//   bench_sonido --reposo NAME=PROGRAM [NAME=PROGRAM ...]   (under an X server: DISPLAY)
//
// Without files it plays stand-ins of the same formats (a 3 s voice-like
// line in 16 kHz MS ADPCM, a 0.65 s jingle in 8-bit PCM at 11025 Hz). A file named like the
// built-in clips (107.wav, 141.wav) plays as that clip; other files take
// clips 7, 41, then 1, 2, ... Prints figures only; a negative "idle" figure
// means the service went idle before the last sample was heard. With
// --grabar, the recording of each clip's first full play is written to
// DIR/clipN.wav (16-bit mono), to listen to or compare.
//
// The same source builds against an older playback service without a device
// thread (no Preparar(), no Estado()), so that one run can set today's
// figures beside a baseline's: bench/comparar_sonido.sh does that.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "en_pcm.h"
#include "pulse_privado.h"
#include "reproductor.h"
#include "sonido.h"
#include "wav.h"

using namespace mirlavoz;
using mirlavoz::test::PulsePrivado;

namespace {

// Syllables of a gliding harmonic tone with short gaps, like a trimmed line.
QByteArray LineaDeVoz() {
    const int f = 16000;
    std::vector<qint16> m;
    const double tonos[] = {180, 220, 160, 240, 200, 170, 210, 190, 230, 175, 205, 185};
    for (double base : tonos) {
        const int n = int(0.21 * f);
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / f;
            const double env = std::sin(M_PI * (i + 0.5) / n) * 0.6 + 0.4;
            const double hz = base * (1 + 0.15 * t);
            const double v = 0.5 * std::sin(2 * M_PI * hz * t) + 0.3 * std::sin(4 * M_PI * hz * t) +
                             0.2 * std::sin(6 * M_PI * hz * t);
            m.push_back(qint16(std::lround(25000 * env * v)));
        }
        m.insert(m.end(), size_t(0.04 * f), 0);
    }
    m.resize(m.size() - size_t(0.04 * f));
    return test::WavMsAdpcm(m, f);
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

// The samples of a mono WAV (8-bit PCM, or ADPCM as the player decodes it),
// as the device gets them (SDL's U8 -> S16 scale), found through its chunks:
// a file with an odd data length ends in a pad byte (0x00, which would read
// as a full-scale sample), and other chunks may follow the data.
struct Clip {
    int frecuencia = 0;
    QList<int> muestras;
};

Clip Analizar(const QByteArray& archivo) {
    Clip c;
    const QByteArray wav = EnPcm(archivo);
    int bits = 0;
    qsizetype p = 12;
    while (wav.startsWith("RIFF") && p + 8 <= wav.size()) {
        const QByteArray id = wav.mid(p, 4);
        const quint32 largo = qFromLittleEndian<quint32>(wav.constData() + p + 4);
        const qsizetype cuerpo = p + 8;
        if (id == "fmt " && largo >= 16 && cuerpo + 16 <= wav.size()) {
            if (qFromLittleEndian<quint16>(wav.constData() + cuerpo + 2) == 1)
                bits = qFromLittleEndian<quint16>(wav.constData() + cuerpo + 14);
            c.frecuencia = int(qFromLittleEndian<quint32>(wav.constData() + cuerpo + 4));
        } else if (id == "data") {
            const QByteArray m = wav.mid(cuerpo, std::min<qsizetype>(largo, wav.size() - cuerpo));
            if (bits == 8)
                for (char v : m)
                    c.muestras << (int(quint8(v)) - 128) * 32767 / 128;
            else if (bits == 16)
                for (qsizetype i = 0; i + 2 <= m.size(); i += 2)
                    c.muestras << qFromLittleEndian<qint16>(m.constData() + i);
            break;
        }
        p = cuerpo + qsizetype(largo) + (largo & 1);
    }
    if (c.frecuencia <= 0)
        return {};
    return c;
}

bool Sonora(int muestra) { return std::abs(muestra) > PulsePrivado::kUmbral; }

double Duracion(const Clip& c) { return c.frecuencia <= 0 ? 0 : c.muestras.size() * 1000.0 / c.frecuencia; }

// First and last sound sample of a clip, by the recording's own threshold,
// so that what the file calls silence is what the monitor calls silence.
std::pair<qsizetype, qsizetype> Bordes(const Clip& c) {
    const QList<int>& m = c.muestras;
    qsizetype a = 0, b = m.size() - 1;
    while (a < m.size() && !Sonora(m[a]))
        ++a;
    while (b > a && !Sonora(m[b]))
        --b;
    return {a, b};
}

// A point at least 40% into the clip's sound, in ms from its first sound
// sample, with sound in every 10 ms for 60 ms before and 140 ms after it:
// a stop there cuts sound, not a pause between words.
double PuntoDeParada(const Clip& c, qsizetype primera, qsizetype ultima) {
    const qsizetype bloque = c.frecuencia / 100;
    auto sonoro = [&](qsizetype k) {
        for (qsizetype j = k; j < std::min(k + bloque, c.muestras.size()); ++j)
            if (Sonora(c.muestras[j]))
                return true;
        return false;
    };
    for (qsizetype p = primera + (ultima - primera) * 4 / 10; p + 14 * bloque <= ultima; p += bloque) {
        bool todo = true;
        for (qsizetype k = p - 6 * bloque; k < p + 14 * bloque && todo; k += bloque)
            todo = sonoro(k);
        if (todo)
            return (p - primera) * 1000.0 / c.frecuencia;
    }
    return std::max(100.0, 0.4 * (ultima - primera) * 1000.0 / c.frecuencia);
}

// Where the clip lies on the recording: the (fractional) monitor index of its
// sample 0, as the stretch [desde, hasta) of the clip fits best, trying
// offsets from base + menos to base + mas monitor samples.
double Origen(const PulsePrivado& pulse, const Clip& c, qsizetype desde, qsizetype hasta, double base, int menos,
              int mas) {
    const double paso = double(PulsePrivado::kFrecuencia) / c.frecuencia;
    const auto& g = pulse.Muestras();
    double mejor = base, minimo = 1e300;
    for (int d = menos; d <= mas; ++d) {
        const double o = base + d;
        double suma = 0;
        for (qsizetype k = std::max<qsizetype>(desde, 0); k < std::min(hasta, c.muestras.size()) && suma < minimo;
             ++k) {
            const qint64 i = std::lround(o + k * paso);
            const double e = (i >= 0 && i < pulse.Cuantas() ? g[size_t(i)] : 0) - c.muestras[k];
            suma += e * e;
        }
        if (suma < minimo) {
            minimo = suma;
            mejor = o;
        }
    }
    return mejor;
}

// The clip's last 150 ms against the recording's at the same place, and the
// 150 ms after the clip's end, which must be silence.
struct Cola {
    double picoClip = 0, picoGrabado = 0, rmsClip = 0, residuo = 0, picoDespues = 0;
};

Cola CompararCola(const PulsePrivado& pulse, double origen, const Clip& c) {
    const double paso = double(PulsePrivado::kFrecuencia) / c.frecuencia;
    const auto& g = pulse.Muestras();
    auto grabado = [&](double i) {
        const qint64 j = std::lround(i);
        return j >= 0 && j < pulse.Cuantas() ? int(g[size_t(j)]) : 0;
    };
    Cola r;
    const qsizetype n = c.muestras.size();
    const qsizetype desde = std::max<qsizetype>(0, n - c.frecuencia * 15 / 100);
    double e = 0, d = 0;
    for (qsizetype k = desde; k < n; ++k) {
        const int v = c.muestras[k], w = grabado(origen + k * paso);
        r.picoClip = std::max(r.picoClip, double(std::abs(v)));
        r.picoGrabado = std::max(r.picoGrabado, double(std::abs(w)));
        e += double(v) * v;
        d += double(w - v) * (w - v);
    }
    r.rmsClip = std::sqrt(e / std::max<qsizetype>(1, n - desde));
    r.residuo = std::sqrt(d / std::max<qsizetype>(1, n - desde));
    const double fin = origen + n * paso;
    for (qint64 i = 0; i < PulsePrivado::MuestrasEn(150); ++i)
        r.picoDespues = std::max(r.picoDespues, double(std::abs(grabado(fin + i))));
    return r;
}

// The recording from sample desde on, as a 16-bit mono WAV.
void Guardar(const QString& ruta, const PulsePrivado& pulse, qint64 desde) {
    const auto& g = pulse.Muestras();
    const QByteArray b = test::Wav16({g.begin() + std::clamp<qint64>(desde, 0, pulse.Cuantas()), g.begin() + pulse.Cuantas()},
                                     PulsePrivado::kFrecuencia);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(ruta));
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


// The service opens its device in the background where it can (the game asks
// once its first frame is shown); an older one opens it at the first press.
template <typename R>
void Preparar(R& r) {
    if constexpr (requires { r.Preparar(); })
        r.Preparar();
}

template <typename R>
QString Estado(const R& r) {
    if constexpr (requires { r.Estado(); }) {
        using E = decltype(r.Estado());
        const E e = r.Estado();
        return e == E::Abierto ? "open" : e == E::Cerrado ? "closed" : e == E::Abriendo ? "opening" : "failed";
    } else {
        return "open when used";
    }
}

// A 0.5 s tone in the device's own format, loud from its first sample, so
// that its first sample on the recording is the press's first sound.
QByteArray Tono48() {
    std::vector<qint16> m(24000);
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = qint16(std::lround(8000 * std::cos(2 * M_PI * 440 * double(i) / 48000.0)));
    return test::Wav16(m);
}

constexpr int kTono = 40;

// Press to first sample of the tone, in ms, on the sink's sample clock (a
// block early at most) and by arrival at the recorder (late by its latency);
// waits until the tone has ended.
struct Latencia {
    double reloj = NAN, llegada = NAN;
};

template <typename R>
Latencia Pulsar(PulsePrivado& pulse, Sonido& sonido, R& r) {
    const qint64 desde = pulse.Cuantas();
    const double t = pulse.Ahora();
    sonido.ReproducirSonido(kTono);
    if (!pulse.EsperarA([&] { return pulse.PrimeraSonora(desde) >= 0; }, 10000))
        return {};
    const Latencia l{pulse.Momento(pulse.PrimeraSonora(desde)) - t, pulse.Llegada(pulse.PrimeraSonora(desde)) - t};
    pulse.EsperarA([&] { return !r.Sonando(); }, 10000);
    const double fin = pulse.Ahora();
    pulse.EsperarA([&] { return pulse.Ahora() > fin + 200; }, 5000);
    return l;
}

void Esperar(PulsePrivado& pulse, double ms) {
    const double hasta = pulse.Ahora() + ms;
    pulse.EsperarA([&] { return pulse.Ahora() > hasta; }, int(ms) + 5000);
}

// First presses: at once after start-up (the device not open yet), half a
// second after it, while warm, and after a quiet spell long enough for the
// device to be closed. Interleaved, one of each per round.
struct Series {
    Serie reloj, llegada;
    void operator+=(Latencia l) {
        reloj += l.reloj;
        llegada += l.llegada;
    }
    void Imprimir(const char* que) const {
        ::Imprimir(que, reloj);
        ::Imprimir("  same, by arrival at the recorder", llegada);
    }
};

void Primeras(PulsePrivado& pulse, int veces, const Sonido::Bytes& bytes) {
    Series deInmediato, medioSegundo, caliente, reposo;
    Latencia primeraDeTodas;
    int cerrados = 0;
    for (int i = 0; i < veces; ++i) {
        {
            auto r = CrearReproductorSdl();
            Sonido sonido(*r, bytes);
            Preparar(*r);
            const Latencia l = Pulsar(pulse, sonido, *r);
            if (i == 0)
                primeraDeTodas = l;  // the library itself is loaded here
            else
                deInmediato += l;
        }
        auto r = CrearReproductorSdl();
        Sonido sonido(*r, bytes);
        Preparar(*r);
        Esperar(pulse, 500);
        medioSegundo += Pulsar(pulse, sonido, *r);
        caliente += Pulsar(pulse, sonido, *r);
        Esperar(pulse, 5000);
        cerrados += Estado(*r) == "closed";
        reposo += Pulsar(pulse, sonido, *r);
    }
    std::printf("\nfirst presses, with a 0.5 s tone at 48000 Hz (target: median <= 30 ms, first press <= 50 ms)\n");
    std::printf("  %-44s %7.1f ms   (arrival %.1f ms)\n", "very first press of the process", primeraDeTodas.reloj,
                primeraDeTodas.llegada);
    deInmediato.Imprimir("press at once after start-up");
    medioSegundo.Imprimir("first press 0.5 s after start-up");
    caliente.Imprimir("press while warm");
    reposo.Imprimir("press after 5 s of quiet");
    std::printf("  %-44s %d of %d\n", "  device closed when that press came", cerrados, veces);
}

// A sound server that takes connections and never answers, on a thread of
// its own so that it keeps taking them while the window's thread is held.
class ServidorMudo {
public:
    explicit ServidorMudo(const QString& ruta) {
        mEscucha = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un dir{};
        dir.sun_family = AF_UNIX;
        qstrncpy(dir.sun_path, QFile::encodeName(ruta).constData(), sizeof dir.sun_path);
        if (mEscucha < 0 || ::bind(mEscucha, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 ||
            ::listen(mEscucha, 64) != 0)
            std::fprintf(stderr, "cannot listen on %s\n", qPrintable(ruta));
        mHilo = std::thread([this] {
            while (!mFin) {
                pollfd p{mEscucha, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0) {
                    const int c = ::accept4(mEscucha, nullptr, nullptr, SOCK_CLOEXEC);
                    if (c >= 0)
                        mConexiones.push_back(c);
                }
            }
        });
    }
    ~ServidorMudo() {
        mFin = true;
        mHilo.join();
        for (int c : mConexiones)
            ::close(c);
        ::close(mEscucha);
    }

private:
    int mEscucha = -1;
    std::atomic<bool> mFin{false};
    std::vector<int> mConexiones;
    std::thread mHilo;
};

// The window thread's longest gap between two ticks of a 1 ms timer, from
// each press to 300 ms after it, with the server never answering.
void Colgado(int veces, const Sonido::Bytes& bytes, const QString& carpeta) {
    const QString socket = carpeta + "/colgado";
    ServidorMudo mudo(socket);
    const QByteArray antes = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", QFile::encodeName("unix:" + socket));
    {
        auto r = CrearReproductorSdl();
        Sonido sonido(*r, bytes);
        Preparar(*r);
        Serie pausas, llamadas;
        QElapsedTimer reloj;
        reloj.start();
        qint64 ultimo = 0, ventanaDesde = 0, ventanaHasta = -1;
        double peor = 0;
        QTimer tic;
        tic.setTimerType(Qt::PreciseTimer);
        tic.setInterval(1);
        // Every gap that overlaps the window counts, the press's own above all.
        QObject::connect(&tic, &QTimer::timeout, [&] {
            const qint64 ahora = reloj.nsecsElapsed();
            if (ultimo <= ventanaHasta && ahora >= ventanaDesde)
                peor = std::max(peor, (ahora - ultimo) / 1e6);
            ultimo = ahora;
        });
        tic.start();
        QEventLoop bucle;
        int hechas = 0;
        std::function<void()> pulsar = [&] {
            if (hechas > 0)
                pausas += peor;
            if (hechas == veces) {
                bucle.quit();
                return;
            }
            ++hechas;
            peor = 0;
            ventanaDesde = reloj.nsecsElapsed();
            ventanaHasta = ventanaDesde + 300'000'000;
            const qint64 t = reloj.nsecsElapsed();
            sonido.ReproducirSonido(kTono);
            llamadas += (reloj.nsecsElapsed() - t) / 1e6;
            QTimer::singleShot(400, pulsar);
        };
        QTimer::singleShot(100, pulsar);
        bucle.exec();
        std::printf("\na server that takes the connection and never answers (%d presses, 400 ms apart)\n", veces);
        Imprimir("longest stall of the window's thread (<= 20)", pausas);
        Imprimir("time inside ReproducirSonido", llamadas);
        std::printf("  %-44s %s\n", "device at the end", qPrintable(Estado(*r)));
    }
    qputenv("PULSE_SERVER", antes);
}

// CPU time and wake-ups of a process, from /proc: the CPU time of the whole
// process (threads that ended included), in clock ticks; the context
// switches of each thread, so that a window's figure counts the threads
// alive at its end, from their start or from the window's.
struct Consumo {
    qint64 ticks = 0;
    std::map<QString, qint64> despertares;  // by thread id
};

Consumo Medir(qint64 pid) {
    Consumo c;
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray linea = stat.readAll();
        const QList<QByteArray> campos = linea.mid(linea.lastIndexOf(')') + 2).split(' ');
        c.ticks = campos.value(11).toLongLong() + campos.value(12).toLongLong();  // utime, stime
    }
    QDir tareas(QString("/proc/%1/task").arg(pid));
    for (const QString& t : tareas.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile estado(tareas.filePath(t + "/status"));
        if (estado.open(QIODevice::ReadOnly))
            for (const QByteArray& l : estado.readAll().split('\n'))
                if (l.startsWith("voluntary_ctxt_switches") || l.startsWith("nonvoluntary_ctxt_switches"))
                    c.despertares[t] += l.split(':').value(1).trimmed().toLongLong();
    }
    return c;
}

double CpuMs(const Consumo& antes, const Consumo& despues) {
    return (despues.ticks - antes.ticks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

qint64 Despertares(const Consumo& antes, const Consumo& despues) {
    qint64 n = 0;
    for (const auto& [t, v] : despues.despertares)
        n += v - (antes.despertares.count(t) ? antes.despertares.at(t) : 0);
    return n;
}

QString Xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    p.waitForFinished(15000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The game (or the empty window) idle under an X server with a server whose
// sink suspends: 30 s before any press, and 30 s starting 10 s after a clip
// ended; the game's CPU beside an empty window's, and the server's.
int Reposo(const QStringList& programas) {
    constexpr double kVentana = 30000;
    std::printf("idle, %.0f s windows, under DISPLAY=%s (target: the game within 20 ms of the empty window; "
                "the server back to its figure before the press, its sink suspended)\n",
                kVentana / 1000, qgetenv("DISPLAY").constData());
    std::printf("  %-16s %-18s %9s %9s %11s %11s  %s\n", "program", "window", "CPU ms", "CPU %", "wake-ups/s",
                "server ms", "sink at the end");
    std::printf("  (CPU in clock ticks of %.0f ms)\n", 1000.0 / double(sysconf(_SC_CLK_TCK)));
    for (const QString& par : programas) {
        const QString nombre = par.section('=', 0, 0), programa = par.section('=', 1);
        QTemporaryDir casa;
        PulsePrivado pulse;
        if (!pulse.Arrancar(true)) {
            std::fprintf(stderr, "private PulseAudio did not start: %s\n", qPrintable(pulse.Error()));
            return 1;
        }
        QProcessEnvironment entorno = pulse.Entorno();
        entorno.insert("SDL_AUDIODRIVER", "pulseaudio");
        entorno.insert("HOME", casa.path());
        entorno.insert("XDG_CACHE_HOME", casa.path() + "/cache");
        entorno.insert("XDG_DATA_HOME", casa.path() + "/data");
        entorno.insert("XDG_CONFIG_HOME", casa.path() + "/config");
        entorno.remove("QT_QPA_PLATFORM");
        QProcess juego;
        juego.setProcessEnvironment(entorno);
        juego.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        juego.start(programa, programa.endsWith("bench_sonido") ? QStringList{"--ventana-vacia"} : QStringList{});
        if (!juego.waitForStarted(10000)) {
            std::fprintf(stderr, "%s does not start\n", qPrintable(programa));
            return 1;
        }
        const QString ventana =
            Xdotool({"search", "--sync", "--onlyvisible", "--pid", QString::number(juego.processId())}).section('\n', 0, 0);
        Xdotool({"key", "--window", ventana, "Escape"});  // the instructions window, on a first start
        Esperar(pulse, 6000);  // start-up over, and a device opened at it closed again
        auto ronda = [&](const char* cual) {
            const Consumo j0 = Medir(juego.processId()), s0 = Medir(pulse.PidDemonio());
            Esperar(pulse, kVentana);
            const Consumo j1 = Medir(juego.processId()), s1 = Medir(pulse.PidDemonio());
            std::printf("  %-16s %-18s %9.0f %9.2f %11.1f %11.0f  %s\n", qPrintable(nombre), cual, CpuMs(j0, j1),
                        CpuMs(j0, j1) / kVentana * 100, Despertares(j0, j1) / (kVentana / 1000), CpuMs(s0, s1),
                        qPrintable(pulse.EstadoSumidero()));
        };
        ronda("before any press");
        // "Escuchar ...", at twips (6480, 570, 1125, 345) of the 8130-twip-high
        // client area under the menu bar.
        int alto = 0;
        for (const QString& l : Xdotool({"getwindowgeometry", "--shell", ventana}).split('\n'))
            if (l.startsWith("HEIGHT="))
                alto = l.mid(7).toInt();
        Xdotool({"mousemove", "--window", ventana, "469", QString::number(alto - 542 + 50), "click", "1"});
        Esperar(pulse, 500);
        const QString sonando = pulse.EstadoSumidero();
        Esperar(pulse, 3500 + 10000);  // the longest clip, then 10 s
        ronda(qPrintable("10 s after a clip"));
        std::printf("  %-16s %-18s sink 0.5 s after the press: %s\n", qPrintable(nombre), "", qPrintable(sonando));
        juego.terminate();
        juego.waitForFinished(5000);
    }
    return 0;
}

int VentanaVacia(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.menuBar()->addAction(QStringLiteral("Reiniciar partida"));
    ventana.menuBar()->addAction(QStringLiteral("Instrucciones"));
    ventana.setCentralWidget(new QWidget);
    ventana.resize(523, 420);
    ventana.show();
    return app.exec();
}

// The clips played to their end and stopped a little way in, each --veces times.
int PorClip(PulsePrivado& pulse, const std::map<int, QByteArray>& clips, int veces, const QString& grabar) {
    Sonido::Bytes bytes = [&clips](int n) { return clips.count(n) ? clips.at(n) : QByteArray(); };
    double t = pulse.Ahora();
    auto reproductor = CrearReproductorSdl();
    const double abrir = pulse.Ahora() - t;
    Sonido sonido(*reproductor, bytes);
    Preparar(*reproductor);
    pulse.EsperarA([&] { return Estado(*reproductor) == "open" || Estado(*reproductor) == "open when used"; }, 10000);
    std::printf("  %-44s %7.1f ms\n", "creating the service", abrir);
    bool primera = true;
    for (const auto& [n, archivo] : clips) {
        const Clip wav = Analizar(archivo);
        if (wav.muestras.isEmpty()) {
            std::fprintf(stderr, "clip %d is not a mono WAV the player reads\n", n);
            return 2;
        }
        const auto [primeraSonora, ultimaSonora] = Bordes(wav);
        const double inicioMudo = primeraSonora * 1000.0 / wav.frecuencia;
        const double finMudo = (wav.muestras.size() - 1 - ultimaSonora) * 1000.0 / wav.frecuencia;
        std::printf("\nclip %d: %d samples at %d Hz, %.1f ms (%.1f ms silent at the start, %.1f at the end), "
                    "%d presses each\n",
                    n, int(wav.muestras.size()), wav.frecuencia, Duracion(wav), inicioMudo, finMudo, veces);
        Serie latencia, latenciaLlegada, llamada, fin, finLlegada, finClip, cortes, parada, paradaLlegada;
        Cola peor;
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
            // The clip placed on the recording by its first and its last 300 ms
            // of sound: a dropout while it plays puts the end later than the
            // start says, and the idle figure against the clip's own end needs
            // no threshold, so a tail queued past the clip would show there.
            const double paso = double(PulsePrivado::kFrecuencia) / wav.frecuencia;
            const qsizetype tramo = wav.frecuencia * 3 / 10;
            const double origen = Origen(pulse, wav, primeraSonora, primeraSonora + tramo,
                                         double(a) - primeraSonora * paso, -96, 96);
            const double origenFin = Origen(pulse, wav, ultimaSonora + 1 - tramo, ultimaSonora + 1, origen, -96,
                                            PulsePrivado::MuestrasEn(100));
            cortes += PulsePrivado::Ms(std::lround(origenFin - origen));
            finClip += reposo - pulse.Momento(std::lround(origenFin + wav.muestras.size() * paso));
            const Cola cola = CompararCola(pulse, origenFin, wav);
            if (i == 0 && !grabar.isEmpty())
                Guardar(grabar + QString("/clip%1.wav").arg(n), pulse, desde);
            if (cola.residuo >= peor.residuo)
                peor = cola;
            peor.picoDespues = std::max(peor.picoDespues, cola.picoDespues);

            // Stopped a little way in.
            desde = pulse.Cuantas();
            sonido.ReproducirSonido(n);
            const double adentro = PuntoDeParada(wav, primeraSonora, ultimaSonora);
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
        Imprimir("press -> first sample", latencia);
        Imprimir("  same, by arrival at the recorder", latenciaLlegada);
        Imprimir("last sample -> idle reported", fin);
        Imprimir("  same, by arrival at the recorder", finLlegada);
        Imprimir("end of the clip -> idle", finClip);
        Imprimir("silence inserted while playing (dropouts)", cortes);
        Imprimir("stop request -> silence (<= 20)", parada);
        Imprimir("  same, by arrival at the recorder", paradaLlegada);
        Imprimir("time inside ReproducirSonido", llamada);
        // Levels in 16-bit units; the sound threshold is kUmbral.
        std::printf("  %-44s clip peak %5.0f rms %5.0f, recorded peak %5.0f, difference rms %5.0f\n",
                    "last 150 ms, recording vs clip (worst press)", peor.picoClip, peor.rmsClip, peor.picoGrabado,
                    peor.residuo);
        std::printf("  %-44s peak %5.0f (threshold %d)\n", "150 ms after the clip's end (loudest)", peor.picoDespues,
                    PulsePrivado::kUmbral);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--ventana-vacia")
        return VentanaVacia(argc, argv);
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures and warnings in order
    std::map<int, QByteArray> clips{{7, LineaDeVoz()}, {41, Sintonia()}};
    int veces = 20;
    int posicional = 0;
    QString grabar;
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == "--reposo")
        return Reposo(args.mid(1));
    // --colgado: only the never-answering server.
    const bool soloColgado = args.contains("--colgado");
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--veces" && i + 1 < args.size()) {
            veces = std::max(1, args[++i].toInt());
            continue;
        }
        if (args[i] == "--colgado")
            continue;
        if (args[i] == "--grabar" && i + 1 < args.size()) {
            grabar = args[++i];
            continue;
        }
        QFile f(args[i]);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(args[i]));
            return 2;
        }
        // Clip ids as the game has them: resource number 101..142 = clip id + 100.
        bool numero = false;
        int n = QFileInfo(args[i]).completeBaseName().toInt(&numero) - 100;
        if (!numero || n < 1 || n > 42) {
            n = posicional == 0 ? 7 : posicional == 1 ? 41 : posicional - 1;
            while (posicional > 1 && clips.count(n) && n < 42)
                ++n;
        }
        if (posicional++ == 0)
            clips.clear();
        clips[n] = f.readAll();
    }

    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    PulsePrivado pulse;
    if (!pulse.Arrancar()) {
        std::fprintf(stderr, "private PulseAudio did not start: %s\n", qPrintable(pulse.Error()));
        return 1;
    }
    qputenv("SDL_AUDIODRIVER", "pulseaudio");
    std::printf("SDL2 audio through a private PulseAudio sink, its output recorded at %d Hz\n",
                PulsePrivado::kFrecuencia);
    const Sonido::Bytes tono = [](int) { return Tono48(); };
    if (soloColgado) {
        Colgado(veces, tono, cache.path());
        return 0;
    }
    Primeras(pulse, veces, tono);
    std::printf("\n");
    if (const int r = PorClip(pulse, clips, veces, grabar))
        return r;
    Colgado(veces, tono, cache.path());

    // No sound server at all: what a press costs the window then.
    qputenv("PULSE_SERVER", QFile::encodeName("unix:" + cache.path() + "/no-existe"));
    double t = pulse.Ahora();
    auto reproductor = CrearReproductorSdl();
    const double abrirSin = pulse.Ahora() - t;
    Sonido mudo(*reproductor, [&clips](int n) { return clips.count(n) ? clips[n] : QByteArray(); });
    Serie sin;
    for (int i = 0; i < veces; ++i) {
        t = pulse.Ahora();
        mudo.ReproducirSonido(clips.begin()->first);
        sin += pulse.Ahora() - t;
    }
    std::printf("\nwithout a sound server\n  %-44s %7.1f ms\n", "creating the service", abrirSin);
    Imprimir("press", sin);
    return 0;
}
