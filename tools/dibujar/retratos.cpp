// SPDX-License-Identifier: GPL-3.0-or-later
// Cartoon portraits drawn with QPainter in a 100 x 100 design space.
// Everything random comes from a small generator seeded by the character's
// number and name, so a run always gives the same pictures.
#include "retratos.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "partes.h"
#include "trazos.h"

namespace mirlavoz::dibujar {
namespace {

void Fondo(QPainter& p, int pelicula) {
    const int tono = (pelicula * 137 + 20) % 360;
    const QColor base = QColor::fromHsv(tono, 95 + (pelicula % 3) * 25, 235);
    const QColor claro = QColor::fromHsv(tono, 40, 252);
    QRadialGradient g(QPointF(50, 40), 70);
    g.setColorAt(0, claro);
    g.setColorAt(1, base);
    p.fillRect(QRectF(0, 0, 100, 100), g);
    // A pattern per film on top of the hue, so 24 films stay apart.
    QColor dibujo = QColor::fromHsv(tono, 60, 255, 120);
    p.setPen(Qt::NoPen);
    p.setBrush(dibujo);
    switch (pelicula % 4) {
    case 1:
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) p.drawEllipse(QPointF(8 + x * 17 + (y % 2) * 8, 8 + y * 17), 3, 3);
        break;
    case 2:
        for (int i = -100; i < 100; i += 16) p.drawPolygon(QPolygonF({QPointF(i, 0), QPointF(i + 7, 0), QPointF(i + 107, 100), QPointF(i + 100, 100)}));
        break;
    case 3:
        for (int i = 0; i < 12; i += 2) {
            const qreal a0 = i * M_PI / 6, a1 = (i + 1) * M_PI / 6;
            p.drawPolygon(QPolygonF({QPointF(50, 45), QPointF(50 + 90 * std::cos(a0), 45 + 90 * std::sin(a0)),
                                     QPointF(50 + 90 * std::cos(a1), 45 + 90 * std::sin(a1))}));
        }
        break;
    default:
        for (int r = 60; r > 0; r -= 14) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(dibujo, 4));
            p.drawEllipse(QPointF(50, 45), r, r);
        }
        break;
    }
}

void Humano(QPainter& p, const Rasgos& r) {
    Alas(p, r);
    // The shadow's hood is purple; the squire's is plain brown cloth.
    const bool capucha = r.sombrero == Sombrero::Capucha || r.sombrero == Sombrero::Caperuza;
    const QColor tela = r.sombrero == Sombrero::Caperuza ? QColor(150, 105, 60) : QColor(150, 110, 200);
    const QColor doblez = r.sombrero == Sombrero::Caperuza ? QColor(105, 70, 40) : QColor(110, 80, 160);
    if (capucha) {
        QPainterPath h;
        h.addEllipse(QPointF(50, 52), 32, 36);
        Forma(p, h, tela);
    }
    const bool sombreroTapa = r.sombrero == Sombrero::Panuelo || r.sombrero == Sombrero::PanueloPirata ||
                              r.sombrero == Sombrero::Yelmo || capucha ||
                              r.sombrero == Sombrero::Lana || r.sombrero == Sombrero::Cloche ||
                              r.sombrero == Sombrero::Bufon || r.sombrero == Sombrero::CascoPiloto;
    if (!sombreroTapa || r.pelo == Pelo::Largo) PeloDetras(p, r);
    Cuerpo(p, r, (r.extras & kArmadura) ? r.sombreroColor : r.ropa);
    // Neck.
    p.setPen(Qt::NoPen);
    p.setBrush(r.piel.darker(108));
    p.drawRect(QRectF(44, 70, 12, 10));
    AdornosDelCuello(p, r);
    Cara(p, r);
    OjosYCejas(p, r);
    NarizYBoca(p, r);
    BarbaYBigote(p, r);
    Lentes(p, r);
    if (capucha) {
        Arco(p, QRectF(24, 20, 52, 64), 0, 180, 3.0, doblez);
    } else if (!sombreroTapa) {
        PeloDelante(p, r, r.sombrero != Sombrero::Ninguno);
    }
    AdornosDeCabeza(p, r);
    PonerSombrero(p, r);
    Atributos(p, r);
    Utiles(p, r);
    Visor(p, r);
}

}  // namespace

