// SPDX-License-Identifier: GPL-3.0-or-later
// Lookup of the built-in pictures and clips by their numbers. File names in
// the resources: photos/NNN.jpg and NNN@2x.jpg (photo number), markers/,
// decor/, icon/, clips/MMM.wav (resource number = clip id + 100); the photos
// and pictures decoded at build time in crudo/ (see tools/predecodificar).
#include "recursos.h"

#include <QCache>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QResource>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <utility>

#include "catalogo.h"
#include "paginas.h"

// Q_INIT_RESOURCE has to be used outside any namespace.
static void RegistrarRecursos() {
    Q_INIT_RESOURCE(mirlavoz_assets);
    Q_INIT_RESOURCE(mirlavoz_crudo);
}

namespace mirlavoz::recursos {
namespace {

constexpr int kUltimoClip = kNumDobladores + 2;  // the two jingles follow the voices
// Photos decoded from their JPEG files (the sharp ones, and every one in a
// cross build): a screenful of the grid and a row more, so a scroll back and
// forth decodes nothing. The ones decoded at build time are copied out of
// the resources each time instead: that costs less than keeping them.
constexpr int kFotosGuardadas = 30;

// Markers and the decorative picture: few, small, shown all the time.
QHash<QString, QPixmap>& Cache() {
    static auto* cache = new QHash<QString, QPixmap>;
    return *cache;
}
QCache<int, QPixmap>& FotosDecodificadas() {
    static auto* cache = new QCache<int, QPixmap>(kFotosGuardadas);
    return *cache;
}

QIcon& IconoGuardado() {
    static auto* icono = new QIcon;
    return *icono;
}

void VaciarCache() {
    Cache().clear();
    IconoGuardado() = QIcon();
    FotosDecodificadas().clear();
}

// Images of one size and format, one after the other, in an uncompressed
// resource. Empty when the build could not make it or it does not add up.
class Bloque {
public:
    explicit Bloque(const QString& ruta) {
        const QResource r(ruta);
        constexpr qint64 kCabecera = 24;
        if (!r.isValid() || r.compressionAlgorithm() != QResource::NoCompression || r.size() < kCabecera) return;
        // Finding the resource mapped its first page already: copied from
        // there, and the pages handed back.
        uchar cabecera[kCabecera];
        std::memcpy(cabecera, r.data(), kCabecera);
        DevolverAlrededor(r.data(), r.data() + r.size());
        if (std::memcmp(cabecera, "MVZF", 4) != 0) return;
        quint32 v[5];
        for (int i = 0; i < 5; ++i) v[i] = qFromLittleEndian<quint32>(cabecera + 4 + 4 * i);
        const auto formato = QImage::Format(v[4]);
        if (v[1] == 0 || v[2] == 0 || v[1] > 1024 || v[2] > 1024 || v[0] > 1024 ||
            (formato != QImage::Format_RGB32 && formato != QImage::Format_ARGB32) || v[3] != 4 * v[1] ||
            r.size() != kCabecera + qint64(v[0]) * v[2] * v[3])
            return;
        mInicio = r.data();
        mFin = r.data() + r.size();
        mDatos = r.data() + kCabecera;
        mCuantas = int(v[0]);
        mAncho = int(v[1]);
        mAlto = int(v[2]);
        mLinea = int(v[3]);
        mFormato = formato;
    }
    int Ancho() const { return mDatos ? mAncho : 0; }
    // Image n (1-based), copied out of the resource; null when there is none.
    QImage Imagen(int n) const {
        if (!mDatos || n < 1 || n > mCuantas) return {};
        const qsizetype bytes = qsizetype(mAlto) * mLinea;
        QImage copia(mAncho, mAlto, mFormato);
        if (copia.isNull() || copia.bytesPerLine() != mLinea) return {};
        // The copy is what stays in memory, not the resource's pages.
        CopiarDeRecurso(mDatos + qsizetype(n - 1) * bytes, bytes, copia.bits(), mInicio, mFin);
        return copia;
    }

private:
    const uchar* mInicio = nullptr;
    const uchar* mFin = nullptr;
    const uchar* mDatos = nullptr;
    int mCuantas = 0, mAncho = 0, mAlto = 0, mLinea = 0;
    QImage::Format mFormato = QImage::Format_Invalid;
};

const Bloque& Fotos() {
    static const Bloque b(QStringLiteral(":/mirlavoz/crudo/fotos.bin"));
    return b;
}
const Bloque& Casillas() {
    static const Bloque b(QStringLiteral(":/mirlavoz/crudo/casillas.bin"));
    return b;
}
const Bloque& Marcas() {
    static const Bloque b(QStringLiteral(":/mirlavoz/crudo/marcas.bin"));
    return b;
}
const Bloque& Decor() {
    static const Bloque b(QStringLiteral(":/mirlavoz/crudo/decor.bin"));
    return b;
}

// Picture n of bloque, or the file at ruta when the build could not decode it.
QPixmap Decodificar(const QString& ruta, const Bloque& bloque, int n) {
    auto& cache = Cache();
    if (const auto it = cache.constFind(ruta); it != cache.constEnd()) return it.value();
    QImage img = bloque.Imagen(n);
    if (img.isNull() && !img.load(ruta)) return {};
    const QPixmap pm = QPixmap::fromImage(std::move(img));
    cache.insert(ruta, pm);
    return pm;
}

QString RutaClip(int n) { return QStringLiteral(":/mirlavoz/clips/%1.wav").arg(n + 100); }

// Where each uncompressed clip lies in the resources (looked up once: a
// lookup reads the clip's first page), and the run of them all.
struct Clips {
    std::pair<const uchar*, qsizetype> clip[kUltimoClip + 1]{};
    const uchar* inicio = nullptr;
    const uchar* fin = nullptr;
};
const Clips& LosClips() {
    static const Clips clips = [] {
        Clips c;
        for (int n = 1; n <= kUltimoClip; ++n) {
            const QResource r(RutaClip(n));
            if (!r.isValid() || r.compressionAlgorithm() != QResource::NoCompression) continue;
            c.clip[n] = {r.data(), qsizetype(r.size())};
            if (!c.inicio || r.data() < c.inicio) c.inicio = r.data();
            if (!c.fin || r.data() + r.size() > c.fin) c.fin = r.data() + r.size();
        }
        if (c.inicio) DevolverAlrededor(c.inicio, c.fin);
        return c;
    }();
    return clips;
}

QString RutaFoto(int n, bool nitida) {
    return QStringLiteral(":/mirlavoz/photos/%1%2")
        .arg(n, 3, 10, QChar('0'))
        .arg(nitida ? QStringLiteral("@2x.jpg") : QStringLiteral(".jpg"));
}

}  // namespace

void Inicializar() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    RegistrarRecursos();
    qAddPostRoutine(VaciarCache);
}

