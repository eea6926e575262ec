// SPDX-License-Identifier: GPL-3.0-or-later
// A character's looks: its title picks a template, a small generator seeded
// by its number and name rolls the rest, and the spoken clues have the last word.
#include "rasgos.h"

#include <array>
#include <cstdint>

namespace mirlavoz::dibujar {
namespace {

// splitmix64: fixed, portable sequence (the std distributions are not).
class Azar {
public:
    explicit Azar(uint64_t semilla) : s_(semilla) {}
    uint64_t Siguiente() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Entero(int n) { return int(Siguiente() % uint64_t(n)); }
    bool Moneda(int porCiento) { return Entero(100) < porCiento; }

private:
    uint64_t s_;
};

uint64_t Fnv(const QByteArray& b) {
    uint64_t h = 1469598103934665603ull;
    for (char c : b) h = (h ^ uint8_t(c)) * 1099511628211ull;
    return h;
}

// What a title says about a character; the rest is drawn at random.
struct Plantilla {
    const char* titulo;
    Especie especie;
    int mujer;  // 1 woman, 0 man, -1 either
    Sombrero sombrero;
    Gafas gafas;
    unsigned extras;
};

constexpr Plantilla kPlantillas[] = {
    {"Almirante", Especie::Humano, 1, Sombrero::Bicornio, Gafas::Ninguna, 0},
    {"Doña", Especie::Humano, 1, Sombrero::Ninguno, Gafas::Redondas, kViejo | kHierbas},
    {"Reina", Especie::Humano, 1, Sombrero::CoronaHielo, Gafas::Ninguna, kLabios},
    {"Tía", Especie::Humano, 1, Sombrero::Panuelo, Gafas::Ninguna, kPecas},
    {"Capitán", Especie::Humano, 0, Sombrero::GorraCapitan, Gafas::Ninguna, kBarba},
    {"Gran", Especie::Humano, 0, Sombrero::Bufon, Gafas::Ninguna, kNarizRoja | kPeloLoco | kCuelloBufon},
    {"Inspector", Especie::Humano, 0, Sombrero::Fedora, Gafas::Ninguna, kBigote},
    {"Sirena", Especie::Humano, 1, Sombrero::Concha, Gafas::Ninguna, kEstrella | kLabios | kAletas | kEscamas},
    {"Hada", Especie::Humano, 1, Sombrero::Tiara, Gafas::Ninguna, kFlor | kPecas | kAlas | kVarita},
    {"Robot", Especie::Robot, -1, Sombrero::Ninguno, Gafas::Ninguna, 0},
    {"Barón", Especie::Humano, 0, Sombrero::Chistera, Gafas::Monoculo, kBigote},
    {"Madame", Especie::Humano, 1, Sombrero::Pamela, Gafas::Ninguna, kLabios | kPendientes},
    {"Agente", Especie::Humano, -1, Sombrero::Ninguno, Gafas::Sol, 0},
    {"Bruja", Especie::Humano, 1, Sombrero::Bruja, Gafas::Ninguna, kPielVerde},
    {"Maestra", Especie::Humano, 1, Sombrero::Ninguno, Gafas::Cuadradas, 0},
    {"Gata", Especie::Gato, 1, Sombrero::Ninguno, Gafas::Ninguna, kFlor},
    {"Maquinista", Especie::Humano, 0, Sombrero::GorraMaquinista, Gafas::Ninguna, kBigote},
    {"Sir", Especie::Humano, 0, Sombrero::Yelmo, Gafas::Ninguna, kArmadura},
    {"Doctora", Especie::Humano, 1, Sombrero::Ninguno, Gafas::Redondas, kEspejo},
    {"Condesa", Especie::Humano, 1, Sombrero::Tiara, Gafas::Ninguna, kPielPalida | kLabios},
    {"Mapache", Especie::Mapache, -1, Sombrero::Ninguno, Gafas::Ninguna, 0},
    {"Farero", Especie::Humano, 0, Sombrero::Chubasquero, Gafas::Ninguna, kBarba | kViejo},
    {"Princesa", Especie::Humano, 1, Sombrero::Tiara, Gafas::Ninguna, kLabios},
    {"Vaca", Especie::Vaca, 1, Sombrero::Ninguno, Gafas::Ninguna, kFlor},
    {"Búho", Especie::Buho, 0, Sombrero::Ninguno, Gafas::Redondas, 0},
    {"Conductor", Especie::Humano, 0, Sombrero::Gorra, Gafas::Ninguna, 0},
    {"Detective", Especie::Humano, 0, Sombrero::Cazador, Gafas::Ninguna, kLupa},
    {"Payasa", Especie::Humano, 1, Sombrero::Ninguno, Gafas::Ninguna, kNarizRoja | kPeloLoco},
    {"Comandante", Especie::Humano, 1, Sombrero::GorraMilitar, Gafas::Ninguna, 0},
    {"Mayordomo", Especie::Humano, 0, Sombrero::Ninguno, Gafas::Ninguna, kPajarita | kViejo},
    {"Rey", Especie::Humano, 0, Sombrero::CoronaMar, Gafas::Ninguna, kBarba | kEscamas | kTridente},
    {"Señora", Especie::Humano, 1, Sombrero::Cloche, Gafas::Ninguna, kPendientes},
    {"Piloto", Especie::Humano, 1, Sombrero::CascoPiloto, Gafas::Proteccion, 0},
    {"Dragón", Especie::Dragon, -1, Sombrero::Ninguno, Gafas::Ninguna, 0},
    {"Pirata", Especie::Humano, 0, Sombrero::PanueloPirata, Gafas::Parche, kBarba},
    {"Abuela", Especie::Humano, 1, Sombrero::Ninguno, Gafas::Redondas, kViejo | kChal},
    {"Ratona", Especie::Raton, 1, Sombrero::Ninguno, Gafas::Ninguna, kFlor},
    {"Capitana", Especie::Humano, 1, Sombrero::Bicornio, Gafas::Ninguna, kRayo},
    {"Cantante", Especie::Humano, 1, Sombrero::Ninguno, Gafas::Ninguna, kFlor | kLabios},
    {"Profesor", Especie::Humano, 0, Sombrero::Ninguno, Gafas::Cuadradas, kBigote | kViejo},
    {"Comisario", Especie::Humano, 0, Sombrero::GorraMilitar, Gafas::Ninguna, kBigote},
    {"Gigante", Especie::Humano, 0, Sombrero::Ninguno, Gafas::Ninguna, kBarba},
    {"Marciana", Especie::Alien, 1, Sombrero::Ninguno, Gafas::Ninguna, 0},
    {"Revisora", Especie::Humano, 1, Sombrero::GorraRevisor, Gafas::Ninguna, 0},
    {"Dama", Especie::Humano, 1, Sombrero::Diadema, Gafas::Ninguna, kLabios | kPendientes | kGorguera},
    {"Trueno", Especie::Humano, 0, Sombrero::Ninguno, Gafas::Ninguna, kBarba},
    {"Pulpo", Especie::Pulpo, 0, Sombrero::Ninguno, Gafas::Ninguna, 0},
    {"Lechuza", Especie::Lechuza, 1, Sombrero::Ninguno, Gafas::Ninguna, 0},
    {"Jefa", Especie::Humano, 1, Sombrero::Ninguno, Gafas::Sol, kPendientes},
    {"Niña", Especie::Humano, 1, Sombrero::Ninguno, Gafas::Ninguna, kNino | kPecas},
    {"Mago", Especie::Humano, 0, Sombrero::Mago, Gafas::Ninguna, kBarba | kViejo | kVarita},
    {"Domador", Especie::Humano, 0, Sombrero::Chistera, Gafas::Ninguna, kBigote},
    {"Cerdo", Especie::Cerdo, 0, Sombrero::Ninguno, Gafas::Ninguna, kPajarita},
    {"Teniente", Especie::Humano, 1, Sombrero::GorraMilitar, Gafas::Ninguna, 0},
    {"Vecina", Especie::Humano, 1, Sombrero::Ninguno, Gafas::Ninguna, kPendientes},
    {"Cocinero", Especie::Humano, 0, Sombrero::Cocinero, Gafas::Ninguna, kBigote},
    {"Alcalde", Especie::Humano, 0, Sombrero::Chistera, Gafas::Ninguna, kPajarita},
    {"Sombra", Especie::Humano, 1, Sombrero::Capucha, Gafas::Antifaz, 0},
    {"Ingeniera", Especie::Humano, 1, Sombrero::CascoObra, Gafas::Ninguna, kLlave},
    {"Oso", Especie::Oso, 0, Sombrero::Ninguno, Gafas::Ninguna, kPajarita},
    {"Capitán Niebla", Especie::Humano, 0, Sombrero::Bicornio, Gafas::Parche, kBarba},
    {"Enfermera", Especie::Humano, 1, Sombrero::Enfermera, Gafas::Ninguna, 0},
    {"Nube", Especie::Humano, 1, Sombrero::Ninguno, Gafas::Ninguna, kPeloLoco},
    {"Escudero", Especie::Humano, 0, Sombrero::Caperuza, Gafas::Ninguna, kNino | kPecas | kEscudo},
    {"Marinero", Especie::Humano, 0, Sombrero::GorroMarinero, Gafas::Ninguna, 0},
    {"Bailarina", Especie::Humano, 1, Sombrero::Tiara, Gafas::Ninguna, 0},
    {"Pasajera", Especie::Humano, 1, Sombrero::Cloche, Gafas::Ninguna, 0},
    {"Lobo", Especie::Lobo, 0, Sombrero::Ninguno, Gafas::Ninguna, 0},
    {"Ladrón", Especie::Humano, 0, Sombrero::Lana, Gafas::Antifaz, 0},
    {"Foca", Especie::Foca, 1, Sombrero::Ninguno, Gafas::Ninguna, kFlor},
    {"Duquesa", Especie::Humano, 1, Sombrero::Diadema, Gafas::Ninguna, kViejo | kPendientes},
    {"Cadete", Especie::Humano, 0, Sombrero::CascoEspacial, Gafas::Ninguna, kNino},
    {"Zorro", Especie::Zorro, 0, Sombrero::Ninguno, Gafas::Ninguna, 0},
    {"Trapecista", Especie::Humano, 1, Sombrero::Ninguno, Gafas::Ninguna, kEstrella},
    {"Archivera", Especie::Humano, 1, Sombrero::Ninguno, Gafas::Cuadradas, 0},
    {"General", Especie::Humano, 0, Sombrero::GorraMilitar, Gafas::Ninguna, kBigote | kViejo},
    {"Jardinero", Especie::Humano, 0, Sombrero::Paja, Gafas::Ninguna, 0},
    {"Científica", Especie::Humano, 1, Sombrero::Ninguno, Gafas::Proteccion, kPeloLoco},
    {"Gallina", Especie::Gallina, 1, Sombrero::Ninguno, Gafas::Ninguna, 0},
    {"Caballero", Especie::Humano, 0, Sombrero::Yelmo, Gafas::Ninguna, kBigote | kArmadura | kPesado},
    {"Emperador", Especie::Humano, 0, Sombrero::Corona, Gafas::Ninguna, kBarba | kViejo},
    {"Loro", Especie::Loro, 0, Sombrero::PanueloPirata, Gafas::Ninguna, 0},
    {"Adivina", Especie::Humano, 1, Sombrero::Panuelo, Gafas::Ninguna, kPendientes | kLabios},
    {"Guardesa", Especie::Humano, 1, Sombrero::Chubasquero, Gafas::Ninguna, 0},
    {"Hechicera", Especie::Humano, 1, Sombrero::Bruja, Gafas::Ninguna, kEstrella},
    {"Inventor", Especie::Humano, 0, Sombrero::Ninguno, Gafas::Proteccion, kPeloLoco | kBigote},
    {"Astronauta", Especie::Humano, 0, Sombrero::CascoEspacial, Gafas::Ninguna, 0},
    {"Jueza", Especie::Humano, 1, Sombrero::Ninguno, Gafas::Cuadradas, kViejo},
    {"Sargento", Especie::Humano, 1, Sombrero::GorraMilitar, Gafas::Ninguna, 0},
    {"Fantasma", Especie::Fantasma, 0, Sombrero::Ninguno, Gafas::Ninguna, 0},
    {"Revisor", Especie::Humano, 0, Sombrero::GorraRevisor, Gafas::Ninguna, kBigote},
    {"Tranviario", Especie::Humano, 0, Sombrero::Gorra, Gafas::Redondas, 0},
    {"Grumete", Especie::Humano, 1, Sombrero::Boina, Gafas::Ninguna, kNino | kPecas},
    {"Cartera", Especie::Humano, 1, Sombrero::Gorra, Gafas::Ninguna, 0},
    {"Abuelo", Especie::Humano, 0, Sombrero::Ninguno, Gafas::Redondas, kViejo | kBigote},
    {"Espía", Especie::Humano, 0, Sombrero::Fedora, Gafas::Sol, 0},
    {"Narrador", Especie::Humano, 0, Sombrero::Ninguno, Gafas::Ninguna, kBarba | kPajarita},
};

QColor Elige(Azar& a, std::initializer_list<QColor> c) {
    return *(c.begin() + a.Entero(int(c.size())));
}

// What the spoken clues say about one character wins over its title and the
// dice. Applied after every draw, so the other faces keep their looks.
void Retocar(Rasgos& r, const QString& nombre) {
    auto es = [&](const char* quien) { return nombre.startsWith(QString::fromUtf8(quien)); };
    const QColor blanco(248, 248, 252);
    if (es("Mapache Rufo")) {
        r.sombrero = Sombrero::Gorra;
        r.sombreroColor = QColor(225, 35, 40);
    }
    if (es("Mapache Chispa")) r.extras |= kLazo;
    if (es("Luna Trueno")) r.extras |= kLuna;
    if (es("Nube Trueno")) {
        r.pelo = Pelo::Nube;
        r.colorPelo = blanco;
        r.extras |= kPecas | kLazo;
        r.extras2 |= kLluvia;
    }
    if (es("Rayo Trueno")) {
        // The younger brother, quick as lightning.
        r.extras |= kNino | kRayo;
        r.pelo = Pelo::Pinchos;
        r.barba = Barba::Ninguna;
    }
    if (es("Abuelo Trueno")) r.barba = Barba::Larga;
    if (es("Piloto Estela")) r.gafas = Gafas::Ninguna;  // her goggles sit on the helmet
    if (es("Foca Margarita")) r.extras2 |= kPelota;
    if (es("Adivina Zafiro")) r.extras2 |= kBola;
    if (es("Dragón Fogata")) r.extras2 |= kLlama;
    if (es("Jueza Severina")) {
        r.extras2 |= kToga;
        r.ropa = QColor(48, 44, 58);
    }
    if (es("Doña Remedios")) {
        r.pelo = Pelo::Melena;
        r.colorPelo = blanco;
    }
    if (es("Abuela Candela")) r.pelo = Pelo::Mono;
    if (es("Sir Latón")) r.sombreroColor = QColor(222, 172, 62);
    if (es("Caballero Plúmbeo")) r.sombreroColor = QColor(104, 108, 118);
    if (es("Dama de Hojalata")) {
        r.sombreroColor = QColor(206, 212, 222);
        r.gafas = Gafas::Ninguna;
        r.pelo = Pelo::Largo;
    }
    if (es("Duquesa Tomillo")) r.sombreroColor = QColor(245, 196, 48);
    if (es("Sirena Coral")) {
        r.extras2 |= kCola;
        r.pelo = Pelo::Largo;
        r.colorPelo = QColor(40, 168, 160);
        r.ropa = QColor(70, 140, 215);
    }
    if (es("Rey Tritón")) r.ropa = QColor(40, 160, 170);
    // Big curls swallowed her hat; long hair leaves it clear.
    if (es("Capitana Tormenta")) r.pelo = Pelo::Largo;
    if (es("Oriola")) {
        r.sombrero = Sombrero::GorraCapitan;
        r.extras |= kPendientes | kLabios;
    }
}

}  // namespace

Rasgos Decidir(const QString& nombre, int numero) {
    Azar a(Fnv(nombre.toUtf8()) ^ (uint64_t(numero) * 0x2545F4914F6CDD1Dull));
    Rasgos r;
    const QString titulo = nombre.section(' ', 0, 0);
    const QString dos = nombre.section(' ', 0, 1);
    const Plantilla* p = nullptr;
    for (const auto& t : kPlantillas) {
        const QString clave = QString::fromUtf8(t.titulo);
        if (clave == dos) { p = &t; break; }
        if (clave == titulo && !p) p = &t;
    }
    if (p) {
        r.especie = p->especie;
        r.mujer = p->mujer < 0 ? a.Moneda(50) : p->mujer == 1;
        r.sombrero = p->sombrero;
        r.gafas = p->gafas;
        r.extras = p->extras;
    } else {
        r.mujer = titulo.endsWith('a');
        r.sombrero = a.Moneda(30) ? Sombrero::Gorra : Sombrero::Ninguno;
    }

    r.piel = Elige(a, {QColor(255, 224, 196), QColor(241, 194, 160), QColor(224, 170, 128),
                       QColor(196, 134, 96), QColor(156, 100, 68), QColor(118, 76, 52),
                       QColor(250, 208, 182), QColor(232, 188, 146)});
    if (r.extras & kPielVerde) r.piel = QColor(170, 214, 140);
    if (r.extras & kPielPalida) r.piel = QColor(236, 232, 240);
    r.colorPelo = Elige(a, {QColor(40, 32, 30), QColor(92, 58, 36), QColor(142, 92, 52),
                            QColor(168, 68, 40), QColor(236, 198, 104), QColor(222, 112, 40),
                            QColor(60, 44, 80)});
    if (r.extras & kViejo) r.colorPelo = Elige(a, {QColor(196, 196, 202), QColor(236, 236, 240)});
    if (r.extras & kPeloLoco)
        r.colorPelo = Elige(a, {QColor(90, 170, 240), QColor(240, 110, 170), QColor(250, 150, 40),
                                QColor(160, 110, 230), QColor(245, 245, 250)});
    r.colorOjos = Elige(a, {QColor(70, 44, 28), QColor(40, 110, 190), QColor(50, 140, 80),
                            QColor(140, 100, 40), QColor(30, 30, 40)});
    r.ropa = QColor::fromHsv(a.Entero(360), 120 + a.Entero(110), 150 + a.Entero(90));
    r.sombreroColor = QColor::fromHsv(a.Entero(360), 140 + a.Entero(100), 110 + a.Entero(120));
    r.acento = QColor::fromHsv(a.Entero(360), 200, 240);

    if (r.mujer)
        r.pelo = std::array{Pelo::Largo, Pelo::Mono, Pelo::Rizado, Pelo::Coletas, Pelo::Melena,
                            Pelo::Cola, Pelo::Largo, Pelo::Melena}[a.Entero(8)];
    else
        r.pelo = std::array{Pelo::Corto, Pelo::Pinchos, Pelo::Rizado, Pelo::Calvo, Pelo::Corto,
                            Pelo::Alborotado}[a.Entero(6)];
    if (r.extras & kPeloLoco) r.pelo = r.mujer ? Pelo::Rizado : Pelo::Alborotado;
    if ((r.extras & kViejo) && r.mujer) r.pelo = a.Moneda(60) ? Pelo::Mono : Pelo::Rulos;
    if ((r.extras & kViejo) && !r.mujer && a.Moneda(50)) r.pelo = Pelo::Calvo;
    if (r.extras & kNino) r.pelo = r.mujer ? Pelo::Coletas : Pelo::Pinchos;
    if (titulo == QStringLiteral("Vecina")) r.pelo = Pelo::Rulos;
    if (titulo == QStringLiteral("Bailarina")) r.pelo = Pelo::Mono;

    if (r.extras & kBarba) r.barba = a.Moneda(50) || (r.extras & kViejo) ? Barba::Larga : Barba::Corta;
    else if (r.extras & kBigote) r.barba = Barba::Bigote;
    else if (!r.mujer && !(r.extras & kNino) && a.Moneda(20)) r.barba = Barba::Corta;

    r.boca = std::array{Boca::Sonrisa, Boca::Abierta, Boca::Dientes, Boca::Pequena, Boca::Picara}[a.Entero(5)];
    r.ojos = std::array{Ojos::Puntos, Ojos::Ovalo, Ojos::Felices, Ojos::Grandes}[a.Entero(4)];
    if (r.gafas == Gafas::Ninguna && r.especie == Especie::Humano && a.Moneda(12)) r.gafas = Gafas::Redondas;
    if (r.especie != Especie::Humano) r.ojos = Ojos::Grandes;
    Retocar(r, nombre);
    return r;
}

}  // namespace mirlavoz::dibujar