QImage Retrato(const QString& nombre, int numero, int pelicula, int lado) {
    const Rasgos r = Decidir(nombre, numero);
    QImage img(lado, lado, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(lado / 100.0, lado / 100.0);
    Fondo(p, pelicula);
    if (r.especie == Especie::Humano)
        Humano(p, r);
    else
        Animal(p, r);
    p.end();
    return img;
}

QImage Decorativa(int lado) {
    QImage img(lado, lado, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(lado / 100.0, lado / 100.0);
    QLinearGradient g(0, 0, 0, 100);
    g.setColorAt(0, QColor(255, 236, 190));
    g.setColorAt(1, QColor(250, 196, 120));
    p.fillRect(QRectF(0, 0, 100, 100), g);
    // Film reel behind, microphone in front.
    Elipse(p, {40, 44}, 32, 32, QColor(70, 70, 86), 2.5);
    for (int i = 0; i < 6; ++i) {
        const qreal a = i * M_PI / 3;
        Mancha(p, {40 + 19 * std::cos(a), 44 + 19 * std::sin(a)}, 7, 7, QColor(250, 220, 160));
    }
    Elipse(p, {40, 44}, 5, 5, QColor(200, 200, 210), 1.5);
    QPainterPath cinta;
    cinta.moveTo(40, 76);
    cinta.quadTo(60, 96, 98, 84);
    p.setPen(QPen(QColor(70, 70, 86), 7));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cinta);
    Linea(p, {72, 56}, {72, 86}, 4, QColor(60, 60, 70));
    Arco(p, QRectF(56, 34, 32, 34), 200, 140, 4, QColor(60, 60, 70));
    Linea(p, {60, 90}, {84, 90}, 5, QColor(60, 60, 70));
    QPainterPath mic;
    mic.addRoundedRect(QRectF(62, 14, 20, 38), 10, 10);
    Forma(p, mic, QColor(220, 60, 60), 2.5);
    p.setPen(QPen(QColor(150, 30, 40), 1.5));
    for (int y = 22; y < 46; y += 6) p.drawLine(QPointF(64, y), QPointF(80, y));
    p.end();
    return img;
}

QImage Icono(int lado) {
    QImage img(lado, lado, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal u = lado / 16.0;  // one pixel of the 16-pixel design
    // Rounded square in a warm orange; the mic is a bold dark capsule on a stand.
    QPainterPath fondo;
    fondo.addRoundedRect(QRectF(0.5 * u, 0.5 * u, 15 * u, 15 * u), 3.5 * u, 3.5 * u);
    p.setPen(QPen(QColor(120, 40, 20), std::max(1.0, 0.6 * u)));
    QLinearGradient g(0, 0, 0, lado);
    g.setColorAt(0, QColor(255, 170, 60));
    g.setColorAt(1, QColor(230, 90, 30));
    p.setBrush(g);
    p.drawPath(fondo);
    const QColor negro(30, 24, 34);
    QPainterPath capsula;
    capsula.addRoundedRect(QRectF(5 * u, 2 * u, 6 * u, 8 * u), 3 * u, 3 * u);
    p.setPen(Qt::NoPen);
    p.setBrush(negro);
    p.drawPath(capsula);
    // The blackbird's eye and beak give the mic its name.
    p.setBrush(QColor(255, 200, 40));
    p.drawPolygon(QPolygonF({QPointF(10.5 * u, 4.5 * u), QPointF(14 * u, 5.6 * u), QPointF(10.5 * u, 6.8 * u)}));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8.6 * u, 4.6 * u), 1.1 * u, 1.1 * u);
    p.setPen(QPen(negro, 1.4 * u, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(3.5 * u, 4 * u, 9 * u, 8.5 * u), 180 * 16, 180 * 16);
    p.drawLine(QPointF(8 * u, 12.3 * u), QPointF(8 * u, 14 * u));
    p.drawLine(QPointF(5.5 * u, 14 * u), QPointF(10.5 * u, 14 * u));
    p.end();
    return img;
}

QByteArray IconoSvg() {
    // The same drawing as Icono(), on its 16-unit grid.
    return QByteArrayLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 16 16\">\n"
        "  <defs>\n"
        "    <linearGradient id=\"fondo\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"16\" gradientUnits=\"userSpaceOnUse\">\n"
        "      <stop offset=\"0\" stop-color=\"#ffaa3c\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#e65a1e\"/>\n"
        "    </linearGradient>\n"
        "  </defs>\n"
        "  <rect x=\"0.5\" y=\"0.5\" width=\"15\" height=\"15\" rx=\"3.5\" fill=\"url(#fondo)\"\n"
        "        stroke=\"#782814\" stroke-width=\"0.6\"/>\n"
        "  <rect x=\"5\" y=\"2\" width=\"6\" height=\"8\" rx=\"3\" fill=\"#1e1822\"/>\n"
        "  <polygon points=\"10.5,4.5 14,5.6 10.5,6.8\" fill=\"#ffc828\"/>\n"
        "  <circle cx=\"8.6\" cy=\"4.6\" r=\"1.1\" fill=\"#ffffff\"/>\n"
        "  <path d=\"M 3.5 8.25 A 4.5 4.25 0 0 0 12.5 8.25 M 8 12.3 V 14 M 5.5 14 H 10.5\"\n"
        "        fill=\"none\" stroke=\"#1e1822\" stroke-width=\"1.4\"/>\n"
        "</svg>\n");
}

}  // namespace mirlavoz::dibujar
