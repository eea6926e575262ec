// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What both halves of the one-game guard (guardia_posix.cpp,
// guardia_windows.cpp) say to each other: a later start's question, the
// running game's answer, and how long the later start waits for it.

namespace mirlavoz::guardia {

inline constexpr char kPregunta[] = "al frente?\n";
inline constexpr char kRespuesta[] = "al frente\n";
inline constexpr int kEspera = 5000;  // ms a later start waits for its answer

}  // namespace mirlavoz::guardia
