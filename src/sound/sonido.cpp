#include "sonido.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "carpeta.h"
#include "reproductor.h"

namespace mirlavoz {

namespace {
constexpr int kPrimerClip = 1;
constexpr int kUltimoClip = 42;

// The file is small; reading it whole is cheaper than being wrong about it.
bool MismoContenido(const QString& ruta, const QByteArray& datos) {
    const QFileInfo info(ruta);
    if (!info.isFile() || info.size() != datos.size())
        return false;
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) && f.readAll() == datos;
}
}  // namespace

Sonido::Sonido(Reproductor& reproductor, Bytes bytes)
    : mReproductor(reproductor), mBytes(std::move(bytes)) {}

QString Sonido::fstrArchivoSonido(int n) {
    const QString carpeta = fstrCarpeta();
    if (carpeta.isEmpty())
        return {};
    return carpeta + QStringLiteral("Mirlavoz_Doblaje_1_%1.wav").arg(n, 2, 10, QLatin1Char('0'));
}

void Sonido::ReproducirSonido(int pintSonido) {
    // A press while something plays is a stop, whatever clip it asks for.
    if (mReproductor.Sonando()) {
        mReproductor.Parar();
        return;
    }
    if (pintSonido < kPrimerClip || pintSonido > kUltimoClip)
        return;
    const QByteArray datos = mBytes ? mBytes(pintSonido) : QByteArray();
    if (datos.isEmpty())
        return;
    const QString ruta = fstrArchivoSonido(pintSonido);
    if (ruta.isEmpty() || !PrepararArchivo(pintSonido, ruta, datos))
        return;
    // Refused means a sound began in between: stop it, as a second press would.
    if (!mReproductor.Reproducir(ruta))
        mReproductor.Parar();
}

void Sonido::PararSonido() { mReproductor.Parar(); }

bool Sonido::PrepararArchivo(int n, const QString& ruta, const QByteArray& datos) {
    if (MismoContenido(ruta, datos))
        return true;
    // An empty folder in the file's place can go; anything else is left alone.
    const QFileInfo info(ruta);
    if (info.isDir() && !info.isSymLink())
        QDir().rmdir(ruta);
    QSaveFile f(ruta);
    f.setDirectWriteFallback(false);
    const bool escrito = f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size() && f.commit();
    if (escrito)
        return true;
    // Silence then, and one warning per clip rather than one per press.
    if (!mAvisados.test(n)) {
        mAvisados.set(n);
        qWarning("Mirlavoz: no se ha podido escribir %s; el sonido %d no se oirá.",
                 qPrintable(QDir::toNativeSeparators(ruta)), n);
    }
    return false;
}

}  // namespace mirlavoz
