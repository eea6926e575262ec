// SPDX-License-Identifier: GPL-3.0-or-later
// Animals and the rest share a head with big friendly eyes.
#include "partes.h"

#include "trazos.h"

namespace mirlavoz::dibujar {
namespace {

struct Pelaje {
    QColor c, claro;
};

Pelaje Colores(Especie e) {
    QColor c, claro;
    switch (e) {
    case Especie::Gato: c = QColor(240, 150, 60); claro = QColor(255, 240, 220); break;
    case Especie::Mapache: c = QColor(150, 150, 160); claro = QColor(245, 245, 245); break;
    case Especie::Vaca: c = QColor(250, 250, 250); claro = QColor(250, 190, 200); break;
    case Especie::Buho: c = QColor(150, 100, 60); claro = QColor(235, 210, 170); break;
    case Especie::Lechuza: c = QColor(215, 190, 150); claro = QColor(255, 250, 240); break;
    case Especie::Raton: c = QColor(180, 180, 195); claro = QColor(245, 240, 245); break;
    case Especie::Dragon: c = QColor(90, 180, 90); claro = QColor(220, 240, 160); break;
    case Especie::Pulpo: c = QColor(200, 110, 200); claro = QColor(240, 190, 240); break;
    case Especie::Cerdo: c = QColor(250, 180, 190); claro = QColor(255, 150, 170); break;
    case Especie::Oso: c = QColor(150, 95, 55); claro = QColor(225, 185, 140); break;
    case Especie::Lobo: c = QColor(130, 145, 175); claro = QColor(230, 235, 245); break;
    case Especie::Foca: c = QColor(140, 160, 175); claro = QColor(215, 225, 232); break;
    case Especie::Zorro: c = QColor(240, 120, 40); claro = QColor(255, 250, 245); break;
    case Especie::Gallina: c = QColor(255, 255, 250); claro = QColor(255, 255, 255); break;
    case Especie::Loro: c = QColor(60, 190, 90); claro = QColor(250, 220, 60); break;
    case Especie::Robot: c = QColor(175, 190, 205); claro = QColor(120, 230, 255); break;
    case Especie::Alien: c = QColor(150, 230, 110); claro = QColor(200, 250, 170); break;
    default: c = QColor(250, 250, 255); claro = Qt::white; break;
    }
    return {c, claro};
}

void Fantasma(QPainter& p, const QColor& c) {
    QPainterPath f;
    f.moveTo(22, 100);
    f.lineTo(22, 50);
    f.cubicTo(22, 14, 78, 14, 78, 50);
    f.lineTo(78, 100);
    Forma(p, f, c);
    Mancha(p, {50, 48}, 2, 2, Qt::transparent);
    Elipse(p, {40, 48}, 5, 7, kTinta);
    Elipse(p, {60, 48}, 5, 7, kTinta);
    Mancha(p, {41.5, 45}, 1.6, 1.6, Qt::white);
    Mancha(p, {61.5, 45}, 1.6, 1.6, Qt::white);
    Elipse(p, {50, 64}, 5, 6, QColor(90, 60, 90), 1.4);
    Mancha(p, {34, 58}, 4, 2.5, QColor(255, 150, 170, 110));
    Mancha(p, {66, 58}, 4, 2.5, QColor(255, 150, 170, 110));
}

void CuerpoDeAnimal(QPainter& p, const Rasgos& r, const QColor& c, const QColor& claro) {
    const Especie e = r.especie;
    if (e == Especie::Pulpo) {
        for (int i = 0; i < 6; ++i) {
            const qreal x = 24 + i * 10.4;
            QPainterPath t;
            t.moveTo(x - 5, 68);
            t.cubicTo(x - 7, 86, x + 6, 90, x + (i % 2 ? 8 : -8), 98);
            t.lineTo(x + (i % 2 ? 4 : -3), 100);
            t.cubicTo(x + 8, 88, x + 6, 80, x + 5, 68);
            Forma(p, t, c);
        }
    } else {
        if (e == Especie::Dragon)
            for (int s : {-1, 1}) {
                // Bat wings behind the shoulders.
                const auto x = [s](qreal d) { return 50 + s * d; };
                QPainterPath ala;
                ala.moveTo(x(22), 86);
                ala.lineTo(x(40), 58);
                ala.lineTo(x(48), 66);
                ala.quadTo(x(42), 70, x(46), 76);
                ala.quadTo(x(38), 78, x(40), 86);
                ala.quadTo(x(32), 84, x(30), 92);
                ala.closeSubpath();
                Forma(p, ala, QColor(60, 140, 80), 1.4);
            }
        Cuerpo(p, r, e == Especie::Robot ? QColor(140, 155, 175) : c.darker(112));
        if (e != Especie::Robot) Mancha(p, {50, 100}, 16, 16, claro);
    }
}

// Ears go behind the head.
void Orejas(QPainter& p, Especie e, const QColor& c) {
    const QColor orejaIn(250, 170, 180);
    auto punta = [&](QPointF base, qreal dx) {
        Forma(p, Poligono({base + QPointF(-9, 6), base + QPointF(dx, -16), base + QPointF(9, 2)}), c);
        Forma(p, Poligono({base + QPointF(-4, 4), base + QPointF(dx * 0.8, -9), base + QPointF(4, 2)}), orejaIn, 0.8);
    };
    switch (e) {
    case Especie::Gato: case Especie::Zorro: case Especie::Lobo:
        punta({34, 32}, -3);
        punta({66, 32}, 3);
        break;
    case Especie::Oso: case Especie::Mapache:
        Elipse(p, {31, 31}, 8, 8, c);
        Elipse(p, {69, 31}, 8, 8, c);
        Mancha(p, {31, 31}, 4, 4, c.darker(130));
        Mancha(p, {69, 31}, 4, 4, c.darker(130));
        break;
    case Especie::Raton:
        Elipse(p, {27, 30}, 13, 13, c);
        Elipse(p, {73, 30}, 13, 13, c);
        Mancha(p, {27, 30}, 8, 8, orejaIn);
        Mancha(p, {73, 30}, 8, 8, orejaIn);
        break;
    case Especie::Vaca:
        Forma(p, Poligono({{34, 30}, {30, 16}, {38, 26}}), QColor(240, 220, 170), 1.2);
        Forma(p, Poligono({{66, 30}, {70, 16}, {62, 26}}), QColor(240, 220, 170), 1.2);
        Elipse(p, {22, 42}, 9, 5, c);
        Elipse(p, {78, 42}, 9, 5, c);
        break;
    case Especie::Cerdo:
        Forma(p, Poligono({{30, 38}, {28, 22}, {42, 30}}), c);
        Forma(p, Poligono({{70, 38}, {72, 22}, {58, 30}}), c);
        break;
    case Especie::Buho:
        Forma(p, Poligono({{30, 36}, {28, 20}, {40, 30}}), c);
        Forma(p, Poligono({{70, 36}, {72, 20}, {60, 30}}), c);
        break;
    case Especie::Dragon:
        Forma(p, Poligono({{36, 32}, {30, 12}, {44, 28}}), QColor(250, 230, 150));
        Forma(p, Poligono({{64, 32}, {70, 12}, {56, 28}}), QColor(250, 230, 150));
        // A crest of spines: a dragon, not a goat.
        for (QPointF q : {QPointF(44, 30), QPointF(50, 28), QPointF(56, 30)})
            Forma(p, Poligono({q + QPointF(-4, 2), q + QPointF(0, -12), q + QPointF(4, 2)}), QColor(250, 140, 50), 1.3);
        break;
    case Especie::Alien:
        // Green stalks with green tips: the clues call them green antennae.
        Linea(p, {42, 32}, {34, 14}, 3.6);
        Linea(p, {58, 32}, {66, 14}, 3.6);
        Linea(p, {42, 32}, {34, 14}, 1.8, QColor(90, 190, 70));
        Linea(p, {58, 32}, {66, 14}, 1.8, QColor(90, 190, 70));
        Elipse(p, {34, 13}, 4, 4, QColor(120, 220, 80), 1.2);
        Elipse(p, {66, 13}, 4, 4, QColor(120, 220, 80), 1.2);
        break;
    case Especie::Robot:
        Linea(p, {50, 28}, {50, 14}, 2.0);
        Elipse(p, {50, 12}, 4, 4, QColor(250, 80, 80), 1.2);
        break;
    case Especie::Gallina:
        for (QPointF q : {QPointF(43, 28), QPointF(50, 24), QPointF(57, 28)}) Elipse(p, q, 5, 6, QColor(230, 40, 40), 1.2);
        break;
    default:
        break;
    }
}

void Cabeza(QPainter& p, Especie e, const QColor& c) {
    QPainterPath cabeza;
    switch (e) {
    case Especie::Robot: cabeza.addRoundedRect(QRectF(27, 28, 46, 44), 8, 8); break;
    case Especie::Alien: cabeza.addEllipse(QPointF(50, 50), 22, 24); break;
    case Especie::Pulpo: cabeza.addEllipse(QPointF(50, 46), 27, 28); break;
    case Especie::Foca: cabeza.addEllipse(QPointF(50, 54), 26, 22); break;
    case Especie::Lechuza: {
        cabeza.moveTo(50, 36);
        cabeza.cubicTo(62, 22, 80, 34, 74, 54);
        cabeza.cubicTo(68, 72, 54, 76, 50, 78);
        cabeza.cubicTo(46, 76, 32, 72, 26, 54);
        cabeza.cubicTo(20, 34, 38, 22, 50, 36);
        break;
    }
    default: cabeza.addEllipse(QPointF(50, 52), 25, 23); break;
    }
    Forma(p, cabeza, c);
}

void Marcas(QPainter& p, Especie e, const QColor& claro) {
    switch (e) {
    case Especie::Mapache: {
        QPainterPath m;
        m.moveTo(26, 50);
        m.quadTo(50, 38, 74, 50);
        m.quadTo(70, 60, 58, 56);
        m.quadTo(50, 54, 42, 56);
        m.quadTo(30, 60, 26, 50);
        Forma(p, m, QColor(60, 60, 70), 1.0);
        break;
    }
    case Especie::Vaca:
        Mancha(p, {36, 38}, 7, 5, QColor(40, 40, 40));
        Mancha(p, {66, 44}, 5, 7, QColor(40, 40, 40));
        break;
    case Especie::Zorro: {
        QPainterPath m;
        m.moveTo(26, 52);
        m.quadTo(38, 56, 50, 64);
        m.quadTo(62, 56, 74, 52);
        m.quadTo(72, 70, 50, 75);
        m.quadTo(28, 70, 26, 52);
        p.setPen(Qt::NoPen);
        p.setBrush(claro);
        p.drawPath(m);
        break;
    }
    case Especie::Buho:
    case Especie::Lechuza:
        Mancha(p, {40, 50}, 10, 10, claro);
        Mancha(p, {60, 50}, 10, 10, claro);
        break;
    case Especie::Loro:
        Mancha(p, {35, 60}, 5, 4, QColor(240, 80, 50));
        Mancha(p, {65, 60}, 5, 4, QColor(240, 80, 50));
        break;
    default:
        break;
    }
}

void CaraDeRobot(QPainter& p, const QColor& claro) {
    QPainterPath ojos;
    ojos.addRoundedRect(QRectF(34, 40, 12, 9), 2, 2);
    ojos.addRoundedRect(QRectF(54, 40, 12, 9), 2, 2);
    Forma(p, ojos, claro, 1.4);
    Mancha(p, {40, 44.5}, 2.5, 2.5, QColor(30, 60, 90));
    Mancha(p, {60, 44.5}, 2.5, 2.5, QColor(30, 60, 90));
    QPainterPath boca;
    boca.addRoundedRect(QRectF(38, 56, 24, 8), 2, 2);
    Forma(p, boca, QColor(70, 80, 95), 1.2);
    p.setPen(QPen(QColor(200, 210, 220), 1.0));
    for (int x = 42; x < 60; x += 4) p.drawLine(QPointF(x, 57), QPointF(x, 63));
    Mancha(p, {31, 32}, 1.6, 1.6, QColor(100, 110, 125));
    Mancha(p, {69, 32}, 1.6, 1.6, QColor(100, 110, 125));
    Mancha(p, {31, 68}, 1.6, 1.6, QColor(100, 110, 125));
    Mancha(p, {69, 68}, 1.6, 1.6, QColor(100, 110, 125));
    Mancha(p, {33, 58}, 3.5, 2.2, QColor(255, 140, 160, 120));
    Mancha(p, {67, 58}, 3.5, 2.2, QColor(255, 140, 160, 120));
}

void CaraDeAlien(QPainter& p) {
    QPainterPath o;
    o.addEllipse(QPointF(40, 48), 7, 9);
    o.addEllipse(QPointF(60, 48), 7, 9);
    Forma(p, o, QColor(30, 30, 50), 1.2);
    Mancha(p, {42, 45}, 2.2, 2.8, Qt::white);
    Mancha(p, {62, 45}, 2.2, 2.8, Qt::white);
    Arco(p, QRectF(43, 58, 14, 8), 200, 140, 2.0);
    Mancha(p, {34, 60}, 3.5, 2.2, QColor(255, 140, 160, 120));
    Mancha(p, {66, 60}, 3.5, 2.2, QColor(255, 140, 160, 120));
}

// Muzzle, nose, beak.
void Hocico(QPainter& p, Especie e, const QColor& claro) {
    switch (e) {
    case Especie::Gato: case Especie::Raton: case Especie::Mapache: case Especie::Oso:
    case Especie::Lobo: case Especie::Foca: case Especie::Zorro: {
        const qreal ancho = e == Especie::Lobo ? 12 : 10;
        Mancha(p, {50, 63}, ancho, 8, claro);
        Elipse(p, {50, 58.5}, e == Especie::Raton || e == Especie::Gato ? 2.6 : 4, 2.8,
               e == Especie::Raton || e == Especie::Gato ? QColor(240, 120, 140) : QColor(40, 35, 40), 1.0);
        Linea(p, {50, 61}, {50, 64}, 1.2);
        Arco(p, QRectF(43, 61, 7, 6), 200, 140, 1.4);
        Arco(p, QRectF(50, 61, 7, 6), 200, 140, 1.4);
        if (e == Especie::Gato || e == Especie::Raton || e == Especie::Foca || e == Especie::Mapache) {
            p.setPen(QPen(kTinta, 0.9));
            for (int s : {-1, 1}) {
                p.drawLine(QPointF(50 + s * 9, 61), QPointF(50 + s * 22, 58));
                p.drawLine(QPointF(50 + s * 9, 63), QPointF(50 + s * 22, 64));
            }
        }
        break;
    }
    case Especie::Vaca:
        Elipse(p, {50, 65}, 15, 9, claro);
        Mancha(p, {44, 65}, 2, 2.5, QColor(150, 70, 90));
        Mancha(p, {56, 65}, 2, 2.5, QColor(150, 70, 90));
        Arco(p, QRectF(44, 66, 12, 5), 200, 140, 1.4);
        break;
    case Especie::Cerdo:
        Elipse(p, {50, 62}, 9, 6.5, claro);
        Mancha(p, {46.5, 62}, 1.8, 2.5, QColor(170, 70, 90));
        Mancha(p, {53.5, 62}, 1.8, 2.5, QColor(170, 70, 90));
        Arco(p, QRectF(44, 67, 12, 5), 200, 140, 1.6);
        break;
    case Especie::Buho: case Especie::Lechuza:
        Forma(p, Poligono({{46, 57}, {54, 57}, {50, 65}}), QColor(245, 170, 40), 1.2);
        break;
    case Especie::Gallina:
        Forma(p, Poligono({{44, 56}, {56, 56}, {50, 64}}), QColor(250, 190, 40), 1.2);
        Elipse(p, {50, 68}, 3, 4.5, QColor(230, 40, 40), 1.0);
        break;
    case Especie::Loro: {
        QPainterPath b;
        b.moveTo(43, 56);
        b.cubicTo(46, 50, 60, 52, 58, 62);
        b.quadTo(56, 70, 50, 71);
        b.quadTo(54, 64, 43, 60);
        b.closeSubpath();
        Forma(p, b, QColor(250, 200, 60), 1.2);
        break;
    }
    case Especie::Dragon:
        Elipse(p, {50, 64}, 13, 8, claro);
        Mancha(p, {45, 62}, 1.6, 1.6, kTinta);
        Mancha(p, {55, 62}, 1.6, 1.6, kTinta);
        Arco(p, QRectF(42, 62, 16, 8), 200, 140, 1.8);
        Forma(p, Poligono({{46, 69}, {48, 73}, {50, 69}}), Qt::white, 0.8);
        for (QPointF q : {QPointF(36, 38), QPointF(41, 34), QPointF(64, 38), QPointF(59, 34)})
            Mancha(p, q, 1.8, 1.8, QColor(60, 140, 70));
        break;
    case Especie::Pulpo:
        Arco(p, QRectF(42, 54, 16, 9), 200, 140, 2.0);
        Mancha(p, {34, 56}, 4, 2.5, QColor(255, 140, 170, 130));
        Mancha(p, {66, 56}, 4, 2.5, QColor(255, 140, 170, 130));
        for (QPointF q : {QPointF(36, 30), QPointF(60, 26), QPointF(68, 38)}) Mancha(p, q, 2.5, 2.5, claro);
        break;
    default:
        break;
    }
}

}  // namespace

void Animal(QPainter& p, const Rasgos& r) {
    const Especie e = r.especie;
    const auto [c, claro] = Colores(e);
    if (e == Especie::Fantasma) {
        Fantasma(p, c);
        return;
    }
    CuerpoDeAnimal(p, r, c, claro);
    Orejas(p, e, c);
    Cabeza(p, e, c);
    Marcas(p, e, claro);
    if (e == Especie::Robot) {
        CaraDeRobot(p, claro);
        return;
    }
    if (e == Especie::Alien) {
        CaraDeAlien(p);
        return;
    }
    const qreal yOjos = e == Especie::Pulpo ? 44 : 48;
    OjosYCejas(p, r, yOjos, 10);
    Lentes(p, r, yOjos, 10);
    Hocico(p, e, claro);
    if (r.extras & kFlor) Flor(p);
    if (r.sombrero == Sombrero::PanueloPirata) {
        QPainterPath h;
        h.moveTo(28, 42);
        h.cubicTo(26, 18, 74, 18, 72, 42);
        h.quadTo(50, 34, 28, 42);
        Forma(p, h, QColor(210, 40, 40));
        for (int i = 0; i < 4; ++i) Mancha(p, {37.0 + i * 8.5, 32.0 + (i % 2) * 4}, 1.6, 1.6, Qt::white);
    } else {
        PonerSombrero(p, r);
    }
    if (r.extras & kLazo) Lazo(p, {50, 29}, 11, QColor(250, 120, 185));
    if (r.extras2 & kPelota) Pelota(p);
    if (r.extras2 & kLlama) Llama(p);
}

}  // namespace mirlavoz::dibujar
