// SPDX-License-Identifier: GPL-3.0-or-later
// Build step: pictures decoded ahead of time, so the game copies pixels
// instead of decoding JPEG and GIF while its first frame waits.
//
//   mirlavoz-predecodificar OUT.bin [--lado N] PICTURE...
//
// Writes the pictures, in the order given, as one file: the header "MVZF",
// then count, width, height, bytes per line and QImage format as
// little-endian 32-bit numbers, then the images one after the other. With
// --lado each picture is first scaled smoothly to N x N pixels. Decoded with
// the same Qt as the game, so the pixels are those a decode at run time gives.

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);  // for the image plugins
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: %s SALIDA.bin [--lado N] IMAGEN...\n", argv[0]);
        return 2;
    }
    const QString salida = args.takeFirst();
    int lado = 0;
    if (args.size() >= 2 && args.first() == QStringLiteral("--lado")) {
        args.removeFirst();
        lado = args.takeFirst().toInt();
    }
    QList<QImage> imagenes;
    for (const QString& ruta : args) {
        QImage img(ruta);
        if (img.isNull()) {
            std::fprintf(stderr, "%s: no se puede leer\n", qPrintable(ruta));
            return 1;
        }
        if (lado > 0)
            img = img.scaled(lado, lado, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Opaque pictures as RGB32, those with transparency as ARGB32.
        img = img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (!imagenes.isEmpty() && (img.size() != imagenes.first().size() || img.format() != imagenes.first().format())) {
            std::fprintf(stderr, "%s: no tiene el tamaño y el formato de las demás\n", qPrintable(ruta));
            return 1;
        }
        imagenes << img;
    }
    const QImage& primera = imagenes.first();
    QByteArray datos("MVZF");
    for (quint32 v : {quint32(imagenes.size()), quint32(primera.width()), quint32(primera.height()),
                      quint32(primera.bytesPerLine()), quint32(primera.format())}) {
        const quint32 le = qToLittleEndian(v);
        datos.append(reinterpret_cast<const char*>(&le), 4);
    }
    for (const QImage& img : imagenes)
        datos.append(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
    QFile f(salida);
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size()) {
        std::fprintf(stderr, "%s: no se puede escribir\n", qPrintable(salida));
        return 1;
    }
    return 0;
}
