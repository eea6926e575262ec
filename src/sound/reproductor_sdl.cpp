// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 audio backend: one device, and the clip converted to its format a
// stretch at a time, a few hundred ms ahead of the speaker. What is still
// queued or still to convert is what is still playing.
//
// Every SDL call happens on the device thread. The window's thread only
// records what it wants (the latest press, the stops) under a mutex the device
// thread never holds across an SDL call, so a sound server that hangs or is
// slow to fail never holds the window, and a save never waits for sound.

#include <QFile>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "en_pcm.h"
#include "reproductor.h"
#include "sdl_dinamico.h"

namespace mirlavoz {

namespace {

using Reloj = std::chrono::steady_clock;
using std::chrono::milliseconds;

// SDL is one per process: a device thread left behind by a player that could
// not wait for it (a hung server at exit) must be done before another starts.
// Never destroyed, so a thread still inside SDL at exit finds it.
std::mutex& SesionSdl() {
    static std::mutex* m = new std::mutex;
    return *m;
}

void AvisarSinSonido(const QString& motivo) {
    static std::atomic<bool> avisado{false};
    if (!avisado.exchange(true))
        qWarning("Mirlavoz: sin dispositivo de sonido (%s); el juego seguirá en silencio.", qPrintable(motivo));
}

// Queued ahead of the speaker, and what is left when more is converted.
constexpr std::chrono::milliseconds kAdelanto(300);
constexpr std::chrono::milliseconds kMargen(150);

// A clip on its way to the device, converted as it is needed: a voice's
// ADPCM decoded a block at a time (decoded whole, a 12 s line would take
// 384 kB), other clips as SDL reads them.
class Flujo {
public:
    Flujo(const FuncionesSdl& sdl, const SDL_AudioSpec& destino) : mSdl(sdl), mDestino(destino) {}
    ~Flujo() {
        if (mFlujo)
            mSdl.FreeAudioStream(mFlujo);
        if (mDatos)
            mSdl.FreeWAV(mDatos);
    }
    Flujo(const Flujo&) = delete;
    Flujo& operator=(const Flujo&) = delete;

    // False for a file SDL cannot read or one with no sound in it.
    bool Abrir(const QString& ruta) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray archivo = f.readAll();
        if (mAdpcm.Abrir(archivo)) {
            mOrigen.freq = mAdpcm.Tasa();
            mOrigen.format = AUDIO_S16LSB;
            mOrigen.channels = Uint8(mAdpcm.Canales());
            mLargo = Uint32(mAdpcm.Marcos()) * Marco(mOrigen);
        } else if (!mSdl.LoadWAV_RW(mSdl.RWFromConstMem(archivo.constData(), int(archivo.size())), 1, &mOrigen,
                                    &mDatos, &mLargo)) {
            return false;
        }
        const Uint32 marco = Marco(mOrigen);
        if (marco == 0 || mOrigen.freq <= 0)
            return false;
        mLargo -= mLargo % marco;  // a stream takes whole frames only
        mFlujo = mSdl.NewAudioStream(mOrigen.format, mOrigen.channels, mOrigen.freq, mDestino.format,
                                     mDestino.channels, mDestino.freq);
        // The clip's own length in the device's format: the silence fed
        // after it (below) is cut off again.
        mTotal = qint64(mLargo / marco) * mDestino.freq / mOrigen.freq * Marco(mDestino);
        return mFlujo && mTotal > 0;
    }

    bool Acabado() const { return mDado >= mTotal; }

