// Cartoon portraits drawn with QPainter in a 100 x 100 design space.
// Everything random comes from a small generator seeded by the character's
// number and name, so a run always gives the same pictures.
#include "retratos.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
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

const QColor kTinta(45, 32, 36);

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

void Forma(QPainter& p, const QPainterPath& camino, const QColor& relleno, qreal grosor = 1.6) {
    p.setPen(QPen(kTinta, grosor, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(relleno);
    p.drawPath(camino);
}
void Elipse(QPainter& p, QPointF c, qreal rx, qreal ry, const QColor& relleno, qreal grosor = 1.6) {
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
void Linea(QPainter& p, QPointF a, QPointF b, qreal grosor = 1.6, QColor c = kTinta) {
    p.setPen(QPen(c, grosor, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}
void Arco(QPainter& p, QRectF r, int desde, int cuanto, qreal grosor = 1.8, QColor c = kTinta) {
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
// A stick with an ink outline, for wands, shafts and handles.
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

void PeloDetras(QPainter& p, const Rasgos& r) {
    const QColor c = r.colorPelo;
    switch (r.pelo) {
    case Pelo::Largo: {
        QPainterPath camino;
        camino.addRoundedRect(QRectF(25, 28, 50, 56), 20, 20);
        Forma(p, camino, c);
        break;
    }
    case Pelo::Melena: {
        QPainterPath camino;
        camino.addRoundedRect(QRectF(24, 27, 52, 44), 20, 18);
        Forma(p, camino, c);
        break;
    }
    case Pelo::Rizado:
        for (int i = 0; i < 9; ++i) {
            const qreal ang = M_PI * (0.95 + i * 1.1 / 8);
            Elipse(p, QPointF(50 + 27 * std::cos(ang), 50 + 27 * std::sin(ang) + (i > 6 ? 0 : 0)), 9, 9, c);
            Elipse(p, QPointF(50 - 27 * std::cos(ang), 50 + 27 * std::sin(ang)), 9, 9, c);
        }
        for (int i = 0; i < 4; ++i) Elipse(p, QPointF(25 + i * 0 + (i % 2) * 50, 60 + (i / 2) * 10), 8, 8, c);
        break;
    case Pelo::Cola:
        Elipse(p, QPointF(76, 48), 8, 15, c);
        break;
    case Pelo::Coletas:
        Elipse(p, QPointF(24, 44), 8, 11, c);
        Elipse(p, QPointF(76, 44), 8, 11, c);
        Elipse(p, QPointF(29, 36), 3, 3, r.acento, 1.0);
        Elipse(p, QPointF(71, 36), 3, 3, r.acento, 1.0);
        break;
    case Pelo::Mono:
        Elipse(p, QPointF(50, 23), 12, 10, c);
        break;
    case Pelo::Rulos:
        for (int i = 0; i < 5; ++i) Elipse(p, QPointF(30 + i * 10, 29 + (i % 2 ? -3 : 1)), 6, 6, c);
        break;
    case Pelo::Nube: {
        // A cloud that stops above the jaw, so it never reads as an old lady's perm.
        QPainterPath nube;
        for (QPointF q : {QPointF(27, 44), QPointF(30, 32), QPointF(39, 23), QPointF(50, 19),
                          QPointF(61, 23), QPointF(70, 32), QPointF(73, 44)}) {
            QPainterPath bola;
            bola.addEllipse(q, 10, 9);
            nube = nube.united(bola);
        }
        Forma(p, nube, c);
        Mancha(p, {36, 24}, 4, 2.5, QColor(200, 215, 240));
        Mancha(p, {66, 26}, 4, 2.5, QColor(200, 215, 240));
        break;
    }
    default:
        break;
    }
}

void PeloDelante(QPainter& p, const Rasgos& r, bool conSombrero) {
    const QColor c = r.colorPelo;
    if (r.pelo == Pelo::Calvo) {
        if (!conSombrero) {
            Elipse(p, QPointF(29, 48), 4, 8, c, 1.2);
            Elipse(p, QPointF(71, 48), 4, 8, c, 1.2);
        }
        return;
    }
    QPainterPath camino;
    switch (r.pelo) {
    case Pelo::Pinchos:
        camino.moveTo(28, 44);
        for (int i = 0; i <= 6; ++i) {
            camino.lineTo(30 + i * 7, 20 + (i % 2) * 4);
            camino.lineTo(33.5 + i * 7, 36);
        }
        camino.lineTo(72, 44);
        camino.quadTo(50, 34, 28, 44);
        break;
    case Pelo::Alborotado:
        camino.moveTo(27, 46);
        camino.cubicTo(18, 34, 26, 18, 36, 24);
        camino.cubicTo(38, 12, 56, 12, 58, 22);
        camino.cubicTo(70, 14, 82, 30, 73, 46);
        camino.quadTo(62, 32, 50, 34);
        camino.quadTo(38, 32, 27, 46);
        break;
    case Pelo::Rizado:
        for (int i = 0; i < 6; ++i) {
            QPainterPath bucle;
            bucle.addEllipse(QPointF(31 + i * 7.6, 31 + (i % 2) * 2), 7, 7);
            camino = camino.united(bucle);
        }
        break;
    case Pelo::Nube:
        for (int i = 0; i < 4; ++i) {
            QPainterPath bola;
            bola.addEllipse(QPointF(35 + i * 10, 32 + (i % 3 ? -2 : 1)), 7.5, 6.5);
            camino = camino.united(bola);
        }
        break;
    case Pelo::Corto:
        camino.moveTo(28, 46);
        camino.cubicTo(26, 22, 74, 20, 72, 46);
        camino.quadTo(66, 34, 54, 36);
        camino.quadTo(40, 30, 28, 46);
        break;
    default:  // long styles: a fringe with a parting
        camino.moveTo(27, 50);
        camino.cubicTo(24, 22, 76, 20, 73, 50);
        camino.quadTo(66, 32, 52, 32);
        camino.quadTo(44, 40, 27, 50);
        break;
    }
    Forma(p, camino, c);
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

void OjosYCejas(QPainter& p, const Rasgos& r, qreal y = 51, qreal sep = 9.5) {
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

void Lentes(QPainter& p, const Rasgos& r, qreal y = 51, qreal sep = 9.5) {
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

void PonerSombrero(QPainter& p, const Rasgos& r) {
    const QColor c = r.sombreroColor;
    const QColor oro(245, 196, 48);
    switch (r.sombrero) {
    case Sombrero::Ninguno:
    case Sombrero::Capucha:
    case Sombrero::Caperuza:
    case Sombrero::CascoEspacial:
        break;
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
    case Sombrero::Chistera: {
        QPainterPath h;
        h.addRect(QRectF(34, 4, 32, 26));
        Forma(p, h, QColor(45, 40, 55));
        p.fillRect(QRectF(35, 22, 30, 5), c);
        Elipse(p, {50, 31}, 28, 5, QColor(45, 40, 55));
        break;
    }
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
    case Sombrero::Enfermera: {
        Forma(p, Poligono({{34, 32}, {38, 18}, {62, 18}, {66, 32}}), Qt::white);
        p.fillRect(QRectF(48, 20, 4, 10), QColor(220, 40, 40));
        p.fillRect(QRectF(45, 23, 10, 4), QColor(220, 40, 40));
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
    }
}

void Humano(QPainter& p, const Rasgos& r) {
    if (r.extras & kAlas)
        for (int s : {-1, 1}) {
            QPainterPath ala;
            ala.addEllipse(QPointF(50 + s * 34, 62), 12, 20);
            ala.addEllipse(QPointF(50 + s * 30, 86), 9, 12);
            Forma(p, ala, QColor(200, 240, 255, 200), 1.3);
        }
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
    if (r.extras & kLuna) {
        Luna(p, {67, 30}, 8, QColor(250, 220, 80));
        Estrella(p, {78, 20}, 3.4, QColor(250, 220, 80));
        Estrella(p, {58, 17}, 2.6, QColor(250, 220, 80));
    }
    if (r.extras2 & kLluvia)
        for (QPointF q : {QPointF(19, 62), QPointF(82, 60), QPointF(23, 76), QPointF(78, 74)})
            Gota(p, q, 2.6, QColor(110, 180, 245));
    if (r.extras & kLazo) Lazo(p, {68, 31}, 7, QColor(110, 180, 245));  // a girl's bow, sky blue
    if (r.extras & kFlor) {
        Elipse(p, {34, 32}, 5.5, 5.5, QColor(250, 120, 170), 1.2);
        Elipse(p, {34, 32}, 2.2, 2.2, QColor(250, 220, 70), 1.0);
    }
    if ((r.extras & kEstrella) && r.sombrero == Sombrero::Ninguno) Estrella(p, {66, 31}, 6, QColor(250, 150, 110));
    if (r.extras & kEspejo) {
        Linea(p, {28, 36}, {72, 36}, 2.0, QColor(60, 60, 70));
        Elipse(p, {50, 33}, 7, 6, QColor(210, 220, 235), 1.4);
        Mancha(p, {50, 33}, 2.5, 2.2, QColor(60, 60, 70));
    }
    PonerSombrero(p, r);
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
    if (r.sombrero == Sombrero::CascoEspacial) {
        p.setPen(QPen(QColor(230, 240, 255), 3));
        p.setBrush(QColor(190, 225, 255, 80));
        p.drawEllipse(QPointF(50, 50), 33, 33);
        p.setPen(QPen(QColor(255, 255, 255, 200), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(24, 24, 52, 52), 100 * 16, 50 * 16);
        Elipse(p, {50, 84}, 26, 5, QColor(235, 235, 240));
    }
}

// Animals and the rest share a head with big friendly eyes.
void Animal(QPainter& p, const Rasgos& r) {
    QColor c, claro, orejaIn(250, 170, 180);
    switch (r.especie) {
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
    const Especie e = r.especie;

    // Body.
    if (e == Especie::Fantasma) {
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
        return;
    }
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

    // Ears behind the head.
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

    // Head.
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

    // Markings on the face.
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

    if (e == Especie::Robot) {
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
        return;
    }
    if (e == Especie::Alien) {
        QPainterPath o;
        o.addEllipse(QPointF(40, 48), 7, 9);
        o.addEllipse(QPointF(60, 48), 7, 9);
        Forma(p, o, QColor(30, 30, 50), 1.2);
        Mancha(p, {42, 45}, 2.2, 2.8, Qt::white);
        Mancha(p, {62, 45}, 2.2, 2.8, Qt::white);
        Arco(p, QRectF(43, 58, 14, 8), 200, 140, 2.0);
        Mancha(p, {34, 60}, 3.5, 2.2, QColor(255, 140, 160, 120));
        Mancha(p, {66, 60}, 3.5, 2.2, QColor(255, 140, 160, 120));
        return;
    }

    const qreal yOjos = e == Especie::Pulpo ? 44 : 48;
    OjosYCejas(p, r, yOjos, e == Especie::Buho || e == Especie::Lechuza ? 10 : 10);
    Lentes(p, r, yOjos, 10);

    // Muzzle, nose, beak.
    switch (e) {
    case Especie::Gato: case Especie::Raton: case Especie::Mapache: case Especie::Oso:
    case Especie::Lobo: case Especie::Foca: case Especie::Zorro: {
        const qreal ancho = e == Especie::Lobo ? 12 : 10;
        Mancha(p, {50, 63}, ancho, 8, e == Especie::Zorro || e == Especie::Gato ? claro : claro);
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
    if (r.extras & kFlor) {
        Elipse(p, {34, 32}, 5.5, 5.5, QColor(250, 120, 170), 1.2);
        Elipse(p, {34, 32}, 2.2, 2.2, QColor(250, 220, 70), 1.0);
    }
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
    if (r.extras2 & kPelota) {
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
    if (r.extras2 & kLlama) {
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
