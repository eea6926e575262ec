// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the built-in pictures: portraits, decorative picture, frame markers
// and the icon, into the assets folder; optionally contact sheets for review.
// Usage: mirlavoz-dibujar ASSETS_DIR [DOCS_DIR]
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QStringList>

#include <cstdio>

#include "catalogo.h"
#include "formatos.h"
#include "retratos.h"

using namespace mirlavoz;

namespace {

// Photos must stay within 2.2 to 5.5 kB whichever kB is meant.
constexpr int kFotoMin = 2400, kFotoMax = 5300;

bool Escribir(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    if (f.open(QIODevice::ReadOnly) && f.readAll() == datos) return true;  // keep the file's date
    f.close();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(datos) != datos.size()) {
        std::fprintf(stderr, "No se puede escribir %s\n", qPrintable(ruta));
        return false;
    }
    return true;
}

QByteArray Codificar(const QImage& img, const char* formato, int calidad = -1) {
    QByteArray datos;
    QBuffer buf(&datos);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, formato);
    if (calidad >= 0) w.setQuality(calidad);
    w.setOptimizedWrite(true);
    w.write(img);
    return datos;
}

// The best quality that still fits the size limit.
QByteArray JpegAcotado(const QImage& img, int* calidadElegida) {
    for (int q = 96; q >= 40; q -= 2) {
        QByteArray d = Codificar(img, "JPEG", q);
        if (d.size() <= kFotoMax) {
            *calidadElegida = q;
            return d;
        }
    }
    *calidadElegida = 40;
    return Codificar(img, "JPEG", 40);
}

QImage Marca(QRgb color) {
    QImage m(75, 75, QImage::Format_Indexed8);
    m.setColorTable({qRgb(255, 255, 255), color, qRgb(0, 0, 0), qRgb(128, 128, 128)});
    m.fill(1);
    for (int y = 13; y < 13 + 48; ++y)
        for (int x = 13; x < 13 + 48; ++x) m.setPixel(x, y, 0);
    return m;
}

void HojaRetratos(const QString& assets, const QString& destino) {
    const int cols = 12, filas = (kNumPersonajes + cols - 1) / cols, paso = 79, rotulo = 13;
    QImage hoja(cols * paso + 4, filas * (paso + rotulo) + 4, QImage::Format_RGB32);
    hoja.fill(QColor(250, 250, 250));
    QPainter p(&hoja);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(10);
    p.setFont(f);
    for (int n = 1; n <= kNumPersonajes; ++n) {
        const QImage foto(QStringLiteral("%1/photos/%2.jpg").arg(assets).arg(n, 3, 10, QChar('0')));
        const int x = 4 + ((n - 1) % cols) * paso, y = 4 + ((n - 1) / cols) * (paso + rotulo);
        p.drawImage(x, y, foto);
        p.setPen(Qt::black);
        p.drawText(QRect(x, y + 75, 75, rotulo), Qt::AlignCenter, QString::number(n));
    }
    p.end();
    hoja.save(destino, "PNG");
}

void HojaMarcas(const QString& assets, const QString& destino) {
    const QImage foto1(assets + QStringLiteral("/photos/001.jpg"));
    const QImage foto2(assets + QStringLiteral("/photos/018.jpg"));
    const QImage hecho(assets + QStringLiteral("/markers/hecho.gif"));
    const QImage usado(assets + QStringLiteral("/markers/usado.gif"));
    // At 1x, then the same at 3x without smoothing to show each pixel.
    QImage hoja(4 + 4 * 79 + 8 + 2 * (225 + 8), 4 + 225 + 4, QImage::Format_RGB32);
    hoja.fill(QColor(250, 250, 250));
    QPainter p(&hoja);
    int x = 4;
    for (const auto& [foto, marca] : {std::pair{foto1, hecho}, std::pair{foto2, usado}}) {
        p.drawImage(x, 4, foto);
        p.drawImage(x + 79, 4, foto);
        p.drawImage(x + 79, 4, marca);
        x += 2 * 79;
    }
    x += 8;
    for (const auto& [foto, marca] : {std::pair{foto1, hecho}, std::pair{foto2, usado}}) {
        QImage junto = foto.convertToFormat(QImage::Format_ARGB32);
        QPainter q(&junto);
        q.drawImage(0, 0, marca);
        q.end();
        p.drawImage(x, 4, junto.scaled(225, 225, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        x += 225 + 8;
    }
    p.end();
    hoja.save(destino, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "Uso: mirlavoz-dibujar CARPETA_ASSETS [CARPETA_DOCS]\n");
        return 2;
    }
    const QString assets = args[1];
    bool bien = true;

    // Each film gets the next background, in order of first appearance.
    QStringList peliculas;
    for (int n = 1; n <= kNumPersonajes; ++n) {
        const QString nombre = QString::fromUtf8(kPersonajesEscritos[n - 1]);
        const QString peli = nombre.section('(', 1).chopped(1);
        if (!peliculas.contains(peli)) peliculas.append(peli);
        const int pelicula = int(peliculas.indexOf(peli));
        int calidad = 0;
        const QByteArray jpg = JpegAcotado(dibujar::Retrato(nombre, n, pelicula, 75), &calidad);
        if (jpg.size() < kFotoMin) std::fprintf(stderr, "Foto %d: solo %d bytes\n", n, int(jpg.size()));
        const QString base = QStringLiteral("%1/photos/%2").arg(assets).arg(n, 3, 10, QChar('0'));
        bien &= Escribir(base + QStringLiteral(".jpg"), jpg);
        bien &= Escribir(base + QStringLiteral("@2x.jpg"),
                         Codificar(dibujar::Retrato(nombre, n, pelicula, 150), "JPEG", 88));
        std::printf("foto %03d  %5d bytes  calidad %d  %s\n", n, int(jpg.size()), calidad, qPrintable(nombre));
    }
    bien &= Escribir(assets + QStringLiteral("/decor/decorativa.jpg"), Codificar(dibujar::Decorativa(50), "JPEG", 90));
    bien &= Escribir(assets + QStringLiteral("/markers/hecho.gif"), dibujar::Gif(Marca(qRgb(0x27, 0xCD, 0x21))));
    bien &= Escribir(assets + QStringLiteral("/markers/usado.gif"), dibujar::Gif(Marca(qRgb(0xB7, 0x1F, 0x21))));

    // The Windows build makes its .ico from these (tools/windows/icono.py).
    for (int lado : {16, 24, 32, 48, 64, 128, 256})
        bien &= Escribir(QStringLiteral("%1/icon/%2.png").arg(assets).arg(lado), Codificar(dibujar::Icono(lado), "PNG"));
    bien &= Escribir(assets + QStringLiteral("/icon/mirlavoz.svg"), dibujar::IconoSvg());

    if (args.size() > 2) {
        QDir().mkpath(args[2]);
        HojaRetratos(assets, args[2] + QStringLiteral("/contact-portraits.png"));
        HojaMarcas(assets, args[2] + QStringLiteral("/markers.png"));
    }
    return bien ? 0 : 1;
}
