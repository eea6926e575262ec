// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue, the fixed shuffle and the operations on the game state.

#include <QTest>

#include <set>

#include "catalogo_datos.h"
#include "estado.h"
#include "juego.h"
#include "lista_numeros.h"

using namespace mirlavoz;
using mirlavoz::test::PonerEstado;

// Checks the game state at its lowest level, without moves, questions or a window. The first two
// tests compare the written tables with what a Juego makes of them after the shuffle; the rest
// change a game's lists and flags and read them back. Tests with a _data partner run once per row,
// and each run builds its own Juego, so no row depends on another. Expected characters are taken
// from Solucion at run time because the shuffle renumbers them.
class TstJuego : public QObject {
    Q_OBJECT

private slots:
    void catalogoComoEscrito();
    void desordenConservaLasSoluciones();
    void listasNuevas();
    void colocarYQuitar_data();
    void colocarYQuitar();
    void completado_data();
    void completado();
    void completadoSigueAlDobladorVerdadero();
    void porcentaje_data();
    void porcentaje();
};

// The built catalogue is its data file's: names, slot counts, runs of
// consecutive photo numbers and the display order.
void TstJuego::catalogoComoEscrito() {
    const test::CatalogoDatos datos = test::LeerCatalogo();
    QCOMPARE(int(datos.dobladores.size()), kNumDobladores);
    int siguiente = 1;
    for (int d = 1; d <= kNumDobladores; ++d) {
        const auto& escrito = datos.dobladores[d - 1];
        QCOMPARE(QString::fromUtf8(kDobladoresEscritos[d - 1].nombre), escrito.nombre);
        const auto entradas = PartirLista(kDobladoresEscritos[d - 1].solucion);
        QCOMPARE(int(entradas.size()), int(escrito.personajes.size()));
        QVERIFY(int(entradas.size()) >= 1 && int(entradas.size()) <= kMaxRespuestas);
        for (size_t j = 0; j < entradas.size(); ++j) {
            QCOMPARE(QString::fromUtf8(kPersonajesEscritos[siguiente - 1]), escrito.personajes[int(j)]);
            QCOMPARE(ValorEntrada(entradas[j]), siguiente++);
        }
    }
    QCOMPARE(siguiente, kNumPersonajes + 1);
    QCOMPARE(std::strlen(kOrden), size_t(4 * kNumPersonajes - 1));
    const auto orden = PartirLista(kOrden);
    QCOMPARE(int(orden.size()), int(datos.orden.size()));
    for (size_t k = 0; k < orden.size(); ++k) QCOMPARE(ValorEntrada(orden[k]), datos.orden[int(k)]);
    std::set<std::string> nombres(kPersonajesEscritos.begin(), kPersonajesEscritos.end());
    QCOMPARE(int(nombres.size()), kNumPersonajes);
}

void TstJuego::desordenConservaLasSoluciones() {
    const Juego juego;
    std::set<int> fotos, vistos;
    for (int k = 1; k <= kNumPersonajes; ++k) {
        fotos.insert(juego.fintFoto(k));
        // The name follows the photo to its displayed number.
        QCOMPARE(juego.Personaje(k), std::string(kPersonajesEscritos[juego.fintFoto(k) - 1]));
    }
    // 102 different numbers with 1 as the lowest and 102 as the highest can only be 1 to 102, so
    // the shuffle loses and repeats no photo.
    QCOMPARE(int(fotos.size()), kNumPersonajes);
    QCOMPARE(*fotos.begin(), 1);
    QCOMPARE(*fotos.rbegin(), kNumPersonajes);
    QCOMPARE(juego.fintFoto(1), 76);  // first entry of the display order

    for (int d = 1; d <= kNumDobladores; ++d) {
        QCOMPARE(juego.NumeroCasillas(d), Entradas(kDobladoresEscritos[d - 1].solucion));
        for (const auto& e : PartirLista(juego.Solucion(d))) {
            QCOMPARE(e.size(), size_t(3));
            // insert reports false for a number already seen, which catches a character that the
            // shuffle gave to two dubbers or listed twice for one.
            QVERIFY2(vistos.insert(ValorEntrada(e)).second, e.c_str());
            // Displayed number k shows a photo that dubber d owned as written.
            QVERIFY(EstaEnLista(kDobladoresEscritos[d - 1].solucion, juego.fintFoto(ValorEntrada(e))));
        }
    }
    QCOMPARE(int(vistos.size()), kNumPersonajes);
    QCOMPARE(*vistos.rbegin(), kNumPersonajes);
}

