// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QIcon>
#include <QPixmap>
namespace mirlavoz::recursos {
// Registers the embedded resources; call once before any lookup (static library).
void Inicializar();
// Photo number n (1..102). With dpr > 1 the sharper 150x150 render, its devicePixelRatio set so it lays out as 75x75. Null pixmap for n out of range.
QPixmap Foto(int n, qreal dpr = 1.0);
// Photo number n for an answer slot whose inside measures lado device pixels
// (at device pixel ratio dpr): the sharper render scaled smoothly to exactly
// that size, its devicePixelRatio set to dpr. Null for n out of range.
QPixmap FotoCasilla(int n, int lado, qreal dpr);
QPixmap MarcaHecho();   // green frame, 75x75, transparent window
QPixmap MarcaUsado();   // red frame
QPixmap Decorativa();   // 50x50
QIcon Icono();          // every size
// Whole RIFF WAVE file of clip id n (1..42, resource number n + 100); empty for other n.
QByteArray Sonido(int n);
}