    // The next stretch, about `tiempo` of sound; empty at the end.
    QByteArray Siguiente(std::chrono::milliseconds tiempo) {
        const int marco = Marco(mDestino);
        const qint64 quiero =
            std::min<qint64>(mTotal - mDado, qint64(mDestino.freq) * tiempo.count() / 1000 * marco);
        if (quiero <= 0)
            return {};
        // SDL's resampler makes a whole number of frames of each piece, so a
        // piece is cut short unless the rates divide evenly (16 kHz voices at
        // 48 kHz): other clips (one short jingle) go in at once.
        const Uint32 trozo =
            mDestino.freq % mOrigen.freq == 0
                ? std::max<Uint32>(1, Uint32(qint64(mOrigen.freq) * tiempo.count() / 1000)) * Marco(mOrigen)
                : mLargo;
        while (mSdl.AudioStreamAvailable(mFlujo) < quiero && !mCerrado) {
            if (mPuesto < mLargo) {
                Uint32 n = std::min(trozo, mLargo - mPuesto);
                if (mDatos) {
                    if (mSdl.AudioStreamPut(mFlujo, mDatos + mPuesto, int(n)) != 0)
                        break;
                } else {
                    const QByteArray trozoDecodificado = mAdpcm.Siguiente(n / Marco(mOrigen));
                    n = Uint32(trozoDecodificado.size());
                    if (n == 0 || mSdl.AudioStreamPut(mFlujo, trozoDecodificado.constData(), int(n)) != 0)
                        break;
                }
                mPuesto += n;
            } else {
                // The resampler holds back its last 512 frames, and a flush
                // drops them: silence after the clip takes their place.
                const QByteArray silencio(int(1024 * Marco(mOrigen)), mOrigen.format == AUDIO_U8 ? char(0x80) : char(0));
                mSdl.AudioStreamPut(mFlujo, silencio.constData(), int(silencio.size()));
                mSdl.AudioStreamFlush(mFlujo);
                mCerrado = true;
            }
        }
        const qint64 hay = std::min<qint64>(quiero, mSdl.AudioStreamAvailable(mFlujo)) / marco * marco;
        QByteArray salida(hay, Qt::Uninitialized);
        const int leido = hay > 0 ? mSdl.AudioStreamGet(mFlujo, salida.data(), int(hay)) : 0;
        if (leido <= 0) {
            mDado = mTotal;  // a stream that gives nothing more is the end
            return {};
        }
        salida.resize(leido);
        mDado += leido;
        return salida;
    }

private:
    // Bytes per frame.
    static Uint32 Marco(const SDL_AudioSpec& formato) {
        return formato.channels * (SDL_AUDIO_BITSIZE(formato.format) / 8);
    }

    const FuncionesSdl& mSdl;
    SDL_AudioSpec mDestino;
    SDL_AudioSpec mOrigen{};
    LectorAdpcm mAdpcm;
    Uint8* mDatos = nullptr;  // what SDL read, when not ADPCM
    Uint32 mLargo = 0, mPuesto = 0;
    SDL_AudioStream* mFlujo = nullptr;
    qint64 mTotal = 0, mDado = 0;
    bool mCerrado = false;
};

class Servicio {
public:
    explicit Servicio(ReproductorSdl::Tiempos tiempos) { mNucleo->tiempos = tiempos; }

    ~Servicio() {
        std::unique_lock lk(mNucleo->m);
        mNucleo->salir = true;
        mNucleo->cv.notify_all();
        // Closing takes a few ms; a thread stuck in a hung server is left to
        // the end of the process rather than holding the window that closes.
        const bool fin = mNucleo->cv.wait_for(lk, milliseconds(1000), [this] { return mNucleo->terminado; });
        lk.unlock();
        if (mHilo.joinable()) {
            if (fin)
                mHilo.join();
            else
                mHilo.detach();
        }
    }

    Servicio(const Servicio&) = delete;
    Servicio& operator=(const Servicio&) = delete;

    void Preparar() {
        std::lock_guard lk(mNucleo->m);
        mNucleo->preparar = true;
        Despertar();
    }

    bool Reproducir(const QString& ruta) {
        std::lock_guard lk(mNucleo->m);
        Nucleo& n = *mNucleo;
        const auto ahora = Reloj::now();
        if (SonandoBloqueado(ahora) || n.estado == EstadoDispositivo::SinSdl ||
            (n.estado == EstadoDispositivo::EnEspera && ahora < n.reintento))
            return false;
        ++n.pedido;
        n.ruta = ruta;
        n.instante = ahora;
        Despertar();
        return true;
    }

