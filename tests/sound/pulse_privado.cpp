// SPDX-License-Identifier: GPL-3.0-or-later
#include "pulse_privado.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <sys/prctl.h>

namespace mirlavoz::test {

namespace {
const char* const kSumidero = "mirlavoz";

// The daemon unpacked from Debian's package into the build tree (make test),
// never installed: an installed `pulseaudio` starts in every desktop session.
// Without it, the one on PATH. Returns the program and sets what it needs to
// find its own libraries and modules.
QString Demonio(QProcessEnvironment& entorno, QStringList& argumentos) {
    const QString raiz = QStringLiteral(MIRLAVOZ_PULSEAUDIO_RAIZ);
    const QString programa = raiz + "/usr/bin/pulseaudio";
    if (!QFile::exists(programa))
        return QStringLiteral("pulseaudio");
    const QStringList modulos = QDir(raiz + "/usr/lib").entryList({"pulse-*"}, QDir::Dirs);
    const QStringList privadas = QDir(raiz + "/usr/lib").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList rutas;
    for (const QString& d : privadas)
        if (QFile::exists(raiz + "/usr/lib/" + d + "/pulseaudio"))
            rutas << raiz + "/usr/lib/" + d + "/pulseaudio";
    if (!modulos.isEmpty()) {
        const QString dir = raiz + "/usr/lib/" + modulos.first() + "/modules";
        rutas << dir;
        argumentos << QStringLiteral("--dl-search-path=%1").arg(dir);
    }
    entorno.insert("LD_LIBRARY_PATH", rutas.join(':'));
    return programa;
}
const char* const kVariables[] = {"PULSE_SERVER", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"};
}  // namespace

PulsePrivado::PulsePrivado() {
    for (const char* v : kVariables)
        mEntornoAnterior << qgetenv(v);
}

PulsePrivado::~PulsePrivado() {
    for (auto* p : {&mGrabador, &mSilencio, &mDemonio}) {
        if (*p && (*p)->state() != QProcess::NotRunning) {
            (*p)->kill();
            (*p)->waitForFinished(5000);
        }
        p->reset();
    }
    for (int i = 0; i < int(std::size(kVariables)); ++i) {
        if (mEntornoAnterior[i].isNull())
            qunsetenv(kVariables[i]);
        else
            qputenv(kVariables[i], mEntornoAnterior[i]);
    }
}

std::unique_ptr<QProcess> PulsePrivado::Lanzar(const QString& programa, const QStringList& argumentos,
                                               const QString& entrada, const QProcessEnvironment* entorno) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(entorno ? *entorno : mEntorno);
    if (!entrada.isEmpty())
        p->setStandardInputFile(entrada);
    // Should this process die without its destructor, the children go too.
    p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    p->start(programa, argumentos);
    if (!p->waitForStarted(5000)) {
        mError = programa + ": " + p->errorString();
        return nullptr;
    }
    return p;
}

QString PulsePrivado::Pactl(const QStringList& argumentos) const {
    QProcess pactl;
    pactl.setProcessEnvironment(mEntorno);
    pactl.start("pactl", argumentos);
    if (!pactl.waitForFinished(10000) || pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(pactl.readAllStandardOutput());
}

int PulsePrivado::Flujos() const {
    return int(Pactl({"list", "short", "sink-inputs"}).split('\n', Qt::SkipEmptyParts).size());
}

QString PulsePrivado::EstadoSumidero() const {
    for (const QString& linea : Pactl({"list", "short", "sinks"}).split('\n', Qt::SkipEmptyParts)) {
        const QStringList campos = linea.split('\t');
        if (campos.value(1) == kSumidero)
            return campos.value(4).trimmed();
    }
    return {};
}

bool PulsePrivado::Listo() {
    QProcess pactl;
    pactl.setProcessEnvironment(mEntorno);
    pactl.start("pactl", {"info"});
    return pactl.waitForFinished(5000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
}

bool PulsePrivado::Arrancar(bool conReposo) {
    mReloj.start();
    if (!mDir.isValid()) {
        mError = "no temporary folder";
        return false;
    }
    const QString base = mDir.path();
    const QString runtime = base + "/run";
    if (!QDir().mkpath(runtime) || !QDir().mkpath(base + "/home") ||
        !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        mError = "cannot prepare " + runtime;
        return false;
    }
    const QString socket = runtime + "/native";
    const QString servidor = "unix:" + socket;

    mEntorno = QProcessEnvironment::systemEnvironment();
    mEntorno.insert("XDG_RUNTIME_DIR", runtime);
    mEntorno.insert("PULSE_RUNTIME_PATH", runtime + "/pulse");
    mEntorno.insert("PULSE_STATE_PATH", base + "/state");
    mEntorno.insert("HOME", base + "/home");
    mEntorno.insert("XDG_CONFIG_HOME", base + "/home/.config");
    mEntorno.insert("PULSE_SERVER", servidor);
    mEntorno.remove("DBUS_SESSION_BUS_ADDRESS");

    // The sink writes what it plays to a pipe, paced by the clock as a sound
    // card is. Not a null sink's monitor: when a stream starts or recovers
    // from an underrun the server rewinds the sink and plays the new data over
    // what it had rendered, and the monitor, which delivered that already,
    // loses it; a pipe sink cannot rewind, so every sample played is recorded.
    // With conReposo a null sink, which can suspend.
    const QString sumidero =
        conReposo ? QString("module-null-sink sink_name=%1 rate=%2 channels=1 channel_map=mono")
                        .arg(kSumidero)
                        .arg(kFrecuencia)
                  : QString("module-pipe-sink sink_name=%1 file=%2 format=s16le rate=%3 channels=1 "
                            "channel_map=mono use_system_clock_for_timing=yes")
                        .arg(kSumidero, base + "/salida")
                        .arg(kFrecuencia);
    // As root PulseAudio only warns.
    QProcessEnvironment entornoDemonio = mEntorno;
    QStringList argumentos{"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=no",
                           "--high-priority=no", "--log-target=stderr", "--log-level=error", "-L",
                           QString("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket),
                           "-L", sumidero};
    if (conReposo)
        argumentos << "-L" << "module-suspend-on-idle timeout=1";
    const QString programa = Demonio(entornoDemonio, argumentos);
    mDemonio = Lanzar(programa, argumentos, {}, &entornoDemonio);
    if (!mDemonio)
        return false;
    QElapsedTimer espera;
    espera.start();
    while (!Listo()) {
        if (mDemonio->state() == QProcess::NotRunning || espera.elapsed() > 15000) {
            mError = "pulseaudio did not start: " + QString::fromLocal8Bit(mDemonio->readAllStandardError());
            return false;
        }
        QThread::msleep(20);  // polling the daemon, not waiting for it blindly
    }

    if (!conReposo)
        return Recibir(runtime, servidor, base);
    Apuntar(runtime, servidor, base);
    return true;
}

bool PulsePrivado::Recibir(const QString& runtime, const QString& servidor, const QString& base) {
    // An idle null sink delays a new stream by up to 2 s: keep it running.
    mSilencio = Lanzar("pacat", {"-d", kSumidero, "--latency-msec=20", "--raw", "--format=s16le",
                                 QString("--rate=%1").arg(kFrecuencia), "--channels=1"},
                       "/dev/zero");
    if (!mSilencio)
        return false;

    mGrabador = Lanzar("cat", {base + "/salida"});
    if (!mGrabador)
        return false;
    QObject::connect(mGrabador.get(), &QProcess::readyReadStandardOutput, [this] { Leer(); });
    // The pipe held what the sink played before anyone read it: once that
    // is read, the recording starts afresh, in step with the clock, and runs
    // 100 ms so that it is steady.
    if (!EsperarA([this] { return Cuantas() > MuestrasEn(1000); }, 15000)) {
        mError = "the sink's pipe gives nothing: " + QString::fromLocal8Bit(mGrabador->readAllStandardError());
        return false;
    }
    mMuestras.clear();
    mBloques.clear();
    mDesfase = 1e300;
    if (!EsperarA([this] { return Cuantas() > MuestrasEn(100); }, 15000)) {
        mError = "the sink's pipe stopped";
        return false;
    }
    Apuntar(runtime, servidor, base);
    return true;
}

void PulsePrivado::Apuntar(const QString& runtime, const QString& servidor, const QString& base) {
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("PULSE_RUNTIME_PATH", QFile::encodeName(runtime + "/pulse"));
    qputenv("PULSE_STATE_PATH", QFile::encodeName(base + "/state"));
    qputenv("PULSE_SERVER", QFile::encodeName(servidor));
}

void PulsePrivado::Leer() {
    if (!mGrabador)
        return;
    const QByteArray nuevo = mGrabador->readAllStandardOutput();
    if (nuevo.isEmpty())
        return;
    const double llegada = Ahora();
    mResto += nuevo;
    const qsizetype pares = mResto.size() / 2;
    const auto* p = reinterpret_cast<const uchar*>(mResto.constData());
    for (qsizetype i = 0; i < pares; ++i)
        mMuestras.push_back(qint16(p[2 * i] | (p[2 * i + 1] << 8)));
    mResto.remove(0, pares * 2);
    mDesfase = std::min(mDesfase, llegada - Ms(Cuantas()));
    mBloques.push_back({Cuantas(), llegada});
}

double PulsePrivado::Llegada(qint64 i) const {
    const auto b = std::upper_bound(mBloques.begin(), mBloques.end(), i,
                                    [](qint64 v, const std::pair<qint64, double>& x) { return v < x.first; });
    return b == mBloques.end() ? NAN : b->second;
}

qint64 PulsePrivado::PrimeraSonora(qint64 desde) const {
    for (qint64 i = std::max<qint64>(desde, 0); i < Cuantas(); ++i)
        if (std::abs(int(mMuestras[size_t(i)])) > kUmbral)
            return i;
    return -1;
}

qint64 PulsePrivado::UltimaSonora(qint64 desde) const {
    for (qint64 i = Cuantas() - 1; i >= std::max<qint64>(desde, 0); --i)
        if (std::abs(int(mMuestras[size_t(i)])) > kUmbral)
            return i;
    return -1;
}

std::vector<std::pair<qint64, qint64>> PulsePrivado::Tramos(qint64 desde, int huecoMs) const {
    std::vector<std::pair<qint64, qint64>> tramos;
    const qint64 hueco = MuestrasEn(huecoMs);
    for (qint64 i = std::max<qint64>(desde, 0); i < Cuantas(); ++i) {
        if (std::abs(int(mMuestras[size_t(i)])) <= kUmbral)
            continue;
        if (!tramos.empty() && i - tramos.back().second <= hueco)
            tramos.back().second = i;
        else
            tramos.push_back({i, i});
    }
    return tramos;
}

}  // namespace mirlavoz::test
