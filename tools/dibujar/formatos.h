// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

namespace mirlavoz::dibujar {

// GIF89a of an 8-bit image whose palette has at most 4 entries; palette
// index 0 is written as the transparent colour. Qt reads GIF but cannot write it.
QByteArray Gif(const QImage& indexada);

}  // namespace mirlavoz::dibujar
