// SPDX-License-Identifier: GPL-3.0-or-later
#include "juego.h"

#include "lista_numeros.h"

namespace mirlavoz {

Juego::Juego() {
    CargarDatos();
    DesordenarPersonajes();
    NuevasListas();
}

void Juego::CargarDatos() {
    for (int i = 1; i <= kNumDobladores; ++i) {
        mstrDobladores[i] = kDobladoresEscritos[i - 1].nombre;
        mstrSoluciones[i] = kDobladoresEscritos[i - 1].solucion;
    }
    for (int k = 1; k <= kNumPersonajes; ++k)
        mstrPersonajes[k] = kPersonajesEscritos[k - 1];
}

// Needs the names in photo order, as CargarDatos leaves them: run twice in a row, it would shuffle
// names already shuffled.
void Juego::DesordenarPersonajes() {
    mstrOrden = kOrden;

    std::array<std::string, kNumPersonajes + 1> nombres;
    for (int k = 1; k <= kNumPersonajes; ++k)
        nombres[k] = mstrPersonajes[fintFoto(k)];
    mstrPersonajes = std::move(nombres);

    // Only the length of each list as written is read: the lists are the runs
    // 001..102 in dubber order, so a running counter renumbers them.
    int c = 1;
    for (int i = 1; i <= kNumDobladores; ++i) {
        const size_t largo = mstrSoluciones[i].size();
        std::string resultado;
        for (size_t desde = 1; desde <= largo; desde += 4) {
            // A displayed number is the place of its photo number in mstrOrden. One found at
            // offset 8 gives pos 9 and (9 + 3) / 4 = 3, the third entry.
            const size_t pos = mstrOrden.find(TresCifras(c)) + 1;
            if (!resultado.empty())
                resultado += '.';
            resultado += TresCifras(static_cast<int>((pos + 3) / 4));
            ++c;
        }
        mstrSoluciones[i] = std::move(resultado);
    }
}

int Juego::fintFoto(int k) const {
    return ValorEntrada(std::string_view(mstrOrden).substr(static_cast<size_t>(4 * k - 4), 3));
}

void Juego::NuevasListas() {
    for (int i = 1; i <= kNumDobladores; ++i) {
        mstrAsignados[i] = ListaVacia(Entradas(mstrSoluciones[i]));
        mstrCompletados[i].clear();
    }
}

bool Juego::fbolAsignado(int k) const { return Dueno(k) != 0; }

int Juego::Dueno(int k) const {
    for (int b = 1; b <= kNumDobladores; ++b)
        if (EstaEnLista(mstrAsignados[b], k))
            return b;
    return 0;
}

// The entry is zeroed, not cut out, so the other slots keep their positions.
void Juego::QuitarPersonaje(int d, int k) {
    ReemplazarTodo(mstrAsignados.at(d), TresCifras(k), "000");
}

// Does not look for k in other lists; Soltar first takes it from the dubber who had it.
void Juego::Colocar(int d, int i, int k) {
    mstrAsignados.at(d).replace(static_cast<size_t>(4 * i), 3, TresCifras(k));
}

int Juego::Ocupante(int d, int i) const {
    return ValorEntrada(std::string_view(mstrAsignados.at(d)).substr(static_cast<size_t>(4 * i), 3));
}

// Strikes the assigned numbers from a copy of the solution, so their order does not matter:
// solution 004.017 with slots 017.004 leaves only the dot, which goes too, and the flag becomes S.
// A number not yet placed stays behind and keeps the flag empty.
void Juego::ComprobarCompletado(int d) {
    mstrCompletados.at(d).clear();
    std::string resto = mstrSoluciones.at(d);
    for (const std::string& e : PartirLista(mstrAsignados.at(d)))
        ReemplazarTodo(resto, TresCifras(ValorEntrada(e)), "");
    ReemplazarTodo(resto, ".", "");
    if (resto.empty())
        mstrCompletados[d] = "S";
}

bool Juego::fbolCompletado(int k) const {
    for (int i = 1; i <= kNumDobladores; ++i)
        if (EstaEnLista(mstrSoluciones[i], k))
            return DobladorCompleto(i);
    return false;
}

int Juego::Completados() const {
    int n = 0;
    for (int i = 1; i <= kNumDobladores; ++i)
        n += DobladorCompleto(i);
    return n;
}

// Three complete dubbers, 7.5 per cent, give 16 / 2 = 8.
int Juego::Porcentaje() const {
    // n * 100 / 40 = 2.5 n, rounded halves up; the divisor is always 40.
    return (Completados() * 5 + 1) / 2;
}

int Juego::NumeroCasillas(int d) const { return Entradas(mstrSoluciones.at(d)); }

}  // namespace mirlavoz
