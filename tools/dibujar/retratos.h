// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace mirlavoz::dibujar {

// Draws the cartoon portrait of a character named "Title Name (Film)";
// pelicula numbers the films so that each gets its own background.
// The same arguments always give the same pixels.
QImage Retrato(const QString& nombre, int numero, int pelicula, int lado);

// Film-reel and microphone motif for the bottom-left corner of the window.
QImage Decorativa(int lado);

// The window icon at one size: a bold microphone that still reads at 16 px.
QImage Icono(int lado);
// The icon as SVG, for any size.
QByteArray IconoSvg();

}  // namespace mirlavoz::dibujar
