// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The moves of the game. The game decides; the caller asks the player through
// Preguntas and redraws and saves when a move reports a change.

#include <string>

namespace mirlavoz {

class Juego;

// How the game talks to the player. Texts are UTF-8.
class Preguntas {
public:
    virtual ~Preguntas() = default;
    virtual void informar(const std::string& texto) = 0;  // information, OK
    virtual void advertir(const std::string& texto) = 0;  // exclamation, OK
    // Question with Yes/No; true on Yes.
    virtual bool preguntar(const std::string& texto, bool noPorDefecto = false) = 0;
};

enum class Sintonia { Ninguna = 0, Doblador = 41, Juego = 42 };  // clip ids

// Drop of displayed number k on slot i of the dubber on show. Returns whether
// the slot lists changed. Out-of-range k or i changes nothing.
bool Soltar(Juego& juego, int i, int k, Preguntas& preguntas);
// Double-click on slot i of the dubber on show, after a question.
bool Quitar(Juego& juego, int i, Preguntas& preguntas);
// Dubber after d in the direction (+1 next, -1 previous), wrapping 1..40.
int Vecino(int d, int direccion);
// Makes d the dubber on show and runs its completion test. With feedback,
// says which jingle greets the result.
Sintonia MostrarDoblador(Juego& juego, int d, bool pbolSonido);

}  // namespace mirlavoz
