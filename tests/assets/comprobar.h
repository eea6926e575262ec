#pragma once

// Checks of the built-in content, on bytes, so that they run the same on the
// embedded files and on deliberately broken fixtures. Each returns one line
// per fault found; an empty list means the bytes are fine.

#include <QByteArray>
#include <QRgb>
#include <QStringList>

namespace mirlavoz::comprobar {

// JPEG of lado x lado pixels, in colour; with conLimites also 2.2 to 5.5 kB.
QStringList Jpeg(const QByteArray& datos, int lado, bool conLimites);

// Frame marker: GIF89a, 75 x 75, 4-colour palette with index 0 transparent,
// an opaque frame of the colour given around a transparent 48 x 48 window.
QStringList Marca(const QByteArray& datos, QRgb marco);

struct FormatoClip {
    int muestrasPorSegundo;
    double minimo, maximo;  // seconds
    bool voz;               // a voice must start at once
};
// RIFF WAVE, PCM, mono, 8-bit, the given rate and length, not clipped.
QStringList Clip(const QByteArray& datos, const FormatoClip& formato);

// Windows icon with 16, 24, 32 and 48 pixels, each in 256 and in 32-bit colour.
QStringList Ico(const QByteArray& datos);

// PNG of lado x lado pixels with an alpha channel.
QStringList Png(const QByteArray& datos, int lado);

}  // namespace mirlavoz::comprobar
