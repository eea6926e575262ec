// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A scripted player: answers Yes/No questions from a list and records every
// message the game shows, with its kind.

#include <deque>
#include <string>
#include <vector>

#include "jugadas.h"

namespace mirlavoz::test {

class PreguntasGuion : public Preguntas {
public:
    struct Mensaje {
        char tipo;  // 'i' information, 'a' exclamation, 'p' question, 'n' question with No default
        std::string texto;
    };

    explicit PreguntasGuion(std::deque<bool> respuestas = {}) : respuestas(std::move(respuestas)) {}

    void informar(const std::string& texto) override { mensajes.push_back({'i', texto}); }
    void advertir(const std::string& texto) override { mensajes.push_back({'a', texto}); }
    bool preguntar(const std::string& texto, bool noPorDefecto) override {
        mensajes.push_back({noPorDefecto ? 'n' : 'p', texto});
        if (respuestas.empty())
            return false;  // an unexpected question reads as No and shows in the log
        const bool r = respuestas.front();
        respuestas.pop_front();
        return r;
    }

    std::deque<bool> respuestas;
    std::vector<Mensaje> mensajes;
};

}  // namespace mirlavoz::test
