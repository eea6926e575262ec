// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The parts a portrait is put together from, each file by what it draws.
// All share the 100 x 100 design space and are drawn in the order given.
#include <QPainter>

#include "rasgos.h"

namespace mirlavoz::dibujar {

// caras.cpp
void Cuerpo(QPainter& p, const Rasgos& r, const QColor& color);
void Cara(QPainter& p, const Rasgos& r);
void OjosYCejas(QPainter& p, const Rasgos& r, qreal y = 51, qreal sep = 9.5);
void NarizYBoca(QPainter& p, const Rasgos& r);
void BarbaYBigote(QPainter& p, const Rasgos& r);
void Lentes(QPainter& p, const Rasgos& r, qreal y = 51, qreal sep = 9.5);

// pelo.cpp
void PeloDetras(QPainter& p, const Rasgos& r);
void PeloDelante(QPainter& p, const Rasgos& r, bool conSombrero);

// sombreros.cpp
void PonerSombrero(QPainter& p, const Rasgos& r);
// The space helmet's glass, over everything else.
void Visor(QPainter& p, const Rasgos& r);

// tocados.cpp: the families of hats PonerSombrero hands on to.
void Cascos(QPainter& p, const Rasgos& r);
void DeOficio(QPainter& p, const Rasgos& r);
void Disfraces(QPainter& p, const Rasgos& r);
void Telas(QPainter& p, const Rasgos& r);

// accesorios.cpp
void Alas(QPainter& p, const Rasgos& r);
void AdornosDelCuello(QPainter& p, const Rasgos& r);
void AdornosDeCabeza(QPainter& p, const Rasgos& r);
// Shield, tail, wand and trident; then the things held in the hand.
void Atributos(QPainter& p, const Rasgos& r);
void Utiles(QPainter& p, const Rasgos& r);
void Flor(QPainter& p);
void Pelota(QPainter& p);
void Llama(QPainter& p);

// animales.cpp
void Animal(QPainter& p, const Rasgos& r);

}  // namespace mirlavoz::dibujar