    void Parar() {
        std::lock_guard lk(mNucleo->m);
        mNucleo->parado = mNucleo->pedido;
        ++mNucleo->paradas;
        if (mHilo.joinable())
            mNucleo->cv.notify_all();
    }

    bool Sonando() {
        std::lock_guard lk(mNucleo->m);
        return SonandoBloqueado(Reloj::now());
    }

    EstadoDispositivo Estado() {
        std::lock_guard lk(mNucleo->m);
        if (mNucleo->estado == EstadoDispositivo::EnEspera && Reloj::now() >= mNucleo->reintento)
            return EstadoDispositivo::Cerrado;
        return mNucleo->estado;
    }

private:
    // What both threads share; the fields after the mutex are guarded by it.
    struct Nucleo {
        std::mutex m;
        std::condition_variable cv;
        ReproductorSdl::Tiempos tiempos;
        // Asked by the window: presses are numbered; a stop covers every press so far.
        quint64 pedido = 0;
        QString ruta;
        Reloj::time_point instante;
        quint64 parado = 0;
        quint64 paradas = 0;
        bool preparar = false;
        bool salir = false;
        // Told by the device thread.
        quint64 empezado = 0;  // latest press handed to the device
        quint64 resuelto = 0;  // presses up to this one have ended, or will never sound
        EstadoDispositivo estado = EstadoDispositivo::Cerrado;
        Reloj::time_point reintento;
        bool terminado = false;
    };

    bool SonandoBloqueado(Reloj::time_point ahora) {
        Nucleo& n = *mNucleo;
        if (n.pedido <= std::max(n.parado, n.resuelto))
            return false;
        if (n.empezado < n.pedido && ahora - n.instante > n.tiempos.caducidad) {
            n.resuelto = n.pedido;  // the device thread drops it by the same rule
            return false;
        }
        return true;
    }

    void Despertar() {
        if (!mHilo.joinable())
            mHilo = std::thread([n = mNucleo] { Dispositivo(n).Bucle(); });
        mNucleo->cv.notify_all();
    }

    // The device thread's side: SDL and the device belong to it alone. A
    // step that takes `lk` is entered and left with the mutex held and lets
    // go of it around each SDL call; one said to run under the mutex makes
    // no SDL call; the rest make SDL calls, without the mutex.
    class Dispositivo {
    public:
        explicit Dispositivo(std::shared_ptr<Nucleo> nucleo) : mN(std::move(nucleo)) {}

        void Bucle() {
            std::lock_guard sesion(SesionSdl());
            std::unique_lock lk(mN->m);
            mActividad = Reloj::now();
            for (;;) {
                Esperar(lk);
                if (mN->salir)
                    break;
                Turno turno = Tomar();
                lk.unlock();
                if (turno.callar)
                    Vaciar();
                Reabrir(turno);
                Convertir(turno);
                lk.lock();
                if (turno.callar)
                    FinDelClip();
                if (turno.peticion)
                    Empezar(lk, turno);
                if (turno.nuevo)
                    Descartar(lk, turno);
                if (mSonando && Reloj::now() >= mFin)
                    Rellenar(lk);
                if (!mSonando && mDispositivo && Reloj::now() >= mActividad + mN->tiempos.reposo)
                    Reposar(lk);
            }
            Terminar(lk);
        }

    private:
        struct Peticion {
            quint64 numero;
            QString ruta;
            Reloj::time_point instante;
        };
        // What one turn of the loop took from the window, and the clip it starts.
        struct Turno {
            bool callar = false;  // a stop or a new press while a clip is queued
            std::optional<Peticion> peticion;
            bool abrir = false;
            std::unique_ptr<Flujo> nuevo;
            QByteArray muestras;  // the new clip's first stretch
        };

