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
            const size_t pos = mstrOrden.find(fstrTresCifras(c)) + 1;
            if (!resultado.empty())
                resultado += '.';
            resultado += fstrTresCifras(static_cast<int>((pos + 3) / 4));
            ++c;
        }
        mstrSoluciones[i] = std::move(resultado);
    }
}

int Juego::fintFoto(int k) const {
    return fintValor(std::string_view(mstrOrden).substr(static_cast<size_t>(4 * k - 4), 3));
}

void Juego::NuevasListas() {
    for (int i = 1; i <= kNumDobladores; ++i) {
        mstrAsignados[i] = ListaVacia(fintEntradas(mstrSoluciones[i]));
        mstrCompletados[i].clear();
    }
}

bool Juego::fbolAsignado(int k) const { return fintDueno(k) != 0; }

int Juego::fintDueno(int k) const {
    for (int b = 1; b <= kNumDobladores; ++b)
        if (fbolContiene(mstrAsignados[b], k))
            return b;
    return 0;
}

void Juego::QuitarPersonaje(int d, int k) {
    ReemplazarTodo(mstrAsignados.at(d), fstrTresCifras(k), "000");
}

void Juego::Colocar(int d, int i, int k) {
    mstrAsignados.at(d).replace(static_cast<size_t>(4 * i), 3, fstrTresCifras(k));
}

int Juego::fintOcupante(int d, int i) const {
    return fintValor(std::string_view(mstrAsignados.at(d)).substr(static_cast<size_t>(4 * i), 3));
}

void Juego::ComprobarCompletado(int d) {
    mstrCompletados.at(d).clear();
    std::string resto = mstrSoluciones.at(d);
    for (const std::string& e : PartirLista(mstrAsignados.at(d)))
        ReemplazarTodo(resto, fstrTresCifras(fintValor(e)), "");
    ReemplazarTodo(resto, ".", "");
    if (resto.empty())
        mstrCompletados[d] = "S";
}

bool Juego::fbolCompletado(int k) const {
    for (int i = 1; i <= kNumDobladores; ++i)
        if (fbolContiene(mstrSoluciones[i], k))
            return fbolDobladorCompleto(i);
    return false;
}

int Juego::fintCompletados() const {
    int n = 0;
    for (int i = 1; i <= kNumDobladores; ++i)
        n += fbolDobladorCompleto(i);
    return n;
}

int Juego::fintPorcentaje() const {
    // n * 100 / 40 = 2.5 n, rounded halves up; the divisor is always 40.
    return (fintCompletados() * 5 + 1) / 2;
}

int Juego::fintRespuestas(int d) const { return fintEntradas(mstrSoluciones.at(d)); }

}  // namespace mirlavoz
