// SPDX-License-Identifier: GPL-3.0-or-later
// The moves: what a drop and a removal ask, and what they leave behind.

#include <QTest>

#include "estado.h"
#include "juego.h"
#include "jugadas.h"
#include "lista_numeros.h"
#include "preguntas_guion.h"

using namespace mirlavoz;
using mirlavoz::test::Estado;
using mirlavoz::test::PonerEstado;
using mirlavoz::test::PreguntasGuion;

namespace {
// "{k}", "{o}" and "{b}" in an expected text stand for the names of the
// dropped character, the occupant and the other dubber.
QStringList Textos(const Juego& juego, const QStringList& plantillas, int k, int o, int b) {
    QStringList out;
    // Takes each template by value, since replace changes it in place.
    for (QString t : plantillas) {
        t.replace("{k}", QString::fromStdString(juego.Personaje(k)));
        // Zero means that the row has no occupant. The name is not looked up, and an "{o}" left in
        // the text would make the comparison fail.
        if (o)
            t.replace("{o}", QString::fromStdString(juego.Personaje(o)));
        if (b)
            t.replace("{b}", QString::fromStdString(juego.Doblador(b)));
        out << t;
    }
    return out;
}

// Turns each box into its kind letter, a colon and its text, as in "p:...", so that one list
// comparison covers kind, wording, number and order.
QStringList Mostrados(const PreguntasGuion& p) {
    QStringList out;
    for (const auto& m : p.mensajes)
        out << QString(QChar(m.tipo)) + ':' + QString::fromStdString(m.texto);
    return out;
}

std::deque<bool> Respuestas(const QList<bool>& r) { return std::deque<bool>(r.cbegin(), r.cend()); }

// The index is not checked, so i must be a slot that the list has.
int Entrada(const std::string& lista, int i) { return ValorEntrada(PartirLista(lista)[size_t(i)]); }
}  // namespace

// Runs the rules with a scripted player in place of message boxes. A row gives the state before,
// the move and the answers; the test then compares the returned value, the questions asked and the
// state left behind. The last test chains the same calls into a whole game.
class TstJugadas : public QObject {
    Q_OBJECT

private slots:
    void soltar_data();
    void soltar();
    void quitar_data();
    void quitar();
    void vecino_data();
    void vecino();
    void sintonias_data();
    void sintonias();
    void partidaCompleta();
};

void TstJugadas::soltar_data() {
    QTest::addColumn<QString>("antes");  // dubber 2, three slots, is on show
    QTest::addColumn<int>("hueco");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("o");  // occupant of the slot, for the texts
    QTest::addColumn<int>("b");  // dubber that holds k, for the texts
    QTest::addColumn<QList<bool>>("respuestas");
    QTest::addColumn<QStringList>("mensajes");
    QTest::addColumn<QString>("despues");
    QTest::addColumn<bool>("cambia");

    // Compared character by character with what the rules ask, so the \r\n and the spelling have
    // to match too.
    const QString conOtro = "p:El personaje '{k}' ya está asigando a '{b}'.\r\n¿Quieres asignárselo a este doblador?";
    const QString conOtroOcupado =
        "p:El personaje '{k}' ya está asigando a '{b}'.\r\n¿Quieres asignárselo a este doblador en lugar de '{o}'?";
    const QString sustituir = "p:¿Quieres sustituir a '{o}' por '{k}'?";
    const QString yaAqui = "i:El personaje '{k}' ya está asigando a este doblador.";

    QTest::newRow("libre en hueco vacio: sin preguntas")
        << "" << 0 << 57 << 0 << 0 << QList<bool>{} << QStringList{} << "2=057.000.000" << true;
    // A character this dubber already has does not move to the other slot; the player is only
    // told.
    QTest::newRow("ya aqui, en otro hueco") << "2=057.000.000" << 1 << 57 << 0 << 0 << QList<bool>{}
                                            << QStringList{yaAqui} << "2=057.000.000" << false;
    QTest::newRow("ya aqui, en su propio hueco") << "2=000.000.057" << 2 << 57 << 57 << 0 << QList<bool>{}
                                                 << QStringList{yaAqui} << "2=000.000.057" << false;
    // After the Yes, dubber 9 has nothing left and so drops out of the state text.
    QTest::newRow("con otro, hueco vacio, si") << "9=057.000" << 1 << 57 << 0 << 9 << QList<bool>{true}
                                               << QStringList{conOtro} << "2=000.057.000" << true;
    QTest::newRow("con otro, hueco vacio, no") << "9=057.000" << 1 << 57 << 0 << 9 << QList<bool>{false}
                                               << QStringList{conOtro} << "9=057.000" << false;
    // A single question covers both taking 57 from dubber 9 and putting out character 10, who then
    // belongs to nobody.
    QTest::newRow("con otro, hueco ocupado, si: el ocupante queda libre")
        << "2=010.000.000 9=000.057" << 0 << 57 << 10 << 9 << QList<bool>{true} << QStringList{conOtroOcupado}
        << "2=057.000.000" << true;
    QTest::newRow("con otro, hueco ocupado, no") << "2=010.000.000 9=000.057" << 0 << 57 << 10 << 9
                                                 << QList<bool>{false} << QStringList{conOtroOcupado}
                                                 << "2=010.000.000 9=000.057" << false;
    // With two holders, the question names the first, 3, and only 3 loses the character; dubber 9
    // keeps its entry.
    QTest::newRow("con el primero de dos") << "2=010.000.000 3=057.000.000.000 9=000.057" << 0 << 57 << 10 << 3
                                           << QList<bool>{true} << QStringList{conOtroOcupado}
                                           << "2=057.000.000 9=000.057" << true;
    QTest::newRow("libre, hueco ocupado, si") << "2=010.000.000" << 0 << 57 << 10 << 0 << QList<bool>{true}
                                              << QStringList{sustituir} << "2=057.000.000" << true;
    QTest::newRow("libre, hueco ocupado, no") << "2=010.000.000" << 0 << 57 << 10 << 0 << QList<bool>{false}
                                              << QStringList{sustituir} << "2=010.000.000" << false;
    // 103 is the first number past the last character.
    QTest::newRow("numero fuera de rango") << "" << 0 << 103 << 0 << 0 << QList<bool>{} << QStringList{} << ""
                                           << false;
    // Zero marks an empty slot in the lists, so it cannot be dropped as a character.
    QTest::newRow("numero cero") << "" << 0 << 0 << 0 << 0 << QList<bool>{} << QStringList{} << "" << false;
    // Dubber 2 has slots 0 to 2, which makes 3 the first index to refuse.
    QTest::newRow("hueco que el doblador no tiene")
        << "" << 3 << 57 << 0 << 0 << QList<bool>{} << QStringList{} << "" << false;
}

