#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

namespace mirlavoz::dibujar {

// GIF89a of an 8-bit image whose palette has at most 4 entries; palette
// index 0 is written as the transparent colour. Qt reads GIF but cannot write it.
QByteArray Gif(const QImage& indexada);

// Windows .ico holding each image twice, as uncompressed DIBs: in 256 colours
// (soft edges blended over grey, a 1-bit mask) and in 32-bit colour.
QByteArray Ico(const QList<QImage>& imagenes);

}  // namespace mirlavoz::dibujar
