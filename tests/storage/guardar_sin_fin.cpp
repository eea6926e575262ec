// Saves the game over and over, alternating between two states, and prints
// the number of each finished save so that the test knows when to kill it.

#include <cstdio>

#include "juego.h"
#include "partida.h"
#include "preguntas_guion.h"

int main() {
    using namespace mirlavoz;
    test::PreguntasGuion preguntas;
    PartidaGuardada partida(preguntas);
    Juego juego;
    for (long n = 1;; ++n) {
        // Odd saves hold 057 in dubber 2's first slot, even saves leave it empty.
        juego.PonerAsignados(2, n % 2 ? "057.000.000" : "000.000.000");
        if (!partida.GuardarPartida(juego))
            return 1;
        std::printf("%ld\n", n);
        std::fflush(stdout);
    }
}
