// SPDX-License-Identifier: GPL-3.0-or-later
// Hair in two layers: what falls behind the head, drawn before it, and the
// fringe drawn over the forehead.
#include "partes.h"

#include <cmath>

#include "trazos.h"

namespace mirlavoz::dibujar {

void PeloDetras(QPainter& p, const Rasgos& r) {
    const QColor c = r.colorPelo;
    switch (r.pelo) {
    case Pelo::Largo: {
        QPainterPath camino;
        camino.addRoundedRect(QRectF(25, 28, 50, 56), 20, 20);
        Forma(p, camino, c);
        break;
    }
    case Pelo::Melena: {
        QPainterPath camino;
        camino.addRoundedRect(QRectF(24, 27, 52, 44), 20, 18);
        Forma(p, camino, c);
        break;
    }
    case Pelo::Rizado:
        for (int i = 0; i < 9; ++i) {
            const qreal ang = M_PI * (0.95 + i * 1.1 / 8);
            Elipse(p, QPointF(50 + 27 * std::cos(ang), 50 + 27 * std::sin(ang)), 9, 9, c);
            Elipse(p, QPointF(50 - 27 * std::cos(ang), 50 + 27 * std::sin(ang)), 9, 9, c);
        }
        for (int i = 0; i < 4; ++i) Elipse(p, QPointF(25 + (i % 2) * 50, 60 + (i / 2) * 10), 8, 8, c);
        break;
    case Pelo::Cola:
        Elipse(p, QPointF(76, 48), 8, 15, c);
        break;
    case Pelo::Coletas:
        Elipse(p, QPointF(24, 44), 8, 11, c);
        Elipse(p, QPointF(76, 44), 8, 11, c);
        Elipse(p, QPointF(29, 36), 3, 3, r.acento, 1.0);
        Elipse(p, QPointF(71, 36), 3, 3, r.acento, 1.0);
        break;
    case Pelo::Mono:
        Elipse(p, QPointF(50, 23), 12, 10, c);
        break;
    case Pelo::Rulos:
        for (int i = 0; i < 5; ++i) Elipse(p, QPointF(30 + i * 10, 29 + (i % 2 ? -3 : 1)), 6, 6, c);
        break;
    case Pelo::Nube: {
        // A cloud that stops above the jaw, so it never reads as an old lady's perm.
        QPainterPath nube;
        for (QPointF q : {QPointF(27, 44), QPointF(30, 32), QPointF(39, 23), QPointF(50, 19),
                          QPointF(61, 23), QPointF(70, 32), QPointF(73, 44)}) {
            QPainterPath bola;
            bola.addEllipse(q, 10, 9);
            nube = nube.united(bola);
        }
        Forma(p, nube, c);
        Mancha(p, {36, 24}, 4, 2.5, QColor(200, 215, 240));
        Mancha(p, {66, 26}, 4, 2.5, QColor(200, 215, 240));
        break;
    }
    default:
        break;
    }
}

void PeloDelante(QPainter& p, const Rasgos& r, bool conSombrero) {
    const QColor c = r.colorPelo;
    if (r.pelo == Pelo::Calvo) {
        if (!conSombrero) {
            Elipse(p, QPointF(29, 48), 4, 8, c, 1.2);
            Elipse(p, QPointF(71, 48), 4, 8, c, 1.2);
        }
        return;
    }
    QPainterPath camino;
    switch (r.pelo) {
    case Pelo::Pinchos:
        camino.moveTo(28, 44);
        for (int i = 0; i <= 6; ++i) {
            camino.lineTo(30 + i * 7, 20 + (i % 2) * 4);
            camino.lineTo(33.5 + i * 7, 36);
        }
        camino.lineTo(72, 44);
        camino.quadTo(50, 34, 28, 44);
        break;
    case Pelo::Alborotado:
        camino.moveTo(27, 46);
        camino.cubicTo(18, 34, 26, 18, 36, 24);
        camino.cubicTo(38, 12, 56, 12, 58, 22);
        camino.cubicTo(70, 14, 82, 30, 73, 46);
        camino.quadTo(62, 32, 50, 34);
        camino.quadTo(38, 32, 27, 46);
        break;
    case Pelo::Rizado:
        for (int i = 0; i < 6; ++i) {
            QPainterPath bucle;
            bucle.addEllipse(QPointF(31 + i * 7.6, 31 + (i % 2) * 2), 7, 7);
            camino = camino.united(bucle);
        }
        break;
    case Pelo::Nube:
        for (int i = 0; i < 4; ++i) {
            QPainterPath bola;
            bola.addEllipse(QPointF(35 + i * 10, 32 + (i % 3 ? -2 : 1)), 7.5, 6.5);
            camino = camino.united(bola);
        }
        break;
    case Pelo::Corto:
        camino.moveTo(28, 46);
        camino.cubicTo(26, 22, 74, 20, 72, 46);
        camino.quadTo(66, 34, 54, 36);
        camino.quadTo(40, 30, 28, 46);
        break;
    default:  // long styles: a fringe with a parting
        camino.moveTo(27, 50);
        camino.cubicTo(24, 22, 76, 20, 73, 50);
        camino.quadTo(66, 32, 52, 32);
        camino.quadTo(44, 40, 27, 50);
        break;
    }
    Forma(p, camino, c);
}

}  // namespace mirlavoz::dibujar
