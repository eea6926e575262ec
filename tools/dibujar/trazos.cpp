// SPDX-License-Identifier: GPL-3.0-or-later
#include "trazos.h"

#include <cmath>

namespace mirlavoz::dibujar {

void Forma(QPainter& p, const QPainterPath& camino, const QColor& relleno, qreal grosor) {
    p.setPen(QPen(kTinta, grosor, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(relleno);
    p.drawPath(camino);
}
void Elipse(QPainter& p, QPointF c, qreal rx, qreal ry, const QColor& relleno, qreal grosor) {
    QPainterPath camino;
    camino.addEllipse(c, rx, ry);
    Forma(p, camino, relleno, grosor);
}
void Mancha(QPainter& p, QPointF c, qreal rx, qreal ry, const QColor& relleno) {
    p.setPen(Qt::NoPen);
    p.setBrush(relleno);
    p.drawEllipse(c, rx, ry);
}
QPainterPath Poligono(std::initializer_list<QPointF> puntos) {
    QPainterPath camino;
    camino.addPolygon(QPolygonF(QList<QPointF>(puntos)));
    camino.closeSubpath();
    return camino;
}
void Linea(QPainter& p, QPointF a, QPointF b, qreal grosor, QColor c) {
    p.setPen(QPen(c, grosor, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}
void Arco(QPainter& p, QRectF r, int desde, int cuanto, qreal grosor, QColor c) {
    p.setPen(QPen(c, grosor, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(r, desde * 16, cuanto * 16);
}
void Estrella(QPainter& p, QPointF c, qreal r, const QColor& color) {
    QPolygonF pol;
    for (int i = 0; i < 10; ++i) {
        const qreal ang = -M_PI / 2 + i * M_PI / 5, rad = i % 2 ? r * 0.45 : r;
        pol << c + QPointF(std::cos(ang) * rad, std::sin(ang) * rad);
    }
    QPainterPath camino;
    camino.addPolygon(pol);
    camino.closeSubpath();
    Forma(p, camino, color, 1.0);
}

void Rayo(QPainter& p, QPointF c, qreal r, const QColor& color) {
    QPainterPath camino;
    camino.addPolygon(QPolygonF({c + QPointF(0.2 * r, -r), c + QPointF(-0.6 * r, 0.15 * r),
                                 c + QPointF(-0.05 * r, 0.15 * r), c + QPointF(-0.3 * r, r),
                                 c + QPointF(0.6 * r, -0.2 * r), c + QPointF(0.05 * r, -0.2 * r)}));
    camino.closeSubpath();
    Forma(p, camino, color, 1.0);
}
void Lazo(QPainter& p, QPointF c, qreal r, const QColor& color) {
    QPainterPath iz, de;
    iz.moveTo(c);
    iz.cubicTo(c + QPointF(-0.6 * r, -0.9 * r), c + QPointF(-1.1 * r, -0.6 * r), c + QPointF(-r, 0));
    iz.cubicTo(c + QPointF(-1.1 * r, 0.6 * r), c + QPointF(-0.6 * r, 0.9 * r), c);
    de.moveTo(c);
    de.cubicTo(c + QPointF(0.6 * r, -0.9 * r), c + QPointF(1.1 * r, -0.6 * r), c + QPointF(r, 0));
    de.cubicTo(c + QPointF(1.1 * r, 0.6 * r), c + QPointF(0.6 * r, 0.9 * r), c);
    Forma(p, iz, color, 1.3);
    Forma(p, de, color, 1.3);
    Elipse(p, c, 0.28 * r, 0.32 * r, color.darker(125), 1.1);
}
void Palo(QPainter& p, QPointF a, QPointF b, qreal grosor, const QColor& color) {
    Linea(p, a, b, grosor + 2.4);
    Linea(p, a, b, grosor, color);
}
void Gota(QPainter& p, QPointF c, qreal r, const QColor& color) {
    QPainterPath g;
    g.moveTo(c + QPointF(0, -2.2 * r));
    g.cubicTo(c + QPointF(0.4 * r, -1.2 * r), c + QPointF(r, -0.6 * r), c + QPointF(r, 0));
    g.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 0, -180);
    g.cubicTo(c + QPointF(-r, -0.6 * r), c + QPointF(-0.4 * r, -1.2 * r), c + QPointF(0, -2.2 * r));
    Forma(p, g, color, 1.0);
}
void Luna(QPainter& p, QPointF c, qreal r, const QColor& color) {
    QPainterPath disco, mordisco;
    disco.addEllipse(c, r, r);
    mordisco.addEllipse(c + QPointF(0.45 * r, -0.3 * r), 0.85 * r, 0.85 * r);
    Forma(p, disco.subtracted(mordisco), color, 1.2);
}

}  // namespace mirlavoz::dibujar