void TstJuego::listasNuevas() {
    Juego juego;
    QCOMPARE(juego.Asignados(1), std::string("000.000.000.000"));
    QCOMPARE(juego.Asignados(5), std::string("000.000.000.000.000"));
    QCOMPARE(juego.Asignados(40), std::string("000.000.000"));
    QCOMPARE(juego.Asignados(4), std::string("000.000"));
    test::Completar(juego, 4);
    juego.NuevasListas();
    QCOMPARE(juego.Asignados(4), std::string("000.000"));
    QCOMPARE(juego.Completados(), 0);
    QCOMPARE(juego.Porcentaje(), 0);
    QCOMPARE(juego.DobladorActual(), 1);
}

// A state is written as "dubber=list" pairs parted by spaces. Dubbers whose slots are all 000 are
// left out, so an empty game is "".
void TstJuego::colocarYQuitar_data() {
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("operacion");  // "C d i k" place, "Q d k" remove
    QTest::addColumn<QString>("despues");
    QTest::addColumn<int>("dueno57");

    // Slots count from 0: slot 1 is the second entry.
    QTest::newRow("colocar en vacia") << "2=000.000.000" << "C 2 1 7" << "2=000.007.000" << 0;
    QTest::newRow("colocar sobrescribe") << "2=000.007.000" << "C 2 1 57" << "2=000.057.000" << 2;
    QTest::newRow("colocar en la ultima") << "5=000.000.000.000.000" << "C 5 4 102" << "5=000.000.000.000.102" << 0;
    QTest::newRow("quitar vacia el hueco") << "2=000.007.000" << "Q 2 7" << "" << 0;
    QTest::newRow("quitar lo ausente") << "2=057.007.000" << "Q 2 8" << "2=057.007.000" << 2;
    // The digits of 100 contain "10", yet only the entry 010 may be cleared.
    QTest::newRow("quitar entero, no parte") << "2=100.010.000" << "Q 2 10" << "2=100.000.000" << 0;
    // Removing from the empty dubber 1 changes nothing. The row is there for Dueno, which must
    // answer 3 when both 3 and 9 hold character 57.
    QTest::newRow("dueno es el primero") << "3=057.000.000.000 9=057.000" << "Q 1 1" << "3=057.000.000.000 9=057.000"
                                         << 3;
}

void TstJuego::colocarYQuitar() {
    QFETCH(QString, antes);
    QFETCH(QString, operacion);
    QFETCH(QString, despues);
    QFETCH(int, dueno57);
    Juego juego;
    PonerEstado(juego, antes);
    const QStringList op = operacion.split(' ');
    if (op[0] == "C")
        juego.Colocar(op[1].toInt(), op[2].toInt(), op[3].toInt());
    else
        juego.QuitarPersonaje(op[1].toInt(), op[2].toInt());
    QCOMPARE(mirlavoz::test::Estado(juego), despues);
    QCOMPARE(juego.Dueno(57), dueno57);
    // Dueno gives 0 for a character nobody holds, and fbolAsignado must agree with it.
    QCOMPARE(juego.fbolAsignado(57), dueno57 != 0);
}

