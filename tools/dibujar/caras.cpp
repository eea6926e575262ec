// SPDX-License-Identifier: GPL-3.0-or-later
// Faces and the body under them: ears, head, eyes, nose and mouth, beards
// and glasses. Eyes and glasses also serve the animals, at their own height.
#include "partes.h"

#include "trazos.h"

namespace mirlavoz::dibujar {

void Cuerpo(QPainter& p, const Rasgos& r, const QColor& color) {
    QPainterPath camino;
    camino.addEllipse(QPointF(50, 108), 38, 30);
    Forma(p, camino, color);
    if (r.extras & kEscamas) {
        p.save();
        p.setClipPath(camino);
        for (int fila = 0; fila < 4; ++fila)
            for (int x = 10 + (fila % 2) * 4; x < 92; x += 8)
                Arco(p, QRectF(x, 80 + fila * 6, 8, 7), 180, 180, 1.0, color.darker(135));
        p.restore();
    }
    if (r.extras & kArmadura) {
        // Breastplate ridge and shoulder plates: a knight, not just a helmet.
        const QColor borde = color.darker(140);
        Linea(p, {50, 82}, {50, 100}, 1.6, borde);
        Arco(p, QRectF(34, 86, 32, 14), 20, 140, 1.2, color.lighter(140));
        for (int s : {-1, 1}) {
            QPainterPath hombro;
            hombro.moveTo(50 + s * 12, 100);
            hombro.cubicTo(50 + s * 14, 84, 50 + s * 26, 80, 50 + s * 38, 90);
            hombro.lineTo(50 + s * 40, 100);
            hombro.closeSubpath();
            Forma(p, hombro, color, 1.4);
            Arco(p, QRectF(s < 0 ? 16 : 62, 86, 22, 10), s < 0 ? 30 : 60, 90, 1.0, borde);
            Mancha(p, {50 + s * 28.0, 91}, 1.4, 1.4, borde);
        }
        return;
    }
    if (r.especie == Especie::Humano) {
        // Collar in the shirt's darker shade; a bow tie for the formal ones.
        Forma(p, Poligono({{42, 79}, {50, 90}, {58, 79}}), color.lighter(130), 1.2);
        if (r.extras & kPajarita) {
            Forma(p, Poligono({{50, 85}, {41, 80}, {41, 90}}), QColor(200, 30, 50), 1.2);
            Forma(p, Poligono({{50, 85}, {59, 80}, {59, 90}}), QColor(200, 30, 50), 1.2);
            Elipse(p, {50, 85}, 2.2, 2.2, QColor(160, 20, 40), 1.0);
        }
    } else if (r.extras & kPajarita) {
        Forma(p, Poligono({{50, 84}, {41, 79}, {41, 89}}), QColor(40, 60, 200), 1.2);
        Forma(p, Poligono({{50, 84}, {59, 79}, {59, 89}}), QColor(40, 60, 200), 1.2);
    }
}

void Cara(QPainter& p, const Rasgos& r) {
    // Ears, head, cheeks.
    if (r.extras & kAletas) {
        // Fan-shaped fins where the ears go: the sea on the face itself.
        for (int s : {-1, 1}) {
            const auto x = [s](qreal d) { return 50 + s * d; };
            Forma(p, Poligono({{x(21), 48}, {x(33), 40}, {x(35), 51}, {x(33), 62}, {x(21), 60}}),
                  QColor(110, 215, 195), 1.3);
            for (qreal y : {44.0, 51.0, 58.0}) Linea(p, {x(23), 54}, {x(32), y}, 0.9, QColor(40, 140, 130));
        }
    } else {
        Elipse(p, {28, 54}, 4.5, 6, r.piel);
        Elipse(p, {72, 54}, 4.5, 6, r.piel);
    }
    if (r.extras & kPendientes) {
        Elipse(p, {27.5, 62}, 2.2, 2.2, QColor(250, 210, 60), 1.0);
        Elipse(p, {72.5, 62}, 2.2, 2.2, QColor(250, 210, 60), 1.0);
    }
    QPainterPath cabeza;
    if (r.mujer || (r.extras & kNino))
        cabeza.addEllipse(QPointF(50, 52), 22, 25);
    else
        cabeza.addRoundedRect(QRectF(28, 27, 44, 51), 20, 22);
    Forma(p, cabeza, r.piel);
    Mancha(p, {37, 62}, 5, 3.2, QColor(255, 120, 120, 90));
    Mancha(p, {63, 62}, 5, 3.2, QColor(255, 120, 120, 90));
    if (r.extras & kPecas)
        for (int i = 0; i < 3; ++i) {
            Mancha(p, {35.0 + i * 2.5, 58.0 + (i % 2)}, 0.8, 0.8, QColor(150, 90, 60));
            Mancha(p, {60.0 + i * 2.5, 58.0 + (i % 2)}, 0.8, 0.8, QColor(150, 90, 60));
        }
    if (r.extras & kViejo) {
        Arco(p, QRectF(33, 58, 8, 5), 200, 100, 0.9);
        Arco(p, QRectF(59, 58, 8, 5), 240, 100, 0.9);
    }
}

void OjosYCejas(QPainter& p, const Rasgos& r, qreal y, qreal sep) {
    const QPointF iz(50 - sep, y), de(50 + sep, y);
    switch (r.ojos) {
    case Ojos::Puntos:
        Mancha(p, iz, 2.6, 3.0, kTinta);
        Mancha(p, de, 2.6, 3.0, kTinta);
        Mancha(p, iz + QPointF(0.8, -1), 0.9, 0.9, Qt::white);
        Mancha(p, de + QPointF(0.8, -1), 0.9, 0.9, Qt::white);
        break;
    case Ojos::Felices:
        Arco(p, QRectF(iz.x() - 4, iz.y() - 2, 8, 6), 20, 140, 2.0);
        Arco(p, QRectF(de.x() - 4, de.y() - 2, 8, 6), 20, 140, 2.0);
        break;
    case Ojos::Ovalo:
    case Ojos::Grandes: {
        const qreal rx = r.ojos == Ojos::Grandes ? 5.2 : 4.0, ry = r.ojos == Ojos::Grandes ? 6.0 : 4.6;
        for (QPointF c : {iz, de}) {
            Elipse(p, c, rx, ry, Qt::white, 1.2);
            Mancha(p, c + QPointF(0.6, 0.8), rx * 0.62, ry * 0.62, r.colorOjos);
            Mancha(p, c + QPointF(0.6, 0.8), rx * 0.32, ry * 0.32, kTinta);
            Mancha(p, c + QPointF(1.6, -0.8), rx * 0.2, rx * 0.2, Qt::white);
        }
        break;
    }
    }
    if (r.especie == Especie::Humano) {
        QColor ceja = r.pelo == Pelo::Calvo && (r.extras & kViejo) ? QColor(150, 150, 150) : r.colorPelo.darker(130);
        if (r.pelo == Pelo::Nube) ceja = QColor(120, 130, 175);  // grey brows would age the girl
        Arco(p, QRectF(iz.x() - 5, y - 10, 10, 6), 30, 120, 2.0, ceja);
        Arco(p, QRectF(de.x() - 5, y - 10, 10, 6), 30, 120, 2.0, ceja);
    }
}

void NarizYBoca(QPainter& p, const Rasgos& r) {
    if (r.extras & kNarizRoja)
        Elipse(p, {50, 59}, 4.5, 4.5, QColor(230, 40, 40), 1.2);
    else
        Arco(p, QRectF(46.5, 55, 7, 6), 200, 140, 1.6, r.piel.darker(160));
    const QColor labio = (r.extras & kLabios) ? QColor(210, 40, 70) : kTinta;
    switch (r.boca) {
    case Boca::Sonrisa:
        Arco(p, QRectF(41, 60, 18, 10), 200, 140, 2.0, labio);
        break;
    case Boca::Picara:
        Arco(p, QRectF(43, 61, 16, 8), 190, 120, 2.0, labio);
        Linea(p, {44.5, 65}, {43, 64}, 1.6, labio);
        break;
    case Boca::Pequena:
        Elipse(p, {50, 67}, 3.2, 2.6, QColor(170, 50, 60), 1.4);
        break;
    case Boca::Abierta:
    case Boca::Dientes: {
        QPainterPath boca;
        boca.moveTo(41, 64);
        boca.quadTo(50, 66, 59, 64);
        boca.quadTo(50, 77, 41, 64);
        Forma(p, boca, QColor(160, 40, 50), 1.4);
        if (r.boca == Boca::Dientes) {
            QPainterPath dientes;
            dientes.moveTo(43, 64.8);
            dientes.quadTo(50, 66.5, 57, 64.8);
            dientes.lineTo(56, 67.3);
            dientes.quadTo(50, 68.5, 44, 67.3);
            dientes.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPath(dientes);
        } else {
            Mancha(p, {50, 69.5}, 4, 2, QColor(240, 120, 130));
        }
        break;
    }
    }
    if (r.extras & kLabios && r.boca != Boca::Abierta && r.boca != Boca::Dientes)
        Mancha(p, {50, 65.5}, 3, 1.2, QColor(210, 40, 70, 120));
}

void BarbaYBigote(QPainter& p, const Rasgos& r) {
    const QColor c = r.colorPelo;
    if (r.barba == Barba::Corta || r.barba == Barba::Larga) {
        const qreal fondo = r.barba == Barba::Larga ? 92 : 82;
        QPainterPath b;
        b.moveTo(28, 52);
        b.quadTo(30, fondo - 4, 50, fondo);
        b.quadTo(70, fondo - 4, 72, 52);
        b.quadTo(70, 66, 60, 66);
        b.quadTo(50, 72, 40, 66);
        b.quadTo(30, 66, 28, 52);
        Forma(p, b, c);
        // The mouth shows through the beard.
        Arco(p, QRectF(44, 64, 12, 5), 200, 140, 1.8, QColor(120, 30, 40));
    }
    if (r.barba != Barba::Ninguna) {
        QPainterPath m;
        m.moveTo(50, 60.5);
        m.cubicTo(44, 57, 38, 60, 36, 65);
        m.quadTo(43, 63, 50, 64);
        m.quadTo(57, 63, 64, 65);
        m.cubicTo(62, 60, 56, 57, 50, 60.5);
        Forma(p, m, c, 1.3);
    }
}

void Lentes(QPainter& p, const Rasgos& r, qreal y, qreal sep) {
    const QPointF iz(50 - sep, y), de(50 + sep, y);
    const QPen montura(kTinta, 1.8);
    switch (r.gafas) {
    case Gafas::Ninguna:
        return;
    case Gafas::Redondas:
        p.setPen(montura);
        p.setBrush(QColor(255, 255, 255, 50));
        p.drawEllipse(iz, 6.5, 6.5);
        p.drawEllipse(de, 6.5, 6.5);
        p.drawLine(iz + QPointF(6.5, 0), de - QPointF(6.5, 0));
        break;
    case Gafas::Cuadradas:
        p.setPen(QPen(QColor(120, 40, 40), 2.0));
        p.setBrush(QColor(255, 255, 255, 50));
        p.drawRoundedRect(QRectF(iz.x() - 7, y - 5, 14, 10), 2, 2);
        p.drawRoundedRect(QRectF(de.x() - 7, y - 5, 14, 10), 2, 2);
        p.drawLine(iz + QPointF(7, 0), de - QPointF(7, 0));
        break;
    case Gafas::Sol: {
        QPainterPath g;
        g.addRoundedRect(QRectF(iz.x() - 8, y - 5, 16, 10), 4, 4);
        g.addRoundedRect(QRectF(de.x() - 8, y - 5, 16, 10), 4, 4);
        Forma(p, g, QColor(30, 30, 40), 1.2);
        Linea(p, iz + QPointF(8, -1), de - QPointF(8, 1), 1.8);
        Linea(p, iz + QPointF(-5, -2), iz + QPointF(-2, -3.5), 1.2, QColor(255, 255, 255, 170));
        Linea(p, de + QPointF(-5, -2), de + QPointF(-2, -3.5), 1.2, QColor(255, 255, 255, 170));
        break;
    }
    case Gafas::Monoculo:
        p.setPen(QPen(QColor(200, 160, 40), 1.8));
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawEllipse(de, 6.5, 6.5);
        p.drawLine(de + QPointF(4, 5), QPointF(66, 80));
        break;
    case Gafas::Proteccion: {
        QPainterPath g;
        g.addEllipse(iz, 7.5, 7);
        g.addEllipse(de, 7.5, 7);
        Linea(p, QPointF(27, y), QPointF(73, y), 3.5, QColor(90, 60, 40));
        Forma(p, g, QColor(140, 90, 40), 1.4);
        Mancha(p, iz, 5, 4.6, QColor(150, 220, 240));
        Mancha(p, de, 5, 4.6, QColor(150, 220, 240));
        Mancha(p, iz + QPointF(-1.5, -1.5), 1.5, 1.5, Qt::white);
        Mancha(p, de + QPointF(-1.5, -1.5), 1.5, 1.5, Qt::white);
        break;
    }
    case Gafas::Parche:
        Linea(p, QPointF(28, 40), QPointF(72, 58), 1.6);
        Elipse(p, iz, 6, 5.5, QColor(30, 30, 30), 1.2);
        break;
    case Gafas::Antifaz: {
        QPainterPath g;
        g.moveTo(29, y - 2);
        g.quadTo(50, y - 10, 71, y - 2);
        g.quadTo(72, y + 7, 61, y + 6);
        g.quadTo(50, y + 3, 39, y + 6);
        g.quadTo(28, y + 7, 29, y - 2);
        Forma(p, g, QColor(40, 30, 60), 1.2);
        Mancha(p, iz + QPointF(0, 0.5), 3.2, 2.6, Qt::white);
        Mancha(p, de + QPointF(0, 0.5), 3.2, 2.6, Qt::white);
        Mancha(p, iz + QPointF(0.5, 0.8), 1.6, 1.6, kTinta);
        Mancha(p, de + QPointF(0.5, 0.8), 1.6, 1.6, kTinta);
        break;
    }
    }
}

}  // namespace mirlavoz::dibujar
