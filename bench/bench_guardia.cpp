// SPDX-License-Identifier: GPL-3.0-or-later
// The one-game guard under a flood on its socket: the window's thread's
// longest stall while another program connects and hangs up, or connects
// and says nothing, for 5 s without pause; and how long a real later start
// waits for its answer in the middle of it. Each flood round is measured
// against a round with no flood, interleaved, after a warm-up.
//
//   build/bench/bench_guardia [seconds per round, default 5] [rounds, default 3]

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "guardia.h"

using namespace mirlavoz;

namespace {
constexpr double kObjetivo = 20.0;  // ms: the window's longest stall, as for the sound
constexpr char kLlamada[] = "/Mirlavoz/.Mirlavoz_Doblaje_1.llamada~mirlavoz";

// A path, or an abstract name (starting with a NUL byte).
int Conectar(const QByteArray& ruta) {
    sockaddr_un dir {};
    dir.sun_family = AF_UNIX;
    const size_t n = size_t(qMin<qsizetype>(ruta.size(), sizeof dir.sun_path - 1));
    std::memcpy(dir.sun_path, ruta.constData(), n);
    const socklen_t largo = ruta.startsWith('\0') ? socklen_t(offsetof(sockaddr_un, sun_path) + n) : socklen_t(sizeof dir);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s >= 0 && ::connect(s, reinterpret_cast<const sockaddr*>(&dir), largo) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

enum class Riada { Ninguna, Colgar, Callar, Ambos };

struct Vuelta {
    double parada = 0;     // ms, the longest gap between two 1 ms ticks, less the tick
    double llamada = -1;   // ms a real later start waited for its answer; -1: not answered
    long conexiones = 0;   // made by the flood
    long intentos = 0;     // tried by it, a full queue turning the rest away
};

// One round: ticks every 1 ms on this thread, the flood on another, and a
// real later start half-way through.
Vuelta Medir(const QByteArray& socket, const QByteArray& abstracto, Riada riada, int segundos, const QString& yo) {
    Vuelta v;
    std::atomic<bool> parar = false;
    std::atomic<long> hechas = 0, probadas = 0;
    std::thread hilo([&] {
        std::vector<int> mudos;
        for (bool otro = false; !parar; otro = !otro) {
            const int fd = Conectar(riada == Riada::Ambos && otro ? abstracto : socket);
            ++probadas;
            if (fd < 0)
                continue;
            ++hechas;
            if (riada == Riada::Callar && mudos.size() < 256)
                mudos.push_back(fd);
            else
                ::close(fd);
            if (riada == Riada::Callar && mudos.size() >= 256) {
                for (const int m : mudos)
                    ::close(m);
                mudos.clear();
            }
        }
        for (const int m : mudos)
            ::close(m);
    });
    if (riada == Riada::Ninguna) {
        parar = true;
        hilo.join();
    }

    QEventLoop bucle;
    QElapsedTimer reloj;
    reloj.start();
    qint64 antes = reloj.nsecsElapsed();
    QTimer tic;
    tic.setTimerType(Qt::PreciseTimer);
    tic.setInterval(1);
    QObject::connect(&tic, &QTimer::timeout, [&] {
        const qint64 ahora = reloj.nsecsElapsed();
        v.parada = std::max(v.parada, double(ahora - antes) / 1e6 - 1.0);
        antes = ahora;
        if (reloj.elapsed() >= segundos * 1000)
            bucle.quit();
    });
    QProcess otra;
    QElapsedTimer espera;
    QObject::connect(&otra, &QProcess::finished, [&](int codigo, QProcess::ExitStatus estado) {
        if (estado == QProcess::NormalExit && codigo == 0)
            v.llamada = double(espera.nsecsElapsed()) / 1e6;
    });
    QTimer::singleShot(segundos * 500, [&] {
        espera.start();
        otra.start(yo, {"--llamar"});
    });
    tic.start();
    bucle.exec();
    tic.stop();
    otra.waitForFinished(10000);
    parar = true;
    if (hilo.joinable())
        hilo.join();
    v.conexiones = hechas;
    v.intentos = probadas;
    return v;
}

double Mediana(std::vector<double> x) {
    std::sort(x.begin(), x.end());
    return x.empty() ? 0 : x.size() % 2 ? x[x.size() / 2] : (x[x.size() / 2 - 1] + x[x.size() / 2]) / 2;
}

void Linea(const char* que, const std::vector<double>& x, const char* objetivo) {
    const auto [menor, mayor] = std::minmax_element(x.begin(), x.end());
    std::printf("  %-40s median %8.1f ms   spread %8.1f .. %-8.1f ms   %s\n", que, Mediana(x), *menor, *mayor, objetivo);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--llamar") {
        QCoreApplication app(argc, argv);
        Guardia guardia;
        return !guardia.Tomar() && guardia.Llamar() ? 0 : 1;
    }
    const int segundos = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int vueltas = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    QCoreApplication app(argc, argv);
    Guardia guardia;
    if (!guardia.Tomar()) {
        std::fprintf(stderr, "the guard's lock is taken\n");
        return 1;
    }
    guardia.Escuchar();
    const QByteArray socket = QFile::encodeName(dir.path()) + kLlamada;
    const QString yo = QCoreApplication::applicationFilePath();

    // The game's other way in: its user's abstract socket, named after the folder.
    const QByteArray abstracto =
        QByteArray(1, '\0') + "Mirlavoz_Doblaje_1.llamada/" + QByteArray::number(::geteuid()) + '/' +
        QCryptographicHash::hash(QFile::encodeName(dir.path()) + "/Mirlavoz/", QCryptographicHash::Sha256).toHex().left(40);
    Medir(socket, abstracto, Riada::Colgar, 1, yo);  // warm-up
    constexpr int kRiadas = 4;
    std::vector<double> parada[kRiadas], llamada[kRiadas];
    long conexiones[kRiadas] = {}, intentos[kRiadas] = {};
    int sinRespuesta[kRiadas] = {};
    for (int i = 0; i < vueltas; ++i)
        for (const Riada r : {Riada::Ninguna, Riada::Colgar, Riada::Callar, Riada::Ambos}) {
            const Vuelta v = Medir(socket, abstracto, r, segundos, yo);
            const int k = int(r);
            parada[k].push_back(v.parada);
            if (v.llamada >= 0)
                llamada[k].push_back(v.llamada);
            else
                ++sinRespuesta[k];
            conexiones[k] += v.conexiones;
            intentos[k] += v.intentos;
        }

    std::printf("the window's thread, ticking every 1 ms, %d rounds of %d s (target: longest stall <= %.0f ms under "
                "a flood; every later start answered)\n",
                vueltas, segundos, kObjetivo);
    const char* nombres[kRiadas] = {"no flood (baseline)", "flood: connect and hang up", "flood: connect and say nothing",
                                    "flood: both sockets, connect and hang up"};
    char objetivo[64];
    std::snprintf(objetivo, sizeof objetivo, "target <= %.0f ms", kObjetivo);
    for (int k = 0; k < kRiadas; ++k) {
        std::printf("%s (%.0f connections a second, of %.0f tried)\n", nombres[k],
                    double(conexiones[k]) / (vueltas * segundos), double(intentos[k]) / (vueltas * segundos));
        Linea("longest stall", parada[k], k == 0 ? "baseline" : objetivo);
        if (!llamada[k].empty())
            Linea("a later start's wait for its answer", llamada[k], "target < 5000 ms");
        std::printf("  %-40s %d of %d\n", "later starts not answered", sinRespuesta[k], vueltas);
    }
    return 0;
}
