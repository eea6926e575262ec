// Lookup of the built-in pictures and clips by their numbers. File names in
// the resources: photos/NNN.jpg and NNN@2x.jpg (photo number), markers/,
// decor/, icon/, clips/MMM.wav (resource number = clip id + 100).
#include "recursos.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QString>

#include "catalogue.h"

// Q_INIT_RESOURCE has to be used outside any namespace.
static void RegistrarRecursos() { Q_INIT_RESOURCE(mirlavoz_assets); }

namespace mirlavoz::recursos {
namespace {

constexpr int kUltimoClip = kNumDobladores + 2;  // the two jingles follow the voices

// Pixmaps are small and the grid redraws often: keep every one once loaded.
// Not QPixmapCache, which may evict; emptied when the application goes away.
QHash<QString, QPixmap>& Cache() {
    static auto* cache = new QHash<QString, QPixmap>;
    return *cache;
}

QPixmap Cargar(const QString& ruta, qreal dpr = 1.0) {
    auto& cache = Cache();
    if (const auto it = cache.constFind(ruta); it != cache.constEnd()) return it.value();
    QPixmap pm;
    if (!pm.load(ruta)) return {};
    pm.setDevicePixelRatio(dpr);
    cache.insert(ruta, pm);
    return pm;
}

void VaciarCache() { Cache().clear(); }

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
    const QString base = QStringLiteral(":/mirlavoz/photos/%1").arg(n, 3, 10, QChar('0'));
    if (dpr > 1.0) return Cargar(base + QStringLiteral("@2x.jpg"), 2.0);
    return Cargar(base + QStringLiteral(".jpg"));
}

QPixmap MarcaHecho() { return Cargar(QStringLiteral(":/mirlavoz/markers/hecho.gif")); }
QPixmap MarcaUsado() { return Cargar(QStringLiteral(":/mirlavoz/markers/usado.gif")); }
QPixmap Decorativa() { return Cargar(QStringLiteral(":/mirlavoz/decor/decorativa.jpg")); }

QIcon Icono() {
    QIcon icono;
    // QIcon decodes each file as it is added; the window needs no more than
    // 48 pixels, and the desktop takes the large sizes from the launcher.
    for (int lado : {16, 24, 32, 48})
        icono.addFile(QStringLiteral(":/mirlavoz/icon/%1.png").arg(lado), QSize(lado, lado));
    return icono;
}

QByteArray Sonido(int n) {
    if (n < 1 || n > kUltimoClip) return {};
    QFile f(QStringLiteral(":/mirlavoz/clips/%1.wav").arg(n + 100));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace mirlavoz::recursos
