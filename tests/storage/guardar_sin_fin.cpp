// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the game over and over, each time a different state, and prints the
// number of each finished save so that the test knows when to kill it.

#include <cstdio>

#include "estado.h"
#include "guardar_sin_fin.h"
#include "juego.h"
#include "partida.h"
#include "preguntas_guion.h"

int main() {
    using namespace mirlavoz;
    test::PreguntasGuion preguntas;
    PartidaGuardada partida(preguntas);
    Juego juego;
    for (long n = 1;; ++n) {
        test::PonerEstado(juego, EstadoDelGuardado(n));
        if (!partida.GuardarPartida(juego))
            return 1;
        std::printf("%ld\n", n);
        std::fflush(stdout);
    }
}
