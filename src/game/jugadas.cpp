// SPDX-License-Identifier: GPL-3.0-or-later
#include "jugadas.h"

#include "juego.h"

namespace mirlavoz {

namespace {
std::string entreComillas(const std::string& s) { return "'" + s + "'"; }
}  // namespace

bool Soltar(Juego& juego, int i, int k, Preguntas& preguntas) {
    const int d = juego.DobladorActual();
    // Dubbers differ in their number of slots, so i is checked against the current one; the
    // lookups below rely on these ranges.
    if (k < 1 || k > kNumPersonajes || i < 0 || i >= juego.NumeroCasillas(d))
        return false;

    const int o = juego.Ocupante(d, i);
    bool ocupado = o > 0;
    const std::string personaje = "El personaje " + entreComillas(juego.Personaje(k));

    if (const int b = juego.Dueno(k)) {
        if (b == d) {
            preguntas.informar(personaje + " ya está asigando a este doblador.");
            return false;
        }
        // One question covers both the move from b and the loss of the occupant, so the player is
        // not asked twice.
        std::string texto = personaje + " ya está asigando a " + entreComillas(juego.Doblador(b)) +
                            ".\r\n¿Quieres asignárselo a este doblador";
        texto += ocupado ? " en lugar de " + entreComillas(juego.Personaje(o)) + "?" : std::string("?");
        if (!preguntas.preguntar(texto))
            return false;
        juego.QuitarPersonaje(b, k);
        ocupado = false;  // the occupant is simply overwritten below
    }

    if (ocupado) {
        if (!preguntas.preguntar("¿Quieres sustituir a " + entreComillas(juego.Personaje(o)) + " por " +
                                 entreComillas(juego.Personaje(k)) + "?"))
            return false;
        juego.QuitarPersonaje(d, o);
    }

    juego.Colocar(d, i, k);
    return true;
}

bool Quitar(Juego& juego, int i, Preguntas& preguntas) {
    const int d = juego.DobladorActual();
    if (i < 0 || i >= juego.NumeroCasillas(d))
        return false;
    const int o = juego.Ocupante(d, i);
    if (o == 0)
        return false;
    if (!preguntas.preguntar("¿Quieres quitar a " + entreComillas(juego.Personaje(o)) + "?"))
        return false;
    juego.QuitarPersonaje(d, o);
    return true;
}

// Wraps at both ends: from 40 forward gives 41, hence 1; from 1 back gives 0, hence 40. A
// direction of 0 counts as back.
int Vecino(int d, int direccion) {
    const int n = d + (direccion > 0 ? 1 : -1);
    return n > kNumDobladores ? 1 : n < 1 ? kNumDobladores : n;
}

Sintonia MostrarDoblador(Juego& juego, int d, bool pbolSonido) {
    juego.PonerDobladorActual(d);
    juego.ComprobarCompletado(d);
    if (!pbolSonido)
        return Sintonia::Ninguna;
    // Tested before the single dubber, since the last one completed would satisfy both. The count
    // already includes d, whose flag was refreshed above.
    if (juego.Completados() == kNumDobladores)
        return Sintonia::Juego;
    return juego.DobladorCompleto(d) ? Sintonia::Doblador : Sintonia::Ninguna;
}

}  // namespace mirlavoz