        // Until the window asks something, the queued clip needs looking
        // at, or the quiet spell that closes the device is over.
        void Esperar(std::unique_lock<std::mutex>& lk) {
            Nucleo& n = *mN;
            const auto hayTrabajo = [&] {
                return n.salir || n.paradas != mVistas || n.pedido > mTomado || n.preparar;
            };
            if (mSonando)
                n.cv.wait_until(lk, mFin, hayTrabajo);
            else if (mDispositivo)
                n.cv.wait_until(lk, mActividad + n.tiempos.reposo, hayTrabajo);
            else
                n.cv.wait(lk, hayTrabajo);
        }

        // Under the mutex: the stops and the latest press since the last turn
        // (earlier ones were overtaken by it).
        Turno Tomar() {
            Nucleo& n = *mN;
            Turno turno;
            const bool parar = n.paradas != mVistas;
            mVistas = n.paradas;
            if (n.pedido > mTomado) {
                mTomado = n.pedido;
                if (n.pedido > std::max(n.parado, n.resuelto))
                    turno.peticion = Peticion{n.pedido, n.ruta, n.instante};
            }
            turno.callar = (parar || turno.peticion) && mSonando;
            turno.abrir = std::exchange(n.preparar, false) || turno.peticion;
            return turno;
        }

        // The queued clip goes at once, with what was still to convert.
        void Vaciar() {
            mSdl->ClearQueuedAudio(mDispositivo);
            mFlujo.reset();
        }

        // The device is opened when asked for, by a press or ahead of one.
        void Reabrir(const Turno& turno) {
            // A server that went away while the device sat open: start afresh.
            if (turno.peticion && mDispositivo && mSdl->GetAudioDeviceStatus(mDispositivo) == SDL_AUDIO_STOPPED)
                Cerrar(true);
            if (turno.abrir && !mDispositivo && Abrir())
                mActividad = Reloj::now();
        }

        // The new clip's first stretch, ready before the mutex is taken again.
        void Convertir(Turno& turno) {
            if (!turno.peticion || !mDispositivo)
                return;
            turno.nuevo = std::make_unique<Flujo>(*mSdl, mFormato);
            if (turno.nuevo->Abrir(turno.peticion->ruta))
                turno.muestras = turno.nuevo->Siguiente(kAdelanto);
        }

        // Under the mutex: presses up to `numero` will sound no more.
        void Resolver(quint64 numero) { mN->resuelto = std::max(mN->resuelto, numero); }

        // Under the mutex: the queued clip has ended or was stopped.
        void FinDelClip() {
            Resolver(mSonando);
            mSonando = 0;
            mActividad = Reloj::now();
        }

        // The press's clip is queued, unless a stop came or it went stale
        // while it was converted (Tiempos::caducidad).
        void Empezar(std::unique_lock<std::mutex>& lk, Turno& turno) {
            Nucleo& n = *mN;
            const Peticion& p = *turno.peticion;
            bool puesto = false;
            if (mDispositivo && !turno.muestras.isEmpty() && p.numero > std::max(n.parado, n.resuelto) &&
                Reloj::now() - p.instante <= n.tiempos.caducidad) {
                n.empezado = p.numero;
                lk.unlock();
                puesto = mSdl->QueueAudio(mDispositivo, turno.muestras.constData(), Uint32(turno.muestras.size())) == 0;
                lk.lock();
            }
            if (puesto) {
                mSonando = p.numero;
                mFlujo = std::move(turno.nuevo);
                mFin = Reloj::now() + Espera(turno.muestras.size(), *mFlujo);
            } else {
                Resolver(p.numero);
            }
            mActividad = Reloj::now();
        }

        // A clip that will not play after all: freeing it is an SDL call.
        void Descartar(std::unique_lock<std::mutex>& lk, Turno& turno) {
            lk.unlock();
            turno.nuevo.reset();
            lk.lock();
        }

