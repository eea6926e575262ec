// Build step: the photos decoded ahead of time, so the game copies pixels
// instead of decoding JPEG while its first frame waits.
//
//   mirlavoz-predecodificar PHOTOS_DIR OUT_DIR COUNT SLOT_SIDE
//
// OUT_DIR/fotos.bin     photo n (1..COUNT) as decoded from NNN.jpg
// OUT_DIR/casillas.bin  NNN@2x.jpg smoothly scaled to SLOT_SIDE square: what
//                       an answer slot of that many pixels shows
//
// Both files: the header "MVZF", then count, width, height, bytes per line
// and QImage format as little-endian 32-bit numbers, then the images one
// after the other. Decoded with the same Qt as the game, so the pixels are
// the ones a decode at run time gives.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cstdio>

namespace {

bool Escribir(const QString& ruta, const QList<QImage>& imagenes) {
    QByteArray datos("MVZF");
    const QImage& primera = imagenes.first();
    for (quint32 v : {quint32(imagenes.size()), quint32(primera.width()), quint32(primera.height()),
                      quint32(primera.bytesPerLine()), quint32(primera.format())}) {
        const quint32 le = qToLittleEndian(v);
        datos.append(reinterpret_cast<const char*>(&le), 4);
    }
    for (const QImage& img : imagenes) {
        if (img.size() != primera.size() || img.format() != primera.format() ||
            img.bytesPerLine() != primera.bytesPerLine()) {
            std::fprintf(stderr, "%s: las imágenes no tienen todas el mismo tamaño y formato\n", qPrintable(ruta));
            return false;
        }
        datos.append(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
    }
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);  // for the image plugins
    if (argc != 5) {
        std::fprintf(stderr, "uso: %s FOTOS SALIDA CUANTAS LADO_CASILLA\n", argv[0]);
        return 2;
    }
    const QDir fotos(QString::fromLocal8Bit(argv[1]));
    const QString salida = QString::fromLocal8Bit(argv[2]);
    const int cuantas = atoi(argv[3]);
    const int lado = atoi(argv[4]);
    QDir().mkpath(salida);
    QList<QImage> normales, casillas;
    for (int n = 1; n <= cuantas; ++n) {
        const QString base = QStringLiteral("%1").arg(n, 3, 10, QChar('0'));
        QImage normal(fotos.filePath(base + QStringLiteral(".jpg")));
        QImage nitida(fotos.filePath(base + QStringLiteral("@2x.jpg")));
        if (normal.isNull() || nitida.isNull()) {
            std::fprintf(stderr, "foto %s: no se puede leer\n", qPrintable(base));
            return 1;
        }
        // Colour JPEGs decode to RGB32; anything else is brought to it.
        normales << normal.convertToFormat(QImage::Format_RGB32);
        casillas << nitida.scaled(lado, lado, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32);
    }
    if (!Escribir(salida + QStringLiteral("/fotos.bin"), normales) ||
        !Escribir(salida + QStringLiteral("/casillas.bin"), casillas))
        return 1;
    return 0;
}