QPixmap Foto(int n, qreal dpr) {
    if (n < 1 || n > kNumPersonajes) return {};
    const bool nitida = dpr > 1.0;
    const int clave = nitida ? -n : n;
    if (const QPixmap* pm = FotosDecodificadas().object(clave)) return *pm;
    QImage img = nitida ? QImage() : Fotos().Imagen(n);
    const bool decodificada = img.isNull();
    if (decodificada && !img.load(RutaFoto(n, nitida))) return {};
    QPixmap pm = QPixmap::fromImage(std::move(img));
    if (nitida) pm.setDevicePixelRatio(2.0);
    if (decodificada) FotosDecodificadas().insert(clave, new QPixmap(pm));
    return pm;
}

QPixmap FotoCasilla(int n, int lado, qreal dpr) {
    if (n < 1 || n > kNumPersonajes || lado < 1) return {};
    QImage img = dpr == 1.0 && lado == Casillas().Ancho() ? Casillas().Imagen(n) : QImage();
    if (img.isNull()) {
        if (!img.load(RutaFoto(n, true))) return {};
        img = img.scaled(lado, lado, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap pm = QPixmap::fromImage(std::move(img));
    pm.setDevicePixelRatio(dpr);
    return pm;
}

// In the order the build step was given them.
QPixmap MarcaHecho() { return Decodificar(QStringLiteral(":/mirlavoz/markers/hecho.gif"), Marcas(), 1); }
QPixmap MarcaUsado() { return Decodificar(QStringLiteral(":/mirlavoz/markers/usado.gif"), Marcas(), 2); }
QPixmap Decorativa() { return Decodificar(QStringLiteral(":/mirlavoz/decor/decorativa.jpg"), Decor(), 1); }

QIcon Icono() {
    QIcon& icono = IconoGuardado();
    if (!icono.isNull()) return icono;
    // QIcon decodes each file as it is added; the window needs no more than
    // 48 pixels, and the desktop takes the large sizes from the launcher.
    for (int lado : {16, 24, 32, 48})
        icono.addFile(QStringLiteral(":/mirlavoz/icon/%1.png").arg(lado), QSize(lado, lado));
    return icono;
}

QByteArray Sonido(int n) {
    if (n < 1 || n > kUltimoClip) return {};
    const Clips& clips = LosClips();
    const auto [datos, bytes] = clips.clip[n];
    if (!datos) return QResource(RutaClip(n)).uncompressedData();  // compressed, or none
    QByteArray copia(bytes, Qt::Uninitialized);
    CopiarDeRecurso(datos, bytes, reinterpret_cast<uchar*>(copia.data()), clips.inicio, clips.fin);
    return copia;
}

}  // namespace mirlavoz::recursos
