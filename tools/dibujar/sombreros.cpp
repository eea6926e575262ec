// SPDX-License-Identifier: GPL-3.0-or-later
// Hats, caps, crowns and helmets, drawn over the hair; which family draws
// which hat is PonerSombrero's switch.
#include "partes.h"

#include "trazos.h"

namespace mirlavoz::dibujar {
namespace {

// Crowns for the royal, pointed hats for the magic ones.
void DeCuento(QPainter& p, const Rasgos& r) {
    const QColor c = r.sombreroColor;
    const QColor oro(245, 196, 48);
    switch (r.sombrero) {
    case Sombrero::Corona:
        Forma(p, Poligono({{31, 34}, {29, 12}, {39, 22}, {50, 8}, {61, 22}, {71, 12}, {69, 34}}), oro);
        Elipse(p, {50, 28}, 3, 3, QColor(220, 40, 60), 1.0);
        Elipse(p, {38, 29}, 2.2, 2.2, QColor(60, 120, 230), 1.0);
        Elipse(p, {62, 29}, 2.2, 2.2, QColor(60, 200, 120), 1.0);
        break;
    case Sombrero::Tiara:
        Forma(p, Poligono({{34, 32}, {40, 24}, {45, 27}, {50, 17}, {55, 27}, {60, 24}, {66, 32}, {50, 29}}), QColor(230, 230, 245));
        Elipse(p, {50, 25}, 2.6, 2.6, QColor(90, 200, 240), 1.0);
        break;
    case Sombrero::CoronaHielo: {
        // Icicle points in pale blue: a crown made of frost, not gold.
        const QColor hielo(170, 222, 248);
        Forma(p, Poligono({{31, 35}, {29, 14}, {35, 25}, {39, 8}, {44, 24}, {50, 4}, {56, 24},
                           {61, 8}, {65, 25}, {71, 14}, {69, 35}}), hielo);
        for (qreal x : {39.0, 50.0, 61.0}) Linea(p, {x, x == 50 ? 10.0 : 13.0}, {x, 27}, 1.2, Qt::white);
        p.fillRect(QRectF(31.5, 29, 37, 5), QColor(120, 190, 235));
        Elipse(p, {50, 31.5}, 2.6, 2.6, Qt::white, 1.0);
        Elipse(p, {40, 31.5}, 1.8, 1.8, QColor(60, 120, 220), 0.8);
        Elipse(p, {60, 31.5}, 1.8, 1.8, QColor(60, 120, 220), 0.8);
        break;
    }
    case Sombrero::CoronaMar: {
        // Three prongs like a trident, pearls and sea-green stones.
        Forma(p, Poligono({{31, 35}, {31, 26}, {36, 26}, {34, 14}, {40, 20}, {43, 26}, {46, 26},
                           {50, 4}, {54, 26}, {57, 26}, {60, 20}, {66, 14}, {64, 26}, {69, 26},
                           {69, 35}}), oro);
        for (QPointF q : {QPointF(34, 13), QPointF(50, 4), QPointF(66, 13)}) Elipse(p, q, 2.6, 2.6, Qt::white, 1.0);
        Elipse(p, {50, 30.5}, 3, 3, QColor(40, 190, 180), 1.0);
        Elipse(p, {39, 30.5}, 2.2, 2.2, QColor(40, 120, 210), 1.0);
        Elipse(p, {61, 30.5}, 2.2, 2.2, QColor(40, 120, 210), 1.0);
        break;
    }
    case Sombrero::Diadema: {
        // A small coronet on top of the hair: rank without a queen's crown.
        Forma(p, Poligono({{36, 31}, {37, 24}, {41, 27}, {45, 21}, {50, 26}, {55, 21}, {59, 27},
                           {63, 24}, {64, 31}}), c);
        for (QPointF q : {QPointF(37, 23), QPointF(45, 20), QPointF(55, 20), QPointF(63, 23)})
            Elipse(p, q, 1.8, 1.8, Qt::white, 0.8);
        Elipse(p, {50, 28}, 2.2, 2.2, QColor(90, 170, 230), 0.9);
        break;
    }
    case Sombrero::Bruja: {
        Elipse(p, {50, 33}, 32, 6, QColor(50, 30, 70));
        Forma(p, Poligono({{33, 33}, {58, 0}, {67, 33}}), QColor(50, 30, 70));
        p.fillRect(QRectF(36, 27, 29, 5), r.acento);
        if (r.extras & kEstrella) Estrella(p, {56, 16}, 4, oro);
        break;
    }
    case Sombrero::Mago:
        Forma(p, Poligono({{28, 34}, {50, 0}, {72, 34}}), QColor(50, 70, 170));
        Estrella(p, {47, 20}, 4, oro);
        Estrella(p, {58, 28}, 2.6, oro);
        Elipse(p, {50, 34}, 25, 3.5, QColor(40, 55, 140));
        break;
    default:
        break;
    }
}

// Hats with a brim all round, or the two points of a bicorne.
void DeAla(QPainter& p, const Rasgos& r) {
    const QColor c = r.sombreroColor;
    const QColor oro(245, 196, 48);
    switch (r.sombrero) {
    case Sombrero::Chistera: {
        QPainterPath h;
        h.addRect(QRectF(34, 4, 32, 26));
        Forma(p, h, QColor(45, 40, 55));
        p.fillRect(QRectF(35, 22, 30, 5), c);
        Elipse(p, {50, 31}, 28, 5, QColor(45, 40, 55));
        break;
    }
    case Sombrero::Bicornio: {
        QPainterPath h;
        h.moveTo(16, 36);
        h.quadTo(30, 30, 50, 8);
        h.quadTo(70, 30, 84, 36);
        h.quadTo(50, 26, 16, 36);
        Forma(p, h, QColor(35, 35, 50));
        Arco(p, QRectF(22, 26, 56, 14), 20, 140, 1.8, oro);
        if (r.extras & kRayo)
            Rayo(p, {50, 22}, 9, QColor(255, 220, 50));
        else
            Elipse(p, {50, 24}, 3.5, 3.5, Qt::white, 1.0);
        break;
    }
    case Sombrero::Paja: {
        Elipse(p, {50, 32}, 34, 7, QColor(230, 200, 120));
        QPainterPath h;
        h.moveTo(34, 32);
        h.cubicTo(34, 14, 66, 14, 66, 32);
        h.closeSubpath();
        Forma(p, h, QColor(236, 208, 130));
        p.fillRect(QRectF(34.5, 25, 31, 4), QColor(200, 50, 50));
        break;
    }
    case Sombrero::Fedora: {
        Elipse(p, {50, 32}, 30, 5.5, QColor(70, 70, 80));
        QPainterPath h;
        h.moveTo(34, 32);
        h.lineTo(36, 16);
        h.quadTo(43, 12, 50, 17);
        h.quadTo(57, 12, 64, 16);
        h.lineTo(66, 32);
        h.closeSubpath();
        Forma(p, h, QColor(80, 80, 92));
        p.fillRect(QRectF(35, 25, 30, 4), QColor(30, 30, 35));
        break;
    }
    case Sombrero::Pamela: {
        Elipse(p, {50, 30}, 36, 7, c.lighter(120));
        QPainterPath h;
        h.moveTo(34, 30);
        h.cubicTo(34, 12, 66, 12, 66, 30);
        h.closeSubpath();
        Forma(p, h, c.lighter(120));
        p.fillRect(QRectF(34.5, 24, 31, 4), c.darker(150));
        Elipse(p, {66, 26}, 5, 5, QColor(250, 120, 160), 1.2);
        Elipse(p, {66, 26}, 2, 2, QColor(250, 220, 80), 1.0);
        break;
    }
    default:
        break;
    }
}

// Caps of everyday life.
void Gorras(QPainter& p, const Rasgos& r) {
    const QColor c = r.sombreroColor;
    switch (r.sombrero) {
    case Sombrero::Gorra: {
        QPainterPath h;
        h.moveTo(27, 36);
        h.cubicTo(27, 14, 73, 14, 73, 36);
        h.closeSubpath();
        Forma(p, h, c);
        QPainterPath v;
        v.moveTo(46, 36);
        v.quadTo(68, 30, 84, 39);
        v.quadTo(66, 42, 46, 36);
        Forma(p, v, c.darker(140));
        Elipse(p, {50, 22}, 2, 2, c.darker(140), 1.0);
        break;
    }
    case Sombrero::GorroMarinero: {
        // The sailor's round white cap with the brim turned up.
        QPainterPath copa;
        copa.moveTo(33, 30);
        copa.cubicTo(34, 14, 66, 14, 67, 30);
        copa.closeSubpath();
        Forma(p, copa, Qt::white);
        QPainterPath ala;
        ala.addRoundedRect(QRectF(28, 27, 44, 10), 5, 5);
        Forma(p, ala, QColor(244, 246, 252));
        Linea(p, {31, 32}, {69, 32}, 1.4, QColor(60, 90, 180));
        break;
    }
    case Sombrero::Boina: {
        // Cabin girl's navy sailor bonnet with a red pompom.
        Elipse(p, {50, 27}, 25, 8, QColor(40, 50, 110));
        QPainterPath banda;
        banda.addRoundedRect(QRectF(31, 28, 38, 8), 3, 3);
        Forma(p, banda, QColor(40, 50, 110), 1.2);
        Linea(p, {33, 32}, {67, 32}, 1.6, Qt::white);
        Elipse(p, {50, 18.5}, 4.5, 4.5, QColor(225, 40, 45), 1.2);
        break;
    }
    case Sombrero::Cazador: {
        QPainterPath h;
        h.moveTo(27, 38);
        h.cubicTo(27, 14, 73, 14, 73, 38);
        h.closeSubpath();
        Forma(p, h, QColor(160, 120, 70));
        p.setPen(QPen(QColor(110, 70, 40), 1.0));
        for (int x = 34; x < 70; x += 7) p.drawLine(QPointF(x, 20), QPointF(x, 37));
        for (int y = 24; y < 38; y += 6) p.drawLine(QPointF(28, y), QPointF(72, y));
        Forma(p, Poligono({{38, 37}, {62, 37}, {56, 42}, {44, 42}}), QColor(140, 100, 60), 1.2);
        Elipse(p, {50, 16}, 2.5, 2.5, QColor(110, 70, 40), 1.0);
        break;
    }
    default:
        break;
    }
}

// Caps of a uniform: the badge and the band say the trade.
void DeUniforme(QPainter& p, const Rasgos& r) {
    const QColor c = r.sombreroColor;
    const QColor oro(245, 196, 48);
    switch (r.sombrero) {
    case Sombrero::GorraMilitar: {
        QPainterPath h;
        h.moveTo(28, 36);
        h.lineTo(22, 20);
        h.quadTo(50, 12, 78, 20);
        h.lineTo(72, 36);
        h.closeSubpath();
        Forma(p, h, c.darker(110));
        p.fillRect(QRectF(28.5, 30, 43, 5), QColor(30, 30, 40));
        Elipse(p, {50, 36}, 20, 3.5, QColor(30, 30, 40));
        Estrella(p, {50, 24}, 5, oro);
        break;
    }
    case Sombrero::GorraCapitan: {
        QPainterPath h;
        h.moveTo(29, 36);
        h.lineTo(26, 22);
        h.quadTo(50, 14, 74, 22);
        h.lineTo(71, 36);
        h.closeSubpath();
        Forma(p, h, QColor(248, 248, 252));
        p.fillRect(QRectF(29.5, 30, 41, 5), QColor(30, 50, 120));
        Elipse(p, {50, 36}, 19, 3, QColor(20, 20, 30));
        Elipse(p, {50, 27}, 3, 2.2, oro, 1.0);
        break;
    }
    case Sombrero::GorraMaquinista: {
        // Train driver's cap: soft striped crown and a short peak at the front.
        QPainterPath h;
        h.moveTo(28, 37);
        h.cubicTo(24, 14, 76, 14, 72, 37);
        h.closeSubpath();
        Forma(p, h, QColor(205, 220, 240));
        p.save();
        p.setClipPath(h);
        for (int x = 30; x < 72; x += 5) Linea(p, {qreal(x), 14}, {qreal(x), 38}, 1.6, QColor(40, 70, 150));
        p.restore();
        p.setPen(QPen(kTinta, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(h);
        QPainterPath v;
        v.moveTo(34, 36);
        v.quadTo(50, 46, 66, 36);
        v.closeSubpath();
        Forma(p, v, QColor(40, 60, 120), 1.3);
        Elipse(p, {50, 19}, 2, 2, QColor(40, 70, 150), 1.0);
        break;
    }
    case Sombrero::GorraRevisor: {
        // Conductor's flat-topped cap with a gold band and badge.
        const QColor tela = c.darker(150);
        Forma(p, Poligono({{30, 36}, {28, 21}, {72, 21}, {70, 36}}), tela);
        Elipse(p, {50, 21}, 22, 4, tela.lighter(115), 1.4);
        p.fillRect(QRectF(30, 29.5, 40, 3.5), oro);
        Forma(p, Poligono({{46, 22}, {54, 22}, {55, 27}, {50, 29}, {45, 27}}), oro, 1.0);
        Elipse(p, {50, 37}, 20, 3.5, QColor(30, 30, 40));
        break;
    }
    default:
        break;
    }
}

}  // namespace

void PonerSombrero(QPainter& p, const Rasgos& r) {
    switch (r.sombrero) {
    case Sombrero::Ninguno:
    case Sombrero::Capucha:
    case Sombrero::Caperuza:
    case Sombrero::CascoEspacial:
        break;
    case Sombrero::Corona:
    case Sombrero::Tiara:
    case Sombrero::CoronaHielo:
    case Sombrero::CoronaMar:
    case Sombrero::Diadema:
    case Sombrero::Bruja:
    case Sombrero::Mago:
        DeCuento(p, r);
        break;
    case Sombrero::Chistera:
    case Sombrero::Bicornio:
    case Sombrero::Paja:
    case Sombrero::Fedora:
    case Sombrero::Pamela:
        DeAla(p, r);
        break;
    case Sombrero::Gorra:
    case Sombrero::GorroMarinero:
    case Sombrero::Boina:
    case Sombrero::Cazador:
        Gorras(p, r);
        break;
    case Sombrero::GorraMilitar:
    case Sombrero::GorraCapitan:
    case Sombrero::GorraMaquinista:
    case Sombrero::GorraRevisor:
        DeUniforme(p, r);
        break;
    case Sombrero::CascoPiloto:
    case Sombrero::Yelmo:
        Cascos(p, r);
        break;
    case Sombrero::Cocinero:
    case Sombrero::CascoObra:
    case Sombrero::Chubasquero:
    case Sombrero::Enfermera:
        DeOficio(p, r);
        break;
    case Sombrero::Bufon:
    case Sombrero::Concha:
        Disfraces(p, r);
        break;
    case Sombrero::Panuelo:
    case Sombrero::PanueloPirata:
    case Sombrero::Lana:
    case Sombrero::Cloche:
        Telas(p, r);
        break;
    }
}

void Visor(QPainter& p, const Rasgos& r) {
    if (r.sombrero == Sombrero::CascoEspacial) {
        p.setPen(QPen(QColor(230, 240, 255), 3));
        p.setBrush(QColor(190, 225, 255, 80));
        p.drawEllipse(QPointF(50, 50), 33, 33);
        p.setPen(QPen(QColor(255, 255, 255, 200), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(24, 24, 52, 52), 100 * 16, 50 * 16);
        Elipse(p, {50, 84}, 26, 5, QColor(235, 235, 240));
    }
}

}  // namespace mirlavoz::dibujar
