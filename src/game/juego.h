// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The game state and the catalogue it is played with. Numbers are 1-based
// throughout: dubbers 1..40, displayed and photo numbers 1..102; slots 0-based.

#include <array>
#include <string>

#include "catalogo.h"

namespace mirlavoz {

class Juego {
public:
    // Fills the catalogue, applies the display order and makes fresh slot lists.
    Juego();

    void CargarDatos();
    void DesordenarPersonajes();
    // Photo number of displayed number k (1..102); only after the shuffle.
    int fintFoto(int k) const;

    // Fresh slot lists ("000" per entry of each solution list) and empty flags.
    void NuevasListas();

    bool fbolAsignado(int k) const;
    // First dubber whose slot list holds k, or 0.
    int Dueno(int k) const;
    void QuitarPersonaje(int d, int k);
    // Writes k into slot i (0 <= i < NumeroCasillas(d)), whatever stood there.
    void Colocar(int d, int i, int k);
    // Displayed number in slot i of dubber d, 0 when empty.
    int Ocupante(int d, int i) const;
    // Recomputes the flag of dubber d from its slots.
    void ComprobarCompletado(int d);
    // Whether the true dubber of k is complete, wherever k stands.
    bool fbolCompletado(int k) const;
    int Completados() const;
    // Complete dubbers as a whole percentage of 40, halves up.
    int Porcentaje() const;

    int NumeroCasillas(int d) const;
    const std::string& Doblador(int d) const { return mstrDobladores.at(d); }
    const std::string& Personaje(int k) const { return mstrPersonajes.at(k); }
    const std::string& Solucion(int d) const { return mstrSoluciones.at(d); }
    const std::string& Asignados(int d) const { return mstrAsignados.at(d); }
    const std::string& Completado(int d) const { return mstrCompletados.at(d); }
    bool DobladorCompleto(int d) const { return Completado(d) == "S"; }
    int DobladorActual() const { return mintDoblador; }

    // Restore: the caller has checked the shapes (see the saved game).
    void PonerAsignados(int d, std::string lista) { mstrAsignados.at(d) = std::move(lista); }
    void PonerDobladorActual(int d) { mintDoblador = d; }

private:
    std::array<std::string, kNumDobladores + 1> mstrDobladores;
    std::array<std::string, kNumDobladores + 1> mstrSoluciones;
    std::array<std::string, kNumPersonajes + 1> mstrPersonajes;
    std::string mstrOrden;
    std::array<std::string, kNumDobladores + 1> mstrAsignados;
    std::array<std::string, kNumDobladores + 1> mstrCompletados;
    int mintDoblador = 1;
};

}  // namespace mirlavoz