void TstJuego::completado_data() {
    QTest::addColumn<int>("doblador");
    QTest::addColumn<QList<int>>("orden");  // positions of the solution's entries, -1 for empty
    QTest::addColumn<int>("ajeno");         // a character of another dubber placed in slot 0, or 0
    QTest::addColumn<bool>("completo");

    QTest::newRow("en orden") << 1 << QList<int>{0, 1, 2, 3} << 0 << true;
    QTest::newRow("al reves") << 1 << QList<int>{3, 2, 1, 0} << 0 << true;
    QTest::newRow("cinco barajados") << 5 << QList<int>{4, 0, 3, 1, 2} << 0 << true;
    QTest::newRow("dos") << 4 << QList<int>{1, 0} << 0 << true;
    QTest::newRow("un hueco vacio") << 1 << QList<int>{0, 1, -1, 3} << 0 << false;
    QTest::newRow("todo vacio") << 4 << QList<int>{-1, -1} << 0 << false;
    // The -1 leaves slot 0 empty for the foreign character, which is placed after the loop.
    QTest::newRow("uno de otro") << 4 << QList<int>{-1, 1} << 1 << false;
    // Both entries belong to the dubber, but one of the solution's two is missing, so checking
    // each slot's membership alone would not do.
    QTest::newRow("repetido") << 4 << QList<int>{1, 1} << 0 << false;
}

void TstJuego::completado() {
    QFETCH(int, doblador);
    QFETCH(QList<int>, orden);
    QFETCH(int, ajeno);
    QFETCH(bool, completo);
    Juego juego;
    test::Completar(juego, doblador);  // a stale flag, recomputed below
    juego.PonerAsignados(doblador, Juego().Asignados(doblador));
    const auto solucion = PartirLista(juego.Solucion(doblador));
    for (int i = 0; i < orden.size(); ++i)
        if (orden[i] >= 0)
            juego.Colocar(doblador, i, ValorEntrada(solucion[size_t(orden[i])]));
    if (ajeno)
        juego.Colocar(doblador, 0, ValorEntrada(PartirLista(juego.Solucion(doblador + 1))[0]));
    juego.ComprobarCompletado(doblador);
    QCOMPARE(juego.DobladorCompleto(doblador), completo);
    QCOMPARE(juego.Completado(doblador), std::string(completo ? "S" : ""));
}

// A character placed with a wrong dubber reports the state of its own dubber.
void TstJuego::completadoSigueAlDobladorVerdadero() {
    Juego juego;
    const int propio = ValorEntrada(PartirLista(juego.Solucion(4))[0]);
    juego.Colocar(7, 0, propio);
    juego.ComprobarCompletado(7);
    QVERIFY(!juego.fbolCompletado(propio));
    test::Completar(juego, 4);
    QVERIFY(juego.fbolCompletado(propio));
    QVERIFY(!juego.fbolCompletado(0));
}

// Each of the 40 dubbers is worth 2.5 points and halves go up: 35 give 87.5, shown as 88. The row
// for one dubber also rules out rounding halves to even, which would give 2.
void TstJuego::porcentaje_data() {
    QTest::addColumn<int>("completos");
    QTest::addColumn<int>("porcentaje");
    QTest::newRow("ninguno") << 0 << 0;
    QTest::newRow("uno, 2.5 sube") << 1 << 3;
    QTest::newRow("dos, exacto") << 2 << 5;
    QTest::newRow("tres, 7.5 sube") << 3 << 8;
    QTest::newRow("veinte") << 20 << 50;
    QTest::newRow("treinta y cinco") << 35 << 88;
    QTest::newRow("treinta y nueve") << 39 << 98;
    QTest::newRow("todos") << 40 << 100;
}

void TstJuego::porcentaje() {
    QFETCH(int, completos);
    QFETCH(int, porcentaje);
    Juego juego;
    for (int d = 1; d <= completos; ++d)
        test::Completar(juego, d);
    QCOMPARE(juego.Completados(), completos);
    QCOMPARE(juego.Porcentaje(), porcentaje);
}

QTEST_APPLESS_MAIN(TstJuego)
#include "tst_juego.moc"