void TstJugadas::soltar() {
    QFETCH(QString, antes);
    QFETCH(int, hueco);
    QFETCH(int, k);
    QFETCH(int, o);
    QFETCH(int, b);
    QFETCH(QList<bool>, respuestas);
    QFETCH(QStringList, mensajes);
    QFETCH(QString, despues);
    QFETCH(bool, cambia);

    Juego juego;
    PonerEstado(juego, antes);
    // Soltar takes no dubber: it acts on the current one, so this has to be set before the move.
    juego.PonerDobladorActual(2);
    PreguntasGuion preguntas(Respuestas(respuestas));
    QCOMPARE(Soltar(juego, hueco, k, preguntas), cambia);
    // A number out of range has no name to put in the templates, so Textos is skipped and the
    // row's list, empty in those rows, is compared as it stands.
    QCOMPARE(Mostrados(preguntas), k >= 1 && k <= kNumPersonajes ? Textos(juego, mensajes, k, o, b) : mensajes);
    QCOMPARE(Estado(juego), despues);
    // An answer left over means that the rules asked fewer questions than the row expects.
    QVERIFY(preguntas.respuestas.empty());
}

void TstJugadas::quitar_data() {
    QTest::addColumn<QString>("antes");  // dubber 2 on show
    QTest::addColumn<int>("hueco");
    QTest::addColumn<QList<bool>>("respuestas");
    QTest::addColumn<bool>("pregunta");
    QTest::addColumn<QString>("despues");

    QTest::newRow("hueco vacio: nada") << "2=000.057.000" << 0 << QList<bool>{} << false << "2=000.057.000";
    QTest::newRow("lleno, si") << "2=000.057.000" << 1 << QList<bool>{true} << true << "";
    QTest::newRow("lleno, no") << "2=000.057.000" << 1 << QList<bool>{false} << true << "2=000.057.000";
    // Slot 2 holds 11; its neighbours 10 and 57 and dubber 9's list must come through unchanged.
    QTest::newRow("solo ese hueco") << "2=010.057.011 9=000.012" << 2 << QList<bool>{true} << true
                                    << "2=010.057.000 9=000.012";
}

