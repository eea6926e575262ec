// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks shared by the soaks: whether a game state is one the game can stand
// on, whether the file on disk brings it back, and the process's memory.

#include <QFile>
#include <QString>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "juego.h"
#include "lista_numeros.h"
#include "partida.h"
#include "preguntas_guion.h"

namespace mirlavoz::test {

inline long RssKb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

inline std::vector<std::string> Ordenada(const std::string& lista) {
    std::vector<std::string> v = PartirLista(lista);
    std::sort(v.begin(), v.end());
    return v;
}

// Empty when the game is sound; else what is wrong.
inline QString Fallo(const Juego& juego) {
    std::map<int, int> veces;
    int completos = 0;
    for (int d = 1; d <= kNumDobladores; ++d) {
        const std::string& lista = juego.Asignados(d);
        const int n = juego.NumeroCasillas(d);
        if (lista.size() != size_t(4 * n - 1) || Entradas(lista) != n)
            return QString("doblador %1 con forma ajena: %2").arg(d).arg(lista.c_str());
        for (const std::string& e : PartirLista(lista)) {
            if (e.size() != 3 || TresCifras(ValorEntrada(e)) != e || ValorEntrada(e) > kNumPersonajes)
                return QString("entrada mala en el doblador %1: %2").arg(d).arg(lista.c_str());
            if (ValorEntrada(e) && ++veces[ValorEntrada(e)] > 1)
                return QString("el personaje %1 está dos veces").arg(e.c_str());
        }
        const bool resuelto = Ordenada(lista) == Ordenada(juego.Solucion(d));
        completos += resuelto;
        // Moves keep every flag true, not only the shown dubber's.
        if (juego.DobladorCompleto(d) != resuelto)
            return QString("bandera del doblador %1 desfasada").arg(d);
    }
    Juego comprobado = juego;
    for (int d = 1; d <= kNumDobladores; ++d)
        comprobado.ComprobarCompletado(d);
    if (comprobado.Completados() != completos)
        return QString("%1 completos, la prueba cuenta %2").arg(completos).arg(comprobado.Completados());
    const int porcentaje = int(completos * 100.0 / kNumDobladores + 0.5);
    if (juego.Porcentaje() != porcentaje)
        return QString("porcentaje %1, esperado %2").arg(juego.Porcentaje()).arg(porcentaje);
    return {};
}

// What a fresh start would restore from the file on disk.
inline QString FalloAlCargar(const Juego& juego) {
    PreguntasGuion sinPreguntas;
    PartidaGuardada partida(sinPreguntas);
    Juego cargado;
    const bool hay = QFile::exists(RutaPartida());
    if (partida.fbolNuevaPartida(cargado) != hay || !sinPreguntas.mensajes.empty())
        return "la partida guardada no se carga";
    for (int d = 1; d <= kNumDobladores; ++d)
        if (cargado.Asignados(d) != juego.Asignados(d) || cargado.Completado(d) != juego.Completado(d))
            return QString("el archivo trae otro doblador %1: %2 en vez de %3")
                .arg(d)
                .arg(cargado.Asignados(d).c_str(), juego.Asignados(d).c_str());
    return {};
}

}  // namespace mirlavoz::test
