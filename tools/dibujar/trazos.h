// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The strokes every part is drawn with, in the 100 x 100 design space:
// shapes filled and outlined in one ink, and a few small motifs.
#include <QColor>
#include <QPainter>
#include <QPainterPath>

#include <initializer_list>

namespace mirlavoz::dibujar {

inline const QColor kTinta(45, 32, 36);

void Forma(QPainter& p, const QPainterPath& camino, const QColor& relleno, qreal grosor = 1.6);
void Elipse(QPainter& p, QPointF c, qreal rx, qreal ry, const QColor& relleno, qreal grosor = 1.6);
// Filled, without an outline.
void Mancha(QPainter& p, QPointF c, qreal rx, qreal ry, const QColor& relleno);
QPainterPath Poligono(std::initializer_list<QPointF> puntos);
void Linea(QPainter& p, QPointF a, QPointF b, qreal grosor = 1.6, QColor c = kTinta);
// Angles in degrees, as QPainter counts them.
void Arco(QPainter& p, QRectF r, int desde, int cuanto, qreal grosor = 1.8, QColor c = kTinta);

void Estrella(QPainter& p, QPointF c, qreal r, const QColor& color);
void Rayo(QPainter& p, QPointF c, qreal r, const QColor& color);
void Lazo(QPainter& p, QPointF c, qreal r, const QColor& color);
// A stick with an ink outline, for wands, shafts and handles.
void Palo(QPainter& p, QPointF a, QPointF b, qreal grosor, const QColor& color);
void Gota(QPainter& p, QPointF c, qreal r, const QColor& color);
void Luna(QPainter& p, QPointF c, qreal r, const QColor& color);

}  // namespace mirlavoz::dibujar
