// SPDX-License-Identifier: GPL-3.0-or-later
// Hats that hide the hair or make a costume: helmets, work wear, the
// jester's cap and the mermaid's shell, cloth over the head.
#include "partes.h"

#include <cmath>

#include "trazos.h"

namespace mirlavoz::dibujar {

// Helmets that hide the hair: the pilot's leather one and the knight's.
void Cascos(QPainter& p, const Rasgos& r) {
    const QColor c = r.sombreroColor;
    switch (r.sombrero) {
    case Sombrero::CascoPiloto: {
        // Leather flying helmet with ear flaps.
        QPainterPath h;
        h.moveTo(25, 64);
        h.lineTo(25, 44);
        h.cubicTo(24, 14, 76, 14, 75, 44);
        h.lineTo(75, 64);
        h.quadTo(72, 68, 69, 64);
        h.lineTo(69, 46);
        h.quadTo(66, 34, 50, 33);
        h.quadTo(34, 34, 31, 46);
        h.lineTo(31, 64);
        h.quadTo(28, 68, 25, 64);
        h.closeSubpath();
        Forma(p, h, QColor(120, 72, 40));
        // Sheepskin trim, chin strap and the goggles pushed up: no one takes it for hair.
        QPainterPath borde;
        borde.moveTo(28, 64);
        borde.lineTo(28, 46);
        borde.quadTo(31, 33, 50, 32);
        borde.quadTo(69, 33, 72, 46);
        borde.lineTo(72, 64);
        p.setPen(QPen(QColor(245, 232, 205), 3.4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(borde);
        Arco(p, QRectF(28, 52, 44, 26), 200, 140, 1.8, QColor(90, 52, 28));
        Linea(p, {25, 27}, {75, 27}, 3.2, QColor(70, 45, 30));
        for (qreal x : {41.0, 59.0}) {
            Elipse(p, {x, 26}, 7, 6, QColor(160, 110, 50), 1.3);
            Mancha(p, {x, 26}, 4.8, 4, QColor(150, 220, 240));
            Mancha(p, {x - 1.5, 24.5}, 1.4, 1.4, Qt::white);
        }
        break;
    }
    case Sombrero::Yelmo: {
        QPainterPath h;
        h.moveTo(25, 50);
        h.cubicTo(23, 12, 77, 12, 75, 50);
        h.lineTo(70, 50);
        h.quadTo(68, 34, 50, 34);
        h.quadTo(32, 34, 30, 50);
        h.closeSubpath();
        // The metal is the knight's name: brass, lead...
        const QColor metal = c;
        Forma(p, h, metal);
        // Shine, rivets and a nose guard so it reads as metal, not grey hair.
        Arco(p, QRectF(31, 20, 38, 30), 110, 50, 2.4, metal.lighter(150));
        for (QPointF q : {QPointF(28, 44), QPointF(72, 44), QPointF(38, 28), QPointF(62, 28)})
            Mancha(p, q, 1.4, 1.4, metal.darker(170));
        Forma(p, Poligono({{48, 33}, {52, 33}, {51.5, 52}, {48.5, 52}}), metal.darker(115), 1.0);
        if (r.extras & kPesado) {
            // Cheek plates and a thick brow band: the heavy one.
            Forma(p, Poligono({{25, 48}, {31, 48}, {33, 64}, {28, 66}}), metal, 1.4);
            Forma(p, Poligono({{75, 48}, {69, 48}, {67, 64}, {72, 66}}), metal, 1.4);
            Arco(p, QRectF(30, 33, 40, 14), 20, 140, 3.2, metal.darker(150));
        }
        QPainterPath pluma;
        pluma.moveTo(50, 18);
        pluma.cubicTo(54, 4, 68, 2, 74, 10);
        pluma.cubicTo(66, 8, 58, 12, 50, 18);
        Forma(p, pluma, r.acento);
        break;
    }
    default:
        break;
    }
}

// What a trade wears at work.
void DeOficio(QPainter& p, const Rasgos& r) {
    switch (r.sombrero) {
    case Sombrero::Cocinero: {
        QPainterPath h;
        for (QPointF c2 : {QPointF(38, 18), QPointF(50, 12), QPointF(62, 18)}) {
            QPainterPath b;
            b.addEllipse(c2, 12, 10);
            h = h.united(b);
        }
        QPainterPath banda;
        banda.addRect(QRectF(32, 20, 36, 14));
        h = h.united(banda);
        Forma(p, h, Qt::white);
        Linea(p, {32, 26}, {68, 26}, 0.8, QColor(200, 200, 210));
        break;
    }
    case Sombrero::CascoObra: {
        QPainterPath h;
        h.moveTo(28, 34);
        h.cubicTo(28, 12, 72, 12, 72, 34);
        h.closeSubpath();
        Forma(p, h, QColor(250, 200, 30));
        Elipse(p, {50, 34}, 27, 3.5, QColor(240, 180, 20));
        Linea(p, {50, 17}, {50, 31}, 2.4, QColor(230, 170, 10));
        break;
    }
    case Sombrero::Chubasquero: {
        QPainterPath h;
        h.moveTo(18, 40);
        h.quadTo(24, 30, 30, 30);
        h.cubicTo(30, 12, 70, 12, 70, 30);
        h.quadTo(78, 32, 84, 44);
        h.quadTo(50, 30, 18, 40);
        Forma(p, h, QColor(250, 210, 40));
        break;
    }
    case Sombrero::Enfermera: {
        Forma(p, Poligono({{34, 32}, {38, 18}, {62, 18}, {66, 32}}), Qt::white);
        p.fillRect(QRectF(48, 20, 4, 10), QColor(220, 40, 40));
        p.fillRect(QRectF(45, 23, 10, 4), QColor(220, 40, 40));
        break;
    }
    default:
        break;
    }
}

// The jester's cap and the mermaid's shell.
void Disfraces(QPainter& p, const Rasgos& r) {
    const QColor oro(245, 196, 48);
    switch (r.sombrero) {
    case Sombrero::Bufon: {
        // Jester's cap: three floppy points with bells, in two colours.
        const QColor rojo(225, 50, 60), amarillo(250, 200, 50);
        QPainterPath iz;
        iz.moveTo(34, 34);
        iz.cubicTo(24, 16, 14, 16, 8, 38);
        iz.cubicTo(18, 28, 28, 30, 44, 32);
        iz.closeSubpath();
        Forma(p, iz, rojo);
        QPainterPath de;
        de.moveTo(66, 34);
        de.cubicTo(76, 16, 86, 16, 92, 38);
        de.cubicTo(82, 28, 72, 30, 56, 32);
        de.closeSubpath();
        Forma(p, de, rojo);
        QPainterPath centro;
        centro.moveTo(38, 33);
        centro.cubicTo(38, 14, 50, 4, 66, 6);
        centro.cubicTo(56, 12, 62, 22, 62, 33);
        centro.closeSubpath();
        Forma(p, centro, amarillo);
        QPainterPath banda;
        banda.addRoundedRect(QRectF(27, 30, 46, 8), 3, 3);
        Forma(p, banda, amarillo, 1.4);
        for (int i = 0; i < 4; ++i)
            Forma(p, Poligono({{33.0 + i * 11, 34}, {36.5 + i * 11, 31}, {40.0 + i * 11, 34}, {36.5 + i * 11, 37}}),
                  rojo, 0.8);
        for (QPointF q : {QPointF(8, 39), QPointF(92, 39), QPointF(66, 6)}) {
            Elipse(p, q, 4, 4, oro, 1.2);
            Linea(p, q + QPointF(0, 0.5), q + QPointF(0, 3.2), 1.0);
        }
        break;
    }
    case Sombrero::Concha: {
        // Scallop shell, pearls and a sprig of coral: she lives in the sea.
        QPainterPath coral;
        coral.moveTo(62, 32);
        coral.lineTo(68, 18);
        coral.moveTo(65, 25);
        coral.lineTo(72, 22);
        coral.moveTo(66.5, 21);
        coral.lineTo(64, 14);
        p.setPen(QPen(kTinta, 4.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(coral);
        p.setPen(QPen(QColor(245, 100, 90), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(coral);
        for (int i = 0; i < 7; ++i) {
            const qreal ang = M_PI * (1.12 + i * 0.76 / 6);
            Elipse(p, {50 + 21 * std::cos(ang), 44 + 16 * std::sin(ang)}, 2.3, 2.3, Qt::white, 0.8);
        }
        QPainterPath concha;
        concha.moveTo(50, 31);
        concha.lineTo(38, 20);
        concha.cubicTo(38, 6, 62, 6, 62, 20);
        concha.closeSubpath();
        Forma(p, concha, QColor(252, 196, 200), 1.4);
        for (qreal x : {41.0, 45.5, 50.0, 54.5, 59.0}) Linea(p, {50, 30}, {x, 11 + std::abs(x - 50) * 0.35}, 1.0, QColor(210, 110, 130));
        Forma(p, Poligono({{46, 31}, {54, 31}, {52, 35}, {48, 35}}), QColor(252, 196, 200), 1.0);
        break;
    }
    default:
        break;
    }
}

// Cloth tied or pulled over the head.
void Telas(QPainter& p, const Rasgos& r) {
    const QColor c = r.sombreroColor;
    switch (r.sombrero) {
    case Sombrero::Panuelo:
    case Sombrero::PanueloPirata: {
        const QColor tela = r.sombrero == Sombrero::PanueloPirata ? QColor(210, 40, 40) : c;
        QPainterPath h;
        h.moveTo(26, 44);
        h.cubicTo(24, 16, 76, 16, 74, 44);
        h.quadTo(50, 32, 26, 44);
        Forma(p, h, tela);
        for (int i = 0; i < 5; ++i) Mancha(p, {34.0 + i * 8, 30.0 + (i % 2) * 5}, 1.8, 1.8, Qt::white);
        Forma(p, Poligono({{72, 40}, {84, 46}, {80, 52}}), tela, 1.2);
        Forma(p, Poligono({{72, 40}, {86, 38}, {84, 45}}), tela, 1.2);
        break;
    }
    case Sombrero::Lana: {
        QPainterPath h;
        h.moveTo(27, 42);
        h.cubicTo(26, 12, 74, 12, 73, 42);
        h.closeSubpath();
        Forma(p, h, QColor(60, 60, 70));
        p.fillRect(QRectF(27.5, 34, 45, 7), QColor(90, 90, 105));
        Elipse(p, {50, 14}, 5, 5, QColor(90, 90, 105));
        break;
    }
    case Sombrero::Cloche: {
        QPainterPath h;
        h.moveTo(24, 42);
        h.cubicTo(22, 12, 78, 12, 76, 42);
        h.quadTo(50, 34, 24, 42);
        Forma(p, h, c);
        p.fillRect(QRectF(27, 32, 46, 3.5), c.darker(150));
        Elipse(p, {31, 33}, 4, 4, r.acento, 1.0);
        break;
    }
    default:
        break;
    }
}

}  // namespace mirlavoz::dibujar
