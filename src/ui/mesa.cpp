// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesa.h"

#include "partida.h"
#include "sonido.h"

namespace mirlavoz {

QString TextoPorcentaje(const Juego& juego) { return QStringLiteral("Completado: %1%").arg(juego.Porcentaje()); }

QString TextoDoblador(const Juego& juego, bool todo) {
    const int d = juego.DobladorActual();
    const int n = juego.NumeroCasillas(d);
    int llenas = 0;
    for (int i = 0; i < n; ++i)
        llenas += juego.Ocupante(d, i) > 0;
    const bool completo = juego.DobladorCompleto(d);
    QString texto = QStringLiteral("%1 de %2: %3, %4 casillas, %5 %6")
                        .arg(d)
                        .arg(kNumDobladores)
                        .arg(QString::fromStdString(juego.Doblador(d)))
                        .arg(n)
                        .arg(llenas)
                        .arg(llenas == 1 ? QStringLiteral("llena") : QStringLiteral("llenas"));
    if (todo)
        texto = QStringLiteral("Doblador ") + texto +
                (completo ? QStringLiteral(", completado. ") : QStringLiteral(", incompleto. ")) + TextoPorcentaje(juego);
    else if (completo)
        texto += QStringLiteral(", completado");
    return texto;
}

Mesa::Mesa(Sonido& sonido, PartidaGuardada& partida, Preguntas& preguntas)
    : mSonido(sonido), mPartida(partida), mPreguntas(preguntas) {}

bool Mesa::NuevaPartida() { return mPartida.fbolNuevaPartida(mJuego); }

bool Mesa::Reiniciar() { return mPartida.Reiniciar(mJuego); }

bool Mesa::EsperarGuardado() { return mPartida.EsperarGuardado(); }

void Mesa::Mostrar(int d, bool sonido) {
    const Sintonia sintonia = MostrarDoblador(mJuego, d, sonido);
    emit pintar(d);
    Sonar(sintonia);
}

void Mesa::Escuchar() { mSonido.ReproducirSonido(mJuego.DobladorActual()); }

void Mesa::Callar() { mSonido.PararSonido(); }

void Mesa::Sonar(Sintonia sintonia) {
    if (sintonia != Sintonia::Ninguna) {
        mSonido.PararSonido();
        mSonido.ReproducirSonido(int(sintonia));
    }
}

bool Mesa::Soltar(int i, int k) {
    const int antes = mJuego.Porcentaje();
    if (!mirlavoz::Soltar(mJuego, i, k, mPreguntas))
        return false;
    emit colocado();
    const int d = mJuego.DobladorActual();
    const Sintonia sintonia = MostrarDoblador(mJuego, d, true);
    // The disk is the slowest part of a move: it starts before the redraw.
    mPartida.GuardarSinEsperar(mJuego);
    emit pintar(d);
    emit refrescar();
    QString texto = mJuego.DobladorCompleto(d)
                        ? QString::fromStdString(mJuego.Doblador(d)) + QStringLiteral(": Completado correctamente!")
                        : QStringLiteral("%1 en la casilla %2").arg(QString::fromStdString(mJuego.Personaje(k))).arg(i + 1);
    if (sintonia == Sintonia::Juego)
        texto += QStringLiteral(" Has completado los %1 dobladores.").arg(kNumDobladores);
    AnunciarPorcentaje(texto, antes);
    // The jingle after the save: the move is on disk whatever the sound does.
    if (sintonia != Sintonia::Ninguna) {
        mPartida.EsperarGuardado();
        Sonar(sintonia);
    }
    return true;
}

bool Mesa::Quitar(int i) {
    const int antes = mJuego.Porcentaje();
    if (!mirlavoz::Quitar(mJuego, i, mPreguntas))
        return false;
    const int d = mJuego.DobladorActual();
    MostrarDoblador(mJuego, d, false);  // never a jingle after a removal
    mPartida.GuardarSinEsperar(mJuego);
    emit pintar(d);
    emit refrescar();
    AnunciarPorcentaje(QStringLiteral("Casilla %1 de %2, vacía").arg(i + 1).arg(mJuego.NumeroCasillas(d)), antes);
    return true;
}

void Mesa::AnunciarPorcentaje(QString texto, int antes) {
    if (mJuego.Porcentaje() != antes)
        texto += (texto.endsWith(QLatin1Char('!')) || texto.endsWith(QLatin1Char('.')) ? QStringLiteral(" ")
                                                                                        : QStringLiteral(". ")) +
                 TextoPorcentaje(mJuego);
    emit decir(texto);
}

}  // namespace mirlavoz
