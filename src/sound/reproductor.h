#pragma once

#include <QString>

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

// The SDL2 backend. Without an audio device it plays nothing and never reports playing.
// All instances share one device, so a stop through any of them silences the program.
std::unique_ptr<Reproductor> CrearReproductorSdl();

}  // namespace mirlavoz
