// SPDX-License-Identifier: GPL-3.0-or-later
#include "sonido.h"

#include <QDir>

#include "reproductor.h"

namespace mirlavoz {

namespace {
constexpr int kPrimerClip = 1;
constexpr int kUltimoClip = 42;

QString NombreDe(int n) { return QStringLiteral("Mirlavoz_Doblaje_1_%1.wav").arg(n, 2, 10, QLatin1Char('0')); }
}  // namespace

Sonido::Sonido(Reproductor& reproductor, Bytes bytes)
    : mReproductor(reproductor), mBytes(std::move(bytes)) {}

void Sonido::ReproducirSonido(int pintSonido) {
    // A press while something plays is a stop, whatever clip it asks for.
    if (mReproductor.Sonando()) {
        mReproductor.Parar();
        return;
    }
    if (pintSonido < kPrimerClip || pintSonido > kUltimoClip)
        return;
    const QByteArray datos = mBytes ? mBytes(pintSonido) : QByteArray();
    if (datos.isEmpty() || !mCarpeta.Abrir())
        return;
    if (!mLimpia) {
        mCarpeta.BorrarRestos();
        mLimpia = true;
    }
    const QString nombre = NombreDe(pintSonido);
    if (!PrepararArchivo(pintSonido, nombre, datos))
        return;
    // The player's device thread reads the file after this returns: hand it
    // a path through the folder we checked, which nobody can move from under it.
    if (!mReproductor.Reproducir(mCarpeta.RutaInterna(nombre)))
        mReproductor.Parar();  // refused: a sound began in between; stop it, as a second press would
}

void Sonido::PararSonido() { mReproductor.Parar(); }

bool Sonido::PrepararArchivo(int n, const QString& nombre, const QByteArray& datos) {
    // The file is small; reading it whole is cheaper than being wrong about it.
    QByteArray hay;
    if (mCarpeta.Leer(nombre, datos.size() + 1, hay) == CarpetaTrabajo::Lectura::Leida && hay == datos)
        return true;
    // Damaged, unreadable, or not ours: written afresh. A clip is cached, not
    // progress, so it need not reach the disk before it plays.
    if (mCarpeta.Escribir(nombre, datos, false))
        return true;
    // Silence then, and one warning per clip rather than one per press.
    if (!mAvisados.test(n)) {
        mAvisados.set(n);
        qWarning("Mirlavoz: no se ha podido escribir %s; el sonido %d no se oirá.",
                 qPrintable(QDir::toNativeSeparators(mCarpeta.Ruta() + nombre)), n);
    }
    return false;
}

}  // namespace mirlavoz
