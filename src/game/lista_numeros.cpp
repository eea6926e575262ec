// SPDX-License-Identifier: GPL-3.0-or-later
#include "lista_numeros.h"

namespace mirlavoz {

std::string TresCifras(int n) {
    // Digits overwrite the zeros from the right: 57 places 7, then 5, and leaves "057".
    std::string s(3, '0');
    for (int i = 2; i >= 0 && n > 0; --i, n /= 10)
        s[static_cast<size_t>(i)] = static_cast<char>('0' + n % 10);
    return s;
}

// An empty list yields one empty entry, in step with Entradas, which counts 1 for it.
std::vector<std::string> PartirLista(std::string_view lista) {
    std::vector<std::string> partes;
    size_t inicio = 0;
    for (;;) {
        const size_t punto = lista.find('.', inicio);
        partes.emplace_back(lista.substr(inicio, punto - inicio));
        if (punto == std::string_view::npos)
            return partes;
        inicio = punto + 1;
    }
}

int Entradas(std::string_view lista) {
    int n = 1;
    for (char c : lista)
        n += c == '.';
    return n;
}

std::string ListaVacia(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += i ? ".000" : "000";
    return s;
}

bool EstaEnLista(std::string_view lista, int n) {
    return lista.find(TresCifras(n)) != std::string_view::npos;
}

int ValorEntrada(std::string_view entrada) {
    // The length limit keeps v at 9999 or less, so the sum below cannot overflow.
    if (entrada.empty() || entrada.size() > 4)
        return 0;
    int v = 0;
    for (char c : entrada) {
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + (c - '0');
    }
    return v;
}

void ReemplazarTodo(std::string& texto, std::string_view sub, std::string_view por) {
    if (sub.empty())
        return;
    // The search resumes after the inserted text, so a por that contains sub cannot loop forever.
    for (size_t pos = texto.find(sub); pos != std::string::npos; pos = texto.find(sub, pos + por.size()))
        texto.replace(pos, sub.size(), por);
}

}  // namespace mirlavoz
