#pragma once

#include <array>

namespace mirlavoz {

constexpr int kNumDobladores = 40;
constexpr int kNumPersonajes = 102;
constexpr int kMaxRespuestas = 5;  // answer slots on the panel

struct Doblador {
    const char* nombre;
    const char* solucion;  // photo numbers, "001.002.003.004"
};

// As written: characters in photo-number order, solutions as consecutive runs.
extern const std::array<Doblador, kNumDobladores> kDobladoresEscritos;
extern const std::array<const char*, kNumPersonajes> kPersonajesEscritos;
// 102 three-digit photo numbers joined by "." (407 characters).
extern const char* const kOrden;

}  // namespace mirlavoz
