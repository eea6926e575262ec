// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes may sit in the saved-game file. Besides not crashing, the reader
// keeps its promises: a failed read leaves the game as it was; a good one
// gives every dubber a slot list of its own shape, no character twice, flags
// that agree with the slot lists, writes back to bytes that read to the same
// state, and leaves a game that can be played on.

#include <QByteArray>

#include <array>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string_view>

#include "juego.h"
#include "jugadas.h"
#include "lista_numeros.h"
#include "partida.h"

namespace {
using namespace mirlavoz;

[[noreturn]] void Falla(const char* que, int d = 0) {
    std::fprintf(stderr, "fuzz_partida: %s (doblador %d)\n", que, d);
    std::abort();
}

bool MismasListas(const Juego& a, const Juego& b) {
    for (int d = 1; d <= kNumDobladores; ++d)
        if (a.Asignados(d) != b.Asignados(d) || a.Completado(d) != b.Completado(d))
            return false;
    return true;
}

// The shape the panel and the moves rely on.
void ComprobarForma(const Juego& juego) {
    for (int d = 1; d <= kNumDobladores; ++d) {
        const std::string& lista = juego.Asignados(d);
        const int n = juego.NumeroCasillas(d);
        if (lista.size() != static_cast<size_t>(4 * n - 1) || Entradas(lista) != n)
            Falla("slot list of the wrong length", d);
        for (const std::string& e : PartirLista(lista))
            if (e.size() != 3 || TresCifras(ValorEntrada(e)) != e || ValorEntrada(e) > kNumPersonajes)
                Falla("entry that is not 000..102", d);
        if (!juego.Completado(d).empty() && juego.Completado(d) != "S")
            Falla("flag that is neither S nor empty", d);
    }
}

// What the reader alone promises: each photo in one slot at most, and every
// flag what the completion test says.
void ComprobarLectura(const Juego& juego) {
    std::array<int, kNumPersonajes + 1> veces{};
    Juego otra = juego;
    for (int d = 1; d <= kNumDobladores; ++d) {
        for (const std::string& e : PartirLista(juego.Asignados(d)))
            if (ValorEntrada(e) != 0 && ++veces[static_cast<size_t>(ValorEntrada(e))] > 1)
                Falla("a character in two slots", d);
        otra.ComprobarCompletado(d);
        if (otra.Completado(d) != juego.Completado(d))
            Falla("a flag the slot list does not bear out", d);
    }
}

class PreguntasAlAzar : public Preguntas {
public:
    explicit PreguntasAlAzar(std::minstd_rand& azar) : mAzar(azar) {}
    void informar(const std::string&) override {}
    void advertir(const std::string&) override {}
    bool preguntar(const std::string&, bool) override { return mAzar() % 2; }

private:
    std::minstd_rand& mAzar;
};

// A game played on, with state of the catalogue's own kind.
const Juego& Base() {
    static const Juego base = [] {
        Juego j;
        j.Colocar(2, 1, 57);
        j.PonerAsignados(4, j.Solucion(4));
        j.ComprobarCompletado(4);
        j.PonerDobladorActual(9);
        return j;
    }();
    return base;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray datos(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Juego juego = Base();
    if (!LeerPartida(datos, juego)) {
        if (!MismasListas(juego, Base()) || juego.DobladorActual() != Base().DobladorActual())
            Falla("a failed read changed the game");
        return 0;
    }
    ComprobarForma(juego);
    ComprobarLectura(juego);

    const QByteArray escrito = BytesPartida(juego);
    static const Juego nuevo;
    Juego otra = nuevo;
    if (!LeerPartida(escrito, otra) || !MismasListas(otra, juego))
        Falla("the written file does not read back to the same state");
    if (BytesPartida(otra) != escrito)
        Falla("writing is not stable");

    // Moves on a restored game keep its shape.
    std::minstd_rand azar(static_cast<unsigned>(std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(data), size))));
    PreguntasAlAzar preguntas(azar);
    for (int jugada = 0; jugada < 8; ++jugada) {
        const int d = juego.DobladorActual();
        switch (azar() % 4) {
        case 0:
        case 1:
            Soltar(juego, static_cast<int>(azar() % 6), static_cast<int>(azar() % 104), preguntas);
            MostrarDoblador(juego, d, true);
            break;
        case 2:
            Quitar(juego, static_cast<int>(azar() % 6), preguntas);
            MostrarDoblador(juego, d, false);
            break;
        default:
            MostrarDoblador(juego, Vecino(d, azar() % 2 ? 1 : -1), false);
        }
        ComprobarForma(juego);
        if (juego.Porcentaje() < 0 || juego.Porcentaje() > 100)
            Falla("percentage out of range");
    }
    return 0;
}
