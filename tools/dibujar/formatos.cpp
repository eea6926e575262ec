/*
 * Encodes images in memory as the bytes of a GIF or an ICO; nothing is written to disk here. The
 * GIF path writes header and palette, then runs the pixels through an LZW dictionary whose codes
 * are bit-packed and cut into length-prefixed blocks. The ICO path stores each picture twice, as
 * 256 colours and as 32-bit, building all bodies before the directory because the directory needs
 * their sizes. Both formats are little-endian, so multi-byte numbers go through the same two
 * helpers.
 */
#include "formatos.h"

#include <QDataStream>
#include <QHash>
#include <QPainter>

namespace mirlavoz::dibujar {
namespace {

// Writes the low byte first and silently drops anything above 16 bits.
void Le16(QByteArray& b, int v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void Le32(QByteArray& b, quint32 v) {
    Le16(b, int(v & 0xFFFF));
    Le16(b, int(v >> 16));
}

// LSB-first bit packer for GIF's LZW codes.
class Bits {
public:
    // Fewer than 8 bits stay behind between calls, so a 12-bit code always fits the 32-bit
    // accumulator. Packing 4, 1 and 5 at 3 bits each gives 0x14C: 0x4C is emitted and one bit
    // waits.
    void Poner(int codigo, int ancho) {
        acumulado_ |= quint32(codigo) << cuantos_;
        cuantos_ += ancho;
        while (cuantos_ >= 8) {
            datos_.append(char(acumulado_ & 0xFF));
            acumulado_ >>= 8;
            cuantos_ -= 8;
        }
    }
    // Flushes the leftover bits, zero-padded to a whole byte; call it once, after the last code.
    QByteArray Terminar() {
        if (cuantos_ > 0) datos_.append(char(acumulado_ & 0xFF));
        return datos_;
    }

private:
    QByteArray datos_;
    quint32 acumulado_ = 0;
    int cuantos_ = 0;
};

// Indexed pixels carry no partial alpha here, so translucent edges are blended onto light grey
// first. The fill is needed because a new QImage starts uninitialised.
QImage Paleta256(const QImage& argb) {
    QImage plano(argb.size(), QImage::Format_RGB32);
    plano.fill(QColor(192, 192, 192));
    QPainter p(&plano);
    p.drawImage(0, 0, argb);
    p.end();
    return plano.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

}  // namespace

// Expects one byte per pixel with indices 0 to 3, since only four palette entries are written and
// index 0 is shown as transparent.
QByteArray Gif(const QImage& img) {
    const int minimo = 2;  // 4 colours
    QByteArray b("GIF89a");
    Le16(b, img.width());
    Le16(b, img.height());
    b.append(char(0x80 | (1 << 4) | 1));  // global table of 2^(1+1) colours
    b.append('\0');                        // background index
    b.append('\0');                        // aspect
    QList<QRgb> tabla = img.colorTable();
    while (tabla.size() < 4) tabla.append(qRgb(0, 0, 0));
    for (int i = 0; i < 4; ++i) {
        b.append(char(qRed(tabla[i])));
        b.append(char(qGreen(tabla[i])));
        b.append(char(qBlue(tabla[i])));
    }
    // Graphic control extension: transparency on, index 0.
    b.append("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
    b.append('\x2C');
    Le16(b, 0);
    Le16(b, 0);
    Le16(b, img.width());
    Le16(b, img.height());
    b.append('\0');
    b.append(char(minimo));

    const int limpiar = 1 << minimo, fin = limpiar + 1;
    Bits bits;
    // Maps a known sequence plus one more pixel to its code; the key is the prefix code shifted
    // left by 8, with the pixel in the low byte.
    QHash<quint32, int> tablaLzw;
    int ancho = minimo + 1, siguiente = fin + 1;
    bits.Poner(limpiar, ancho);
    int prefijo = -1;
    for (int y = 0; y < img.height(); ++y) {
        const uchar* fila = img.constScanLine(y);
        for (int x = 0; x < img.width(); ++x) {
            const int k = fila[x];
            if (prefijo < 0) { prefijo = k; continue; }
            const quint32 clave = (quint32(prefijo) << 8) | quint32(k);
            const auto it = tablaLzw.constFind(clave);
            if (it != tablaLzw.constEnd()) { prefijo = it.value(); continue; }
            bits.Poner(prefijo, ancho);
            tablaLzw.insert(clave, siguiente);
            // The width grows only after the current code is out: with 3-bit codes, inserting
            // entry 8 makes the next code 4 bits wide.
            if (siguiente >= (1 << ancho) && ancho < 12) ++ancho;
            // Restarts the dictionary before codes outgrow 12 bits. The clear code must go out at
            // the old width, before the width is reset.
            if (++siguiente == 4095) {
                bits.Poner(limpiar, ancho);
                tablaLzw.clear();
                ancho = minimo + 1;
                siguiente = fin + 1;
            }
            prefijo = k;
        }
    }
    bits.Poner(prefijo, ancho);
    bits.Poner(fin, ancho);
    const QByteArray lzw = bits.Terminar();
    // A block's length has to fit in one byte, so 600 bytes become blocks of 255, 255 and 90. The
    // zero after the loop ends the chain.
    for (qsizetype i = 0; i < lzw.size(); i += 255) {
        const QByteArray trozo = lzw.mid(i, 255);
        b.append(char(trozo.size()));
        b.append(trozo);
    }
    b.append('\0');
    b.append('\x3B');
    return b;
}

QByteArray Ico(const QList<QImage>& originales) {
    QList<QImage> imagenes;
    for (const QImage& o : originales) {
        // Order matters: palette versions land on even indices and their 32-bit twins on the odd
        // index right after.
        imagenes.append(Paleta256(o));
        imagenes.append(o.convertToFormat(QImage::Format_ARGB32));
    }
    QList<QByteArray> cuerpos;
    for (int i = 0; i < imagenes.size(); ++i) {
        const QImage& img = imagenes[i];
        const int w = img.width(), h = img.height();
        const bool paleta = img.format() == QImage::Format_Indexed8;
        const int bpp = paleta ? 8 : 32;
        // Rows are padded to 4 bytes. For a width of 17, an 8-bit colour row takes 20 bytes and a
        // mask row 4.
        const int filaXor = ((w * bpp + 31) / 32) * 4, filaAnd = ((w + 31) / 32) * 4;
        QByteArray d;
        Le32(d, 40);
        Le32(d, quint32(w));
        Le32(d, quint32(h * 2));  // XOR and AND bitmaps stacked
        Le16(d, 1);
        Le16(d, bpp);
        Le32(d, 0);
        Le32(d, quint32((filaXor + filaAnd) * h));
        Le32(d, 0);
        Le32(d, 0);
        Le32(d, paleta ? 256 : 0);
        Le32(d, 0);
        // Setting the low bit maps 0 and 1 to 1, and 2 and 3 to 3, so both versions of a picture
        // share one mask.
        const QImage& argb = imagenes[i | 1];  // the mask comes from the 32-bit twin
        if (paleta) {
            QList<QRgb> tabla = img.colorTable();
            // The header announces 256 entries, so a shorter table is padded to keep the pixel
            // data at the expected offset.
            tabla.resize(256, qRgb(0, 0, 0));
            for (QRgb c : tabla) {
                d.append(char(qBlue(c)));
                d.append(char(qGreen(c)));
                d.append(char(qRed(c)));
                d.append('\0');
            }
        }
        // Rows are stored bottom-up, in the mask as well.
        for (int y = h - 1; y >= 0; --y) {
            QByteArray fila;
            for (int x = 0; x < w; ++x) {
                if (paleta) {
                    fila.append(char(img.pixelIndex(x, y)));
                } else {
                    const QRgb c = argb.pixel(x, y);
                    fila.append(char(qBlue(c)));
                    fila.append(char(qGreen(c)));
                    fila.append(char(qRed(c)));
                    fila.append(char(qAlpha(c)));
                }
            }
            fila.resize(filaXor, '\0');
            d.append(fila);
        }
        for (int y = h - 1; y >= 0; --y) {
            QByteArray fila(filaAnd, '\0');
            // A set bit means transparent, leftmost pixel in the highest bit: x = 10 sets 0x20 in
            // byte 1.
            for (int x = 0; x < w; ++x)
                if (qAlpha(argb.pixel(x, y)) < 128) fila[x / 8] = char(fila[x / 8] | (0x80 >> (x % 8)));
            d.append(fila);
        }
        cuerpos.append(d);
    }
    QByteArray b;
    Le16(b, 0);
    Le16(b, 1);
    Le16(b, int(imagenes.size()));
    // Bodies start after the 6-byte header and 16 bytes per entry, so at 38 for two images; they
    // must be appended in directory order.
    quint32 desplazamiento = 6 + 16 * quint32(imagenes.size());
    for (int i = 0; i < imagenes.size(); ++i) {
        const QImage& img = imagenes[i];
        // The size field is one byte, and 0 stands for 256.
        b.append(char(img.width() >= 256 ? 0 : img.width()));
        b.append(char(img.height() >= 256 ? 0 : img.height()));
        b.append('\0');  // 0 colours means 256 or more
        b.append('\0');
        Le16(b, 1);
        Le16(b, img.format() == QImage::Format_Indexed8 ? 8 : 32);
        Le32(b, quint32(cuerpos[i].size()));
        Le32(b, desplazamiento);
        desplazamiento += quint32(cuerpos[i].size());
    }
    for (const QByteArray& c : cuerpos) b.append(c);
    return b;
}

}  // namespace mirlavoz::dibujar
