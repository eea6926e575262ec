// The SDL2 audio backend: one device opened once, clips converted to its
// format and queued whole. What is still queued is what is still playing.

#include <QElapsedTimer>
#include <QFile>

#include <SDL.h>

#include <cstring>

#include "reproductor.h"

namespace mirlavoz {

namespace {

// A failed open that took longer than this is not retried on later presses,
// so a missing sound server costs one slow attempt at most.
constexpr qint64 kReintentoRapidoMs = 50;

class DispositivoSdl {
public:
    // The device is opened at the first play, not at start-up: the game's
    // window should not wait for the sound server.
    DispositivoSdl() {
        // Qt owns the process's signals.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }

    ~DispositivoSdl() { Cerrar(); }

    DispositivoSdl(const DispositivoSdl&) = delete;
    DispositivoSdl& operator=(const DispositivoSdl&) = delete;

    bool Reproducir(const QString& ruta) {
        // A server that went away leaves a device that plays into nothing.
        if (mDispositivo != 0 && SDL_GetAudioDeviceStatus(mDispositivo) == SDL_AUDIO_STOPPED) {
            Cerrar();
            mReintentable = true;
        }
        if (mDispositivo == 0 && !Reintentar())
            return false;
        if (SDL_GetQueuedAudioSize(mDispositivo) > 0)
            return false;
        const QByteArray muestras = Convertir(ruta);
        if (muestras.isEmpty())
            return false;
        return SDL_QueueAudio(mDispositivo, muestras.constData(), Uint32(muestras.size())) == 0;
    }

    void Parar() {
        if (mDispositivo != 0)
            SDL_ClearQueuedAudio(mDispositivo);
    }

    bool Sonando() const {
        return mDispositivo != 0 && SDL_GetAudioDeviceStatus(mDispositivo) != SDL_AUDIO_STOPPED &&
               SDL_GetQueuedAudioSize(mDispositivo) > 0;
    }

private:
    void Abrir() {
        QElapsedTimer reloj;
        reloj.start();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            mIniciado = true;
            SDL_AudioSpec deseado{};
            deseado.freq = 48000;
            deseado.format = AUDIO_S16SYS;
            deseado.channels = 1;
            // SDL asks PulseAudio for one buffer of latency: at 256 samples
            // (5 ms) the stream ran dry several times a clip, each gap a
            // click; 512 keeps a stop within about 15 ms.
            deseado.samples = 512;
            mDispositivo = SDL_OpenAudioDevice(nullptr, 0, &deseado, &mFormato,
                                               SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
            if (mDispositivo != 0)
                SDL_PauseAudioDevice(mDispositivo, 0);  // an empty queue plays silence
        }
        if (mDispositivo == 0) {
            Cerrar();
            mReintentable = reloj.elapsed() < kReintentoRapidoMs;
            if (!mAvisado) {
                mAvisado = true;
                qWarning("Mirlavoz: sin dispositivo de sonido (%s); el juego seguirá en silencio.", SDL_GetError());
            }
        }
    }

    bool Reintentar() {
        if (mReintentable)
            Abrir();
        return mDispositivo != 0;
    }

    void Cerrar() {
        if (mDispositivo != 0) {
            SDL_CloseAudioDevice(mDispositivo);
            mDispositivo = 0;
        }
        if (mIniciado) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            mIniciado = false;
        }
    }

    // The whole clip in the device's format, or nothing for a file SDL cannot read.
    QByteArray Convertir(const QString& ruta) const {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray archivo = f.readAll();
        SDL_AudioSpec origen{};
        Uint8* datos = nullptr;
        Uint32 largo = 0;
        if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(archivo.constData(), int(archivo.size())), 1, &origen, &datos,
                            &largo))
            return {};
        // SDL_AudioCVT rather than SDL_AudioStream: the stream's flush drops
        // the last 64 ms of an 8 kHz clip resampled to 48 kHz.
        QByteArray salida;
        SDL_AudioCVT cvt{};
        const int r = SDL_BuildAudioCVT(&cvt, origen.format, origen.channels, origen.freq, mFormato.format,
                                        mFormato.channels, mFormato.freq);
        if (r >= 0 && largo > 0) {
            salida.resize(qsizetype(largo) * cvt.len_mult);
            memcpy(salida.data(), datos, largo);
            cvt.buf = reinterpret_cast<Uint8*>(salida.data());
            cvt.len = int(largo);
            if (r == 0 || SDL_ConvertAudio(&cvt) == 0)
                salida.resize(r == 0 ? qsizetype(largo) : cvt.len_cvt);
            else
                salida.clear();
        }
        SDL_FreeWAV(datos);
        return salida;
    }

    SDL_AudioDeviceID mDispositivo = 0;
    SDL_AudioSpec mFormato{};
    bool mIniciado = false;
    bool mReintentable = true;  // until an open has failed slowly
    bool mAvisado = false;
};

// The device is the program's, not a player's: every player shares it.
std::shared_ptr<DispositivoSdl> DispositivoCompartido() {
    static std::weak_ptr<DispositivoSdl> compartido;
    std::shared_ptr<DispositivoSdl> d = compartido.lock();
    if (!d) {
        d = std::make_shared<DispositivoSdl>();
        compartido = d;
    }
    return d;
}

class ReproductorSdl final : public Reproductor {
public:
    ReproductorSdl() : mDispositivo(DispositivoCompartido()) {}
    bool Reproducir(const QString& ruta) override { return mDispositivo->Reproducir(ruta); }
    void Parar() override { mDispositivo->Parar(); }
    bool Sonando() const override { return mDispositivo->Sonando(); }

private:
    std::shared_ptr<DispositivoSdl> mDispositivo;
};

}  // namespace

std::unique_ptr<Reproductor> CrearReproductorSdl() { return std::make_unique<ReproductorSdl>(); }

}  // namespace mirlavoz
