// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A playback service that plays nothing and remembers what it was asked,
// with the content each file had when it was handed over. "Playing" lasts
// until Parar() or Terminar(), as a clip would until its end.

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "reproductor.h"

namespace mirlavoz::test {

class ReproductorFalso final : public Reproductor {
public:
    struct Peticion {
        QString ruta;
        QByteArray contenido;
    };

    bool Reproducir(const QString& ruta) override {
        if (alPedir)
            alPedir();
        if (mSonando || rechazarSiguiente) {
            rechazarSiguiente = false;
            ++rechazos;
            registro << "rechazado";
            return false;
        }
        registro << "play " + QFileInfo(ruta).fileName();
        QFile f(ruta);
        peticiones.push_back({ruta, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray()});
        mSonando = true;
        return true;
    }
    void Parar() override {
        ++paradas;
        registro << "stop";
        mSonando = false;
    }
    bool Sonando() const override { return mSonando; }

    // The clip has reached its end.
    void Terminar() { mSonando = false; }

    std::vector<Peticion> peticiones;
    QStringList registro;  // "play <file name>", "stop" and "rechazado", in order
    int paradas = 0;
    int rechazos = 0;
    bool rechazarSiguiente = false;  // as if a sound had started in between
    std::function<void()> alPedir;   // runs at each play request, to see what is true then

private:
    bool mSonando = false;
};

}  // namespace mirlavoz::test