        // The queue runs low: more of the clip converted and queued, or its
        // end (or the device's loss) seen.
        void Rellenar(std::unique_lock<std::mutex>& lk) {
            lk.unlock();
            qint64 quedan = mSdl->GetQueuedAudioSize(mDispositivo);
            if (!mFlujo->Acabado()) {
                const QByteArray mas = mFlujo->Siguiente(kAdelanto - Duracion(quedan));
                if (!mas.isEmpty() && mSdl->QueueAudio(mDispositivo, mas.constData(), Uint32(mas.size())) == 0)
                    quedan += mas.size();
            }
            // A server that went away leaves a device that plays into nothing.
            const bool perdido = mSdl->GetAudioDeviceStatus(mDispositivo) == SDL_AUDIO_STOPPED;
            const bool acabado = perdido || (quedan == 0 && mFlujo->Acabado());
            if (acabado)
                mFlujo.reset();
            if (perdido)
                Cerrar(true);
            lk.lock();
            if (acabado)
                FinDelClip();
            else
                mFin = Reloj::now() + Espera(quedan, *mFlujo);
        }

        // A quiet spell: the device closes, and SDL goes where it can.
        void Reposar(std::unique_lock<std::mutex>& lk) {
            lk.unlock();
            Cerrar(false);
            Descargar();
            lk.lock();
        }

        // At exit: the device closed and SDL let go of before the player that
        // waits for this thread is told.
        void Terminar(std::unique_lock<std::mutex>& lk) {
            lk.unlock();
            mFlujo.reset();
            Cerrar(false);
            Apagar();
            // SDL frees what it keeps for a thread it did not start (its error
            // text) only when asked.
            if (mSdl)
                mSdl->TLSCleanup();
            lk.lock();
            mN->terminado = true;
            mN->cv.notify_all();
        }

        void Publicar(EstadoDispositivo estado) {
            std::lock_guard lk(mN->m);
            mN->estado = estado;
            if (estado == EstadoDispositivo::EnEspera)
                mN->reintento = Reloj::now() + mN->tiempos.reintento;
        }

