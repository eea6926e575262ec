// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Number lists: three-digit, zero-padded entries joined by "." ("000.057.000").
// "000" is an empty slot. The saved game stores these texts as they stand.

#include <string>
#include <string_view>
#include <vector>

namespace mirlavoz {

// Format mask "000"; n is 0..999.
std::string TresCifras(int n);
std::vector<std::string> PartirLista(std::string_view lista);
int Entradas(std::string_view lista);
// n entries of "000".
std::string ListaVacia(int n);
// A search for the three-digit form can only match a whole entry.
bool EstaEnLista(std::string_view lista, int n);
// Plain numeric conversion of an entry; 0 for anything that is not digits.
int ValorEntrada(std::string_view entrada);
// Replaces every occurrence of sub in text.
void ReemplazarTodo(std::string& texto, std::string_view sub, std::string_view por);

}  // namespace mirlavoz
