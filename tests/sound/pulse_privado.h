// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A PulseAudio daemon of our own, with a sink kept running by a silent
// stream and everything it plays recorded, so that sound can be checked
// without anyone's speakers or sound server. Everything it starts dies with
// it, and with this process if it crashes.

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <vector>

namespace mirlavoz::test {

class PulsePrivado {
public:
    static constexpr int kFrecuencia = 48000;  // of the recording, mono s16le
    static constexpr int kUmbral = 500;        // a louder sample is sound

    PulsePrivado();
    ~PulsePrivado();
    PulsePrivado(const PulsePrivado&) = delete;
    PulsePrivado& operator=(const PulsePrivado&) = delete;

    // Starts the daemon, the keep-alive stream and the recording, and points
    // this process's PulseAudio clients (SDL among them) at the daemon.
    // False with a reason in Error() when something did not start.
    // conReposo: no keep-alive stream and no recording, and the sink
    // suspends once nothing has played for a second, as a desktop's server
    // does after a few.
    bool Arrancar(bool conReposo = false);
    QString Error() const { return mError; }

    // Streams playing into the sink now, the keep-alive stream included.
    int Flujos() const;
    // The sink's state as pactl names it: RUNNING, IDLE or SUSPENDED.
    QString EstadoSumidero() const;
    qint64 PidDemonio() const { return mDemonio ? mDemonio->processId() : 0; }
    const QProcessEnvironment& Entorno() const { return mEntorno; }

    // Reads what the recording has delivered so far; also called on readyRead.
    void Leer();
    // Waits (reading the recording) until pred() holds or the time is up.
    template <typename Pred>
    bool EsperarA(Pred pred, int ms) {
        QElapsedTimer t;
        t.start();
        while (!pred()) {
            if (t.elapsed() > ms)
                return false;
            if (mGrabador)
                mGrabador->waitForReadyRead(1);
            else
                QThread::msleep(1);  // nothing to read from: the predicate polls something else
            Leer();
        }
        return true;
    }

    // The recorded samples so far.
    const std::vector<qint16>& Muestras() const { return mMuestras; }
    qint64 Cuantas() const { return qint64(mMuestras.size()); }
    // Index of the first sound sample at or after desde, or -1.
    qint64 PrimeraSonora(qint64 desde = 0) const;
    // Index of the last sound sample at or after desde, or -1.
    qint64 UltimaSonora(qint64 desde = 0) const;
    // Stretches of sound at or after desde, as [first, last] sample indices;
    // gaps shorter than huecoMs join the stretches on either side.
    std::vector<std::pair<qint64, qint64>> Tramos(qint64 desde = 0, int huecoMs = 50) const;

    // Monotonic milliseconds since the daemon was started.
    double Ahora() const { return mReloj.nsecsElapsed() / 1e6; }
    // When sample i was played, on the clock of Ahora(): a sample cannot
    // arrive before it sounded, so the earliest arrival of any block relative
    // to its position fixes the offset.
    // The sink writes a block at a time, so this errs early by up to one of
    // its blocks (a few ms).
    double Momento(qint64 i) const { return mDesfase + i * 1000.0 / kFrecuencia; }
    // When the block holding sample i reached this process: errs late by the
    // recorder's own latency.
    double Llegada(qint64 i) const;

    static double Ms(qint64 muestras) { return muestras * 1000.0 / kFrecuencia; }
    static qint64 MuestrasEn(double ms) { return qint64(ms * kFrecuencia / 1000.0); }

private:
    std::unique_ptr<QProcess> Lanzar(const QString& programa, const QStringList& argumentos,
                                     const QString& entrada = {}, const QProcessEnvironment* entorno = nullptr);
    bool Listo();
    QString Pactl(const QStringList& argumentos) const;
    bool Recibir(const QString& runtime, const QString& servidor, const QString& base);
    void Apuntar(const QString& runtime, const QString& servidor, const QString& base);

    QTemporaryDir mDir;
    QString mError;
    QProcessEnvironment mEntorno;
    std::unique_ptr<QProcess> mDemonio, mSilencio, mGrabador;
    std::vector<qint16> mMuestras;
    QByteArray mResto;  // an odd byte left from the last read
    QElapsedTimer mReloj;
    double mDesfase = 1e300;
    std::vector<std::pair<qint64, double>> mBloques;  // samples so far, arrival
    QList<QByteArray> mEntornoAnterior;
};

}  // namespace mirlavoz::test
