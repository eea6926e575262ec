// SPDX-License-Identifier: GPL-3.0-or-later
#include "formatos.h"

#include <QHash>

namespace mirlavoz::dibujar {
namespace {

void Le16(QByteArray& b, int v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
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

}  // namespace mirlavoz::dibujar
