// SPDX-License-Identifier: GPL-3.0-or-later
// What a character wears or carries beyond its face, hair and hat: wings,
// collars, things in the hair and things in the hand.
#include "partes.h"

#include "trazos.h"

namespace mirlavoz::dibujar {

void Alas(QPainter& p, const Rasgos& r) {
    if (r.extras & kAlas)
        for (int s : {-1, 1}) {
            QPainterPath ala;
            ala.addEllipse(QPointF(50 + s * 34, 62), 12, 20);
            ala.addEllipse(QPointF(50 + s * 30, 86), 9, 12);
            Forma(p, ala, QColor(200, 240, 255, 200), 1.3);
        }
}

void AdornosDelCuello(QPainter& p, const Rasgos& r) {
    if (r.extras & kCuelloBufon)
        for (int i = 0; i < 6; ++i) {
            const qreal x = 30 + i * 8;
            Forma(p, Poligono({{x - 6, 77}, {x + 6, 77}, {x, 92}}),
                  i % 2 ? QColor(250, 200, 50) : QColor(225, 50, 60), 1.2);
            Elipse(p, {x, 92}, 1.8, 1.8, QColor(245, 196, 48), 0.8);
        }
    if (r.extras & kGorguera) {
        // A tin collar under the chin: the lady wears the metal too.
        QPainterPath g;
        g.moveTo(33, 74);
        g.quadTo(50, 82, 67, 74);
        g.lineTo(70, 86);
        g.quadTo(50, 96, 30, 86);
        g.closeSubpath();
        Forma(p, g, r.sombreroColor, 1.4);
        Arco(p, QRectF(31, 70, 38, 20), 200, 140, 1.0, r.sombreroColor.darker(140));
        Arco(p, QRectF(36, 76, 28, 8), 200, 100, 1.6, Qt::white);
        for (qreal x : {36.0, 50.0, 64.0}) Mancha(p, {x, x == 50 ? 89.5 : 86.0}, 1.2, 1.2, r.sombreroColor.darker(170));
    }
    if ((r.extras & kRayo) && r.sombrero != Sombrero::Bicornio) Rayo(p, {64, 91}, 9, QColor(255, 215, 40));
    if (r.extras2 & kToga) {
        // White bands on a black robe: the judge's gown.
        Forma(p, Poligono({{45, 79}, {50, 84}, {48, 96}, {43, 94}}), Qt::white, 1.1);
        Forma(p, Poligono({{55, 79}, {50, 84}, {52, 96}, {57, 94}}), Qt::white, 1.1);
    }
    if (r.extras & kChal) {
        // A knitted shawl over the shoulders, pinned at the front.
        const QColor lana(175, 60, 80);
        for (int s : {-1, 1}) {
            const auto x = [s](qreal d) { return 50 + s * d; };
            Forma(p, Poligono({{x(40), 100}, {x(34), 86}, {x(16), 78}, {x(4), 84}, {x(-2), 100}}), lana, 1.4);
            for (qreal d : {12.0, 20.0, 28.0}) Linea(p, {x(d + 2), 82}, {x(d - 4), 99}, 0.9, lana.darker(130));
        }
        Elipse(p, {50, 92}, 3.2, 3.2, QColor(245, 196, 48), 1.1);
    }
}

void Flor(QPainter& p) {
    Elipse(p, {34, 32}, 5.5, 5.5, QColor(250, 120, 170), 1.2);
    Elipse(p, {34, 32}, 2.2, 2.2, QColor(250, 220, 70), 1.0);
}

void AdornosDeCabeza(QPainter& p, const Rasgos& r) {
    if (r.extras & kLuna) {
        Luna(p, {67, 30}, 8, QColor(250, 220, 80));
        Estrella(p, {78, 20}, 3.4, QColor(250, 220, 80));
        Estrella(p, {58, 17}, 2.6, QColor(250, 220, 80));
    }
    if (r.extras2 & kLluvia)
        for (QPointF q : {QPointF(19, 62), QPointF(82, 60), QPointF(23, 76), QPointF(78, 74)})
            Gota(p, q, 2.6, QColor(110, 180, 245));
    if (r.extras & kLazo) Lazo(p, {68, 31}, 7, QColor(110, 180, 245));  // a girl's bow, sky blue
    if (r.extras & kFlor) Flor(p);
    if ((r.extras & kEstrella) && r.sombrero == Sombrero::Ninguno) Estrella(p, {66, 31}, 6, QColor(250, 150, 110));
    if (r.extras & kEspejo) {
        Linea(p, {28, 36}, {72, 36}, 2.0, QColor(60, 60, 70));
        Elipse(p, {50, 33}, 7, 6, QColor(210, 220, 235), 1.4);
        Mancha(p, {50, 33}, 2.5, 2.2, QColor(60, 60, 70));
    }
}

void Atributos(QPainter& p, const Rasgos& r) {
    if (r.extras & kEscudo) {
        // A squire carries the shield; the screw is his name.
        QPainterPath e;
        e.moveTo(12, 76);
        e.lineTo(34, 76);
        e.lineTo(34, 86);
        e.quadTo(33, 96, 23, 100);
        e.quadTo(13, 96, 12, 86);
        e.closeSubpath();
        Forma(p, e, QColor(60, 110, 200));
        Elipse(p, {23, 85}, 5, 5, QColor(220, 220, 230), 1.2);
        Linea(p, {20, 82}, {26, 88}, 1.4);
    }
    if (r.extras2 & kCola) {
        // Her tail curls up beside her: the fin gives the mermaid away.
        QPainterPath cola;
        cola.moveTo(68, 100);
        cola.quadTo(76, 92, 81, 84);
        cola.cubicTo(74, 82, 70, 76, 71, 69);
        cola.quadTo(79, 72, 83, 79);
        cola.quadTo(88, 72, 96, 72);
        cola.cubicTo(95, 80, 91, 85, 85, 87);
        cola.quadTo(82, 94, 81, 100);
        cola.closeSubpath();
        Forma(p, cola, QColor(70, 185, 170));
        for (qreal d : {0.0, 5.0}) Arco(p, QRectF(73 + d * 0.6, 90 - d, 8, 6), 180, 180, 1.0, QColor(30, 120, 115));
    }
    if (r.extras & kVarita) {
        Palo(p, {74, 100}, {85, 74}, 2.2, QColor(120, 80, 50));
        Estrella(p, {86.5, 70}, 7, QColor(255, 220, 60));
    }
    if (r.extras & kTridente) {
        const QColor oro(245, 196, 48);
        Palo(p, {86, 100}, {86, 52}, 2.6, oro);
        Palo(p, {78, 54}, {94, 54}, 2.6, oro);
        for (qreal x : {78.0, 86.0, 94.0}) {
            Palo(p, {x, 54}, {x, x == 86 ? 40.0 : 44.0}, 2.6, oro);
            Forma(p, Poligono({{x - 3, x == 86 ? 41.0 : 45.0}, {x, x == 86 ? 35.0 : 39.0}, {x + 3, x == 86 ? 41.0 : 45.0}}), oro, 1.1);
        }
    }
}

void Utiles(QPainter& p, const Rasgos& r) {
    if (r.extras & kLlave) {
        // A spanner in hand: "llave inglesa en mano".
        const QColor acero(180, 188, 200);
        Palo(p, {74, 100}, {84, 76}, 3.6, acero);
        QPainterPath cabeza, boca;
        cabeza.addEllipse(QPointF(86, 71), 7, 7);
        boca.addRect(QRectF(83.5, 60, 5, 10));
        Forma(p, cabeza.subtracted(boca), acero, 1.4);
    }
    if (r.extras2 & kBola) {
        // The fortune-teller's crystal ball on its little stand.
        Forma(p, Poligono({{68, 100}, {71, 93}, {85, 93}, {88, 100}}), QColor(150, 100, 50), 1.3);
        Elipse(p, {78, 84}, 11, 11, QColor(170, 150, 240, 230), 1.5);
        Arco(p, QRectF(70, 76, 10, 10), 100, 80, 2.0, Qt::white);
        Mancha(p, {82, 88}, 2, 2, QColor(255, 255, 255, 160));
    }
    if (r.extras & kLupa) {
        Linea(p, {86, 67}, {95, 82}, 4.2, QColor(110, 70, 40));
        Elipse(p, {81, 59}, 9.5, 9.5, QColor(215, 240, 255, 150), 2.6);
        Arco(p, QRectF(75, 53, 12, 12), 100, 70, 1.6, Qt::white);
    }
    if (r.extras & kHierbas) {
        // A sprig of herbs with lilac flowers, held at the chest.
        QPainterPath tallo;
        tallo.moveTo(64, 100);
        tallo.quadTo(70, 86, 80, 70);
        p.setPen(QPen(QColor(60, 110, 50), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tallo);
        for (int i = 0; i < 5; ++i) {
            const QPointF q = tallo.pointAtPercent(0.2 + i * 0.17);
            for (int s : {-1, 1}) {
                p.save();
                p.translate(q);
                p.rotate(s * 50 - 30);
                Elipse(p, {0, -5}, 2.2, 4.6, QColor(110, 180, 80), 1.0);
                p.restore();
            }
        }
        for (QPointF q : {QPointF(80, 69), QPointF(83, 72), QPointF(78, 66)}) Elipse(p, q, 2.2, 2.2, QColor(190, 150, 230), 0.9);
    }
}

void Pelota(QPainter& p) {
    // The seal's ball, balanced on her head.
    Elipse(p, {52, 19}, 11, 11, QColor(250, 250, 250), 1.4);
    QPainterPath gajo;
    gajo.moveTo(52, 8);
    gajo.quadTo(44, 19, 52, 30);
    gajo.quadTo(41, 28, 41, 19);
    gajo.quadTo(41, 10, 52, 8);
    Forma(p, gajo, QColor(235, 60, 60), 1.1);
    QPainterPath otro;
    otro.moveTo(52, 8);
    otro.quadTo(60, 19, 52, 30);
    otro.quadTo(63, 28, 63, 19);
    otro.quadTo(63, 10, 52, 8);
    Forma(p, otro, QColor(60, 120, 230), 1.1);
}

void Llama(QPainter& p) {
    // A puff of fire from the corner of the mouth.
    QPainterPath fuego;
    fuego.moveTo(62, 66);
    fuego.cubicTo(70, 58, 80, 62, 84, 54);
    fuego.quadTo(86, 62, 92, 62);
    fuego.quadTo(88, 68, 94, 72);
    fuego.cubicTo(84, 76, 72, 72, 62, 66);
    Forma(p, fuego, QColor(250, 120, 40), 1.3);
    QPainterPath dentro;
    dentro.moveTo(65, 66);
    dentro.cubicTo(72, 62, 79, 64, 83, 60);
    dentro.quadTo(84, 66, 88, 67);
    dentro.cubicTo(80, 71, 72, 69, 65, 66);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 70));
    p.drawPath(dentro);
}

}  // namespace mirlavoz::dibujar