        bool Abrir() {
            Publicar(EstadoDispositivo::Abriendo);
            if (!mSdl) {
                QString error;
                mSdl = CargarSdl(&error);
                if (!mSdl) {
                    AvisarSinSonido(error);
                    Publicar(EstadoDispositivo::SinSdl);
                    return false;
                }
                // Qt owns the process's signals.
                mSdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            }
            // With the subsystem kept up from an earlier open, a failure may
            // only mean the server went away and came back: start it afresh once.
            for (int intento = 0; intento < 2 && !mDispositivo; ++intento) {
                const bool yaIniciado = mIniciado;
                if (!mIniciado)
                    mIniciado = mSdl->InitSubSystem(SDL_INIT_AUDIO) == 0;
                if (mIniciado) {
                    SDL_AudioSpec deseado{};
                    deseado.freq = 48000;
                    deseado.format = AUDIO_S16SYS;
                    deseado.channels = 1;
                    // SDL asks PulseAudio for one buffer of latency: at 256
                    // samples (5 ms) the stream ran dry several times a clip,
                    // each gap a click; 512 keeps a stop quick. Both show in
                    // build/bench/bench_sonido ("dropouts", "stop request ->
                    // silence").
                    deseado.samples = 512;
                    mDispositivo = mSdl->OpenAudioDevice(nullptr, 0, &deseado, &mFormato,
                                                         SDL_AUDIO_ALLOW_FREQUENCY_CHANGE |
                                                             SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
                    if (!mDispositivo)
                        Apagar();
                }
                if (!yaIniciado)
                    break;
            }
            if (!mDispositivo) {
                AvisarSinSonido(QString::fromUtf8(mSdl->GetError()));
                Publicar(EstadoDispositivo::EnEspera);
                return false;
            }
            mSdl->PauseAudioDevice(mDispositivo, 0);  // an empty queue plays silence
            Publicar(EstadoDispositivo::Abierto);
            return true;
        }

        // Closing the device, not pausing it: a paused SDL device still feeds
        // silence, and the server cannot suspend its sink under a live stream.
        // A lost device takes the subsystem with it, so the next open reconnects.
        void Cerrar(bool perdido) {
            if (mDispositivo) {
                mSdl->CloseAudioDevice(mDispositivo);
                mDispositivo = 0;
            }
            if (perdido)
                Apagar();
            if (mSdl)
                Publicar(perdido ? EstadoDispositivo::EnEspera : EstadoDispositivo::Cerrado);
        }

        // SDL's audio subsystem down, if it is up.
        void Apagar() {
            if (mIniciado) {
                mSdl->QuitSubSystem(SDL_INIT_AUDIO);
                mIniciado = false;
            }
        }

        // In a quiet spell SDL goes too, with the libraries only it uses; what
        // loading it again costs a press, build/bench/bench_sonido measures
        // ("press after 5 s of quiet"). Where it stays, src/sound/CMakeLists.txt
        // says why.
        void Descargar() {
            if (!MIRLAVOZ_DESCARGAR_SDL || !mSdl)
                return;
            Apagar();
            mSdl = nullptr;
            DescargarSdl();
        }

        milliseconds Duracion(qsizetype bytes) const {
            const qint64 porSegundo = qint64(mFormato.freq) * mFormato.channels * (SDL_AUDIO_BITSIZE(mFormato.format) / 8);
            return milliseconds(porSegundo > 0 ? bytes * 1000 / porSegundo : 0);
        }

        // Until the device thread looks again, with `quedan` bytes queued:
        // to convert more while kMargen is left, or, once all is queued, for
        // the end (SDL takes the queue a buffer ahead of the speaker).
        milliseconds Espera(qint64 quedan, const Flujo& flujo) const {
            const milliseconds antes = flujo.Acabado() ? milliseconds(6) : kMargen;
            return std::max(milliseconds(2), Duracion(quedan) - antes);
        }

        std::shared_ptr<Nucleo> mN;
        const FuncionesSdl* mSdl = nullptr;
        SDL_AudioDeviceID mDispositivo = 0;
        SDL_AudioSpec mFormato{};
        bool mIniciado = false;
        quint64 mVistas = 0;   // stops seen
        quint64 mTomado = 0;   // latest press taken
        quint64 mSonando = 0;  // the press whose clip is queued on the device
        std::unique_ptr<Flujo> mFlujo;  // the rest of it
        Reloj::time_point mFin{};  // when to look at the queue again
        Reloj::time_point mActividad{};  // the quiet spell counts from the last open, press or clip's end
    };

    std::shared_ptr<Nucleo> mNucleo = std::make_shared<Nucleo>();
    std::thread mHilo;
};

// The device is the program's, not a player's: every player shares it.
std::shared_ptr<Servicio> ServicioCompartido(ReproductorSdl::Tiempos tiempos) {
    static std::weak_ptr<Servicio> compartido;
    std::shared_ptr<Servicio> s = compartido.lock();
    if (!s) {
        s = std::make_shared<Servicio>(tiempos);
        compartido = s;
    }
    return s;
}

class ReproductorSdlReal final : public ReproductorSdl {
public:
    explicit ReproductorSdlReal(Tiempos tiempos) : mServicio(ServicioCompartido(tiempos)) {}
    bool Reproducir(const QString& ruta) override { return mServicio->Reproducir(ruta); }
    void Parar() override { mServicio->Parar(); }
    bool Sonando() const override { return mServicio->Sonando(); }
    void Preparar() override { mServicio->Preparar(); }
    EstadoDispositivo Estado() const override { return mServicio->Estado(); }

private:
    std::shared_ptr<Servicio> mServicio;
};

}  // namespace

std::unique_ptr<ReproductorSdl> CrearReproductorSdl(ReproductorSdl::Tiempos tiempos) {
    return std::make_unique<ReproductorSdlReal>(tiempos);
}

}  // namespace mirlavoz
