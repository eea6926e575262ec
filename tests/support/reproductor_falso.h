#pragma once

// A playback service that plays nothing and records what it was asked.
// "Playing" lasts until Parar() or Terminar(), as a clip would until its end.

#include <QFileInfo>
#include <QStringList>

#include "reproductor.h"

namespace mirlavoz::test {

class ReproductorFalso : public Reproductor {
public:
    bool Reproducir(const QString& ruta) override {
        if (mSonando) {
            llamadas << "rechazado";
            return false;
        }
        llamadas << "play " + QFileInfo(ruta).fileName();
        mSonando = true;
        return true;
    }
    void Parar() override {
        llamadas << "stop";
        mSonando = false;
    }
    bool Sonando() const override { return mSonando; }
    void Terminar() { mSonando = false; }  // the clip reached its end

    QStringList llamadas;

private:
    bool mSonando = false;
};

}  // namespace mirlavoz::test
