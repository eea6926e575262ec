// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a portrait shows of its character: species, hat, glasses, hair and
// colours, decided once from the name and number before anything is drawn.
#include <QColor>
#include <QString>

namespace mirlavoz::dibujar {

enum class Especie {
    Humano, Gato, Mapache, Vaca, Buho, Raton, Dragon, Pulpo, Lechuza, Cerdo,
    Oso, Lobo, Foca, Zorro, Gallina, Loro, Robot, Alien, Fantasma
};
enum class Sombrero {
    Ninguno, Corona, Tiara, Chistera, Gorra, GorraMilitar, GorraCapitan, Bicornio,
    Bruja, Mago, Cocinero, Yelmo, CascoEspacial, CascoObra, Chubasquero, Paja,
    Fedora, Cazador, Panuelo, PanueloPirata, Pamela, Capucha, Lana, Enfermera, Cloche,
    CoronaHielo, CoronaMar, Diadema, Bufon, Concha, Caperuza, GorroMarinero, Boina,
    GorraMaquinista, GorraRevisor, CascoPiloto
};
enum class Gafas { Ninguna, Redondas, Cuadradas, Sol, Monoculo, Proteccion, Parche, Antifaz };
enum class Pelo { Calvo, Corto, Largo, Mono, Rizado, Coletas, Pinchos, Melena, Alborotado, Cola, Rulos, Nube };
enum class Barba { Ninguna, Bigote, Corta, Larga };
enum class Boca { Sonrisa, Abierta, Dientes, Pequena, Picara };
enum class Ojos { Puntos, Ovalo, Felices, Grandes };

enum Extra : unsigned {
    kViejo = 1, kNino = 2, kNarizRoja = 4, kPielVerde = 8, kPielPalida = 16,
    kPajarita = 32, kFlor = 64, kPendientes = 128, kPecas = 256, kLabios = 512,
    kBarba = 1024, kBigote = 2048, kPeloLoco = 4096, kEstrella = 8192, kEspejo = 16384,
    // Props only: they draw something but never change the dice.
    kLupa = 1u << 15, kHierbas = 1u << 16, kChal = 1u << 17, kLuna = 1u << 18, kLazo = 1u << 19,
    kEscudo = 1u << 20, kRayo = 1u << 21, kGorguera = 1u << 22, kAletas = 1u << 23,
    kEscamas = 1u << 24, kArmadura = 1u << 25, kPesado = 1u << 26, kAlas = 1u << 27, kCuelloBufon = 1u << 28,
    kVarita = 1u << 29, kTridente = 1u << 30, kLlave = 1u << 31
};
// More props, once Extra ran out of bits; also outside the dice.
enum Extra2 : unsigned { kPelota = 1, kBola = 2, kToga = 4, kCola = 8, kLluvia = 16, kLlama = 32 };

struct Rasgos {
    Especie especie = Especie::Humano;
    bool mujer = false;
    Sombrero sombrero = Sombrero::Ninguno;
    Gafas gafas = Gafas::Ninguna;
    unsigned extras = 0, extras2 = 0;
    Pelo pelo = Pelo::Corto;
    Barba barba = Barba::Ninguna;
    Boca boca = Boca::Sonrisa;
    Ojos ojos = Ojos::Ovalo;
    QColor piel, colorPelo, colorOjos, ropa, sombreroColor, acento;
};

// The same name and number always give the same looks.
Rasgos Decidir(const QString& nombre, int numero);

}  // namespace mirlavoz::dibujar
