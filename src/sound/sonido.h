// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The clips of the game: extracted to the work folder, and played from there
// by path (the SDL player's device thread reads the file).

#include <QByteArray>
#include <QString>

#include <bitset>
#include <functional>

#include "carpeta.h"

namespace mirlavoz {

class Reproductor;

class Sonido {
public:
    using Bytes = std::function<QByteArray(int clip)>;  // whole WAV file of clip id 1..42

    Sonido(Reproductor& reproductor, Bytes bytes);

    // Plays clip pintSonido; while a sound still plays it stops that sound
    // instead, so a second press stops and a third starts from the beginning.
    void ReproducirSonido(int pintSonido);
    // Stops whatever plays.
    void PararSonido();

private:
    // True when the file nombre holds exactly datos, writing it if needed.
    bool PrepararArchivo(int n, const QString& nombre, const QByteArray& datos);

    Reproductor& mReproductor;
    Bytes mBytes;
    CarpetaTrabajo mCarpeta{Lugar::Cache};
    bool mLimpia = false;  // leftovers of an interrupted write cleared
    std::bitset<128> mAvisados;  // clips whose unwritable file was reported once
};

}  // namespace mirlavoz