void TstJugadas::quitar() {
    QFETCH(QString, antes);
    QFETCH(int, hueco);
    QFETCH(QList<bool>, respuestas);
    QFETCH(bool, pregunta);
    QFETCH(QString, despues);

    Juego juego;
    PonerEstado(juego, antes);
    juego.PonerDobladorActual(2);
    // Read before the removal, which may empty the slot and with it the name expected in the
    // question.
    const int o = Entrada(juego.Asignados(2), hueco);
    PreguntasGuion preguntas(Respuestas(respuestas));
    // Quitar must return true just when the state changes. C++ does not fix which argument is
    // evaluated first, so Estado may be read before or after the removal; despues != antes gives
    // the row's expectation either way.
    QCOMPARE(Quitar(juego, hueco, preguntas), Estado(juego) != antes || despues != antes);
    QCOMPARE(Mostrados(preguntas),
             pregunta ? Textos(juego, {"p:¿Quieres quitar a '{k}'?"}, o, 0, 0) : QStringList{});
    QCOMPARE(Estado(juego), despues);
}

// Dubbers form a ring numbered from 1, so a step past 40 lands on 1 and a step back from 1 lands
// on 40.
void TstJugadas::vecino_data() {
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("direccion");
    QTest::addColumn<int>("esperado");
    QTest::newRow("siguiente") << 7 << 1 << 8;
    QTest::newRow("siguiente de 40 es 1") << 40 << 1 << 1;
    QTest::newRow("anterior") << 7 << -1 << 6;
    QTest::newRow("anterior de 1 es 40") << 1 << -1 << 40;
}

void TstJugadas::vecino() {
    QFETCH(int, d);
    QFETCH(int, direccion);
    QFETCH(int, esperado);
    QCOMPARE(Vecino(d, direccion), esperado);
}

void TstJugadas::sintonias_data() {
    QTest::addColumn<int>("completosAntes");  // dubbers 1..n already complete
    QTest::addColumn<bool>("completa");       // whether the move completes dubber 40
    QTest::addColumn<bool>("sonido");
    QTest::addColumn<int>("sintonia");
    // The last column is the numeric value of Sintonia: 0 for no tune, 41 when a dubber is
    // completed, 42 when that also completes the game.
    QTest::newRow("incompleto") << 0 << false << true << 0;
    QTest::newRow("completa uno") << 0 << true << true << 41;
    QTest::newRow("completa el cuadragesimo") << 39 << true << true << 42;
    QTest::newRow("sin sonido no suena") << 39 << true << false << 0;
}

void TstJugadas::sintonias() {
    QFETCH(int, completosAntes);
    QFETCH(bool, completa);
    QFETCH(bool, sonido);
    QFETCH(int, sintonia);
    Juego juego;
    for (int d = 1; d <= completosAntes; ++d)
        test::Completar(juego, d);
    if (completa)
        juego.PonerAsignados(40, juego.Solucion(40));
    QCOMPARE(int(MostrarDoblador(juego, 40, sonido)), sintonia);
    QCOMPARE(juego.DobladorActual(), 40);
    QCOMPARE(juego.DobladorCompleto(40), completa);
}

// A whole game through the rules alone: each dubber filled from its solution,
// in reverse, after a wrong first guess that has to be moved away again.
void TstJugadas::partidaCompleta() {
    Juego juego;
    PreguntasGuion preguntas;
    for (int d = 1; d <= kNumDobladores; ++d) {
        MostrarDoblador(juego, d, false);
        const auto solucion = PartirLista(juego.Solucion(d));
        const int n = int(solucion.size());
        if (d < kNumDobladores) {
            // A character of the next dubber placed here first...
            const int ajeno = ValorEntrada(PartirLista(juego.Solucion(d + 1))[0]);
            // Slot 0 is empty and the character still free, so the drop asks nothing and needs no
            // scripted answer.
            QVERIFY(Soltar(juego, 0, ajeno, preguntas));
            QCOMPARE(int(MostrarDoblador(juego, d, true)), 0);
        }
        // Slots go from last to first while the solution goes from first to last: with four slots,
        // slot 3 gets entry 0 and slot 0 gets entry 3. Slot 0, where the wrong guess sits, is thus
        // the last one filled.
        for (int i = n - 1; i >= 0; --i) {
            // Set afresh each time because only the drop on the occupied slot 0 uses it up.
            preguntas.respuestas = {true};  // ...is replaced without trace
            QVERIFY(Soltar(juego, i, ValorEntrada(solucion[size_t(n - 1 - i)]), preguntas));
            const Sintonia s = MostrarDoblador(juego, d, true);
            // A tune is due only with the last slot filled, and the last dubber brings the whole
            // game's tune instead of its own.
            const Sintonia esperada =
                i > 0 ? Sintonia::Ninguna : d == kNumDobladores ? Sintonia::Juego : Sintonia::Doblador;
            QCOMPARE(s, esperada);
        }
        QCOMPARE(juego.Completados(), d);
    }
    QCOMPARE(juego.Porcentaje(), 100);
    for (int k = 1; k <= kNumPersonajes; ++k)
        QVERIFY(juego.fbolCompletado(k));
}

QTEST_APPLESS_MAIN(TstJugadas)
#include "tst_jugadas.moc"
