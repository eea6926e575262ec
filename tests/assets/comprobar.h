// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks of the built-in content, on bytes, so that they run the same on the
// embedded files and on deliberately broken fixtures. Each returns one line
// per fault found; an empty list means the bytes are fine.

#include <QByteArray>
#include <QList>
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
    bool voz;               // a voice is ADPCM and must start at once
};
// RIFF WAVE, mono, at the given rate and length, not clipped: a voice in
// MS ADPCM (4 bits), a jingle in 8-bit PCM.
QStringList Clip(const QByteArray& datos, const FormatoClip& formato);
// Seconds of sound in a RIFF WAVE; negative when it is none.
double Duracion(const QByteArray& datos);

// PNG of lado x lado pixels with an alpha channel.
QStringList Png(const QByteArray& datos, int lado);

// The clue table (tools/pistas.txt): one line per character, whose tie words
// appear in it, fit that character's name, show or traits, and together fit
// no other character; a line never says its own character's whole name nor
// a word of another character's name.
QStringList Pistas(const QByteArray& tabla);

// The words each dubber's clip speaks (those of its characters' lines),
// indexed by dubber number 1..40.
QList<int> PalabrasPorDoblador(const QByteArray& tabla);

// A clip of `segundos` that speaks `palabras` words, at most 165 a minute.
QStringList Ritmo(int palabras, double segundos);

}  // namespace mirlavoz::comprobar
