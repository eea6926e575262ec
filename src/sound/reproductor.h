// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>
#include <memory>

namespace mirlavoz {

// Plays one WAV file at a time in the background.
class Reproductor {
public:
    virtual ~Reproductor() = default;
    // Starts the file unless a sound still plays; false when refused (or when nothing can play).
    virtual bool Reproducir(const QString& ruta) = 0;
    // Stops whatever plays, at once; nothing stays queued.
    virtual void Parar() = 0;
    virtual bool Sonando() const = 0;
};

// What the SDL backend's device is doing.
enum class EstadoDispositivo {
    Cerrado,   // not open: nothing asked yet, or closed after a quiet spell
    Abriendo,  // being opened in the background
    Abierto,
    EnEspera,  // the last open failed or the device was lost: no new try before Tiempos::reintento
    SinSdl,    // the SDL library cannot be loaded: silence for good
};

// The SDL2 backend. The library is loaded, and the device opened, reopened and
// closed, on a thread of its own, so no call here waits for the sound server.
// Without an audio device it plays nothing and never reports playing. All
// instances share one device, so a stop through any of them silences the program.
class ReproductorSdl : public Reproductor {
public:
    struct Tiempos {
        // Quiet time after which the device closes, so the sound server can
        // suspend its sink and the process sleeps.
        std::chrono::milliseconds reposo{4000};
        // A failed or lost device is tried again at a press no sooner than this.
        std::chrono::milliseconds reintento{2000};
        // A press still waiting for the device after this long is dropped:
        // a clip heard seconds after its press is worse than none.
        std::chrono::milliseconds caducidad{3000};
    };

    // Loads SDL and opens the device in the background now, rather than at
    // the first press: main() calls it once the window's first frame is shown.
    virtual void Preparar() = 0;
    virtual EstadoDispositivo Estado() const = 0;
};

// The times apply to the shared device; the first player created sets them.
std::unique_ptr<ReproductorSdl> CrearReproductorSdl(ReproductorSdl::Tiempos tiempos = {});

}  // namespace mirlavoz
