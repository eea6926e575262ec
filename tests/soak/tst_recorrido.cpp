// SPDX-License-Identifier: GPL-3.0-or-later
// A long random game through the moves and the real saved game. After every
// move the state must still be one the game can stand on, and the file on
// disk must bring it back exactly. Replay a failure with MIRLAVOZ_SEMILLA.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <random>

#include "juego.h"
#include "juego_sano.h"
#include "jugadas.h"
#include "lista_numeros.h"
#include "partida.h"
#include "preguntas_guion.h"

using namespace mirlavoz;
using mirlavoz::test::Fallo;
using mirlavoz::test::FalloAlCargar;
using mirlavoz::test::RssKb;

namespace {
constexpr int kJugadas = 5000;
constexpr unsigned kSemilla = 20241221;

// The player: Yes or No at random; every message is kept for the checks.
class PreguntasAlAzar : public Preguntas {
public:
    explicit PreguntasAlAzar(std::mt19937& azar) : mAzar(azar) {}
    void informar(const std::string&) override { ++informaciones; }
    void advertir(const std::string& texto) override { advertencias.push_back(texto); }
    bool preguntar(const std::string&, bool) override {
        ++preguntas;
        return mAzar() % 2;
    }
    int informaciones = 0;
    int preguntas = 0;
    std::vector<std::string> advertencias;

private:
    std::mt19937& mAzar;
};

}  // namespace

class TstRecorrido : public QObject {
    Q_OBJECT

private slots:
    void partidaLargaAlAzar();
};

void TstRecorrido::partidaLargaAlAzar() {
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(cache.path()));
    const unsigned semilla = qEnvironmentVariableIsSet("MIRLAVOZ_SEMILLA")
                                 ? qEnvironmentVariable("MIRLAVOZ_SEMILLA").toUInt()
                                 : kSemilla;
    qInfo("semilla %u (MIRLAVOZ_SEMILLA=%u la repite)", semilla, semilla);
    std::mt19937 azar(semilla);
    PreguntasAlAzar preguntas(azar);
    PartidaGuardada partida(preguntas);
    Juego juego;
    QVERIFY(!partida.fbolNuevaPartida(juego));
    MostrarDoblador(juego, 1, false);

    std::map<QString, int> cuenta;
    long rssInicio = 0;
    for (int jugada = 1; jugada <= kJugadas; ++jugada) {
        if (jugada == 100)
            rssInicio = RssKb();  // once the allocator has settled
        const int d = juego.DobladorActual();
        const unsigned tirada = azar() % 100;
        if (tirada < 50) {
            // Half the time one of this dubber's own characters, so that
            // dubbers get completed; now and then a number off the grid.
            int k = int(azar() % kNumPersonajes) + 1;
            if (azar() % 2) {
                const std::vector<std::string> suyos = PartirLista(juego.Solucion(d));
                k = ValorEntrada(suyos[azar() % suyos.size()]);
            }
            int i = int(azar() % unsigned(juego.NumeroCasillas(d)));
            if (azar() % 50 == 0)
                (azar() % 2 ? k : i) = azar() % 2 ? kNumPersonajes + 1 : -1;
            if (k >= 1 && k <= kNumPersonajes && juego.fbolCompletado(k)) {
                ++cuenta["arrastre negado (doblador completo)"];  // the grid does not let it go
            } else if (Soltar(juego, i, k, preguntas)) {
                ++cuenta["colocación"];
                if (MostrarDoblador(juego, d, true) != Sintonia::Ninguna)
                    ++cuenta["sintonía de doblador completo"];
                partida.GuardarPartida(juego);
            } else {
                ++cuenta["colocación sin cambios"];
            }
        } else if (tirada < 70) {
            const int i = int(azar() % unsigned(juego.NumeroCasillas(d)));
            if (Quitar(juego, i, preguntas)) {
                ++cuenta["retirada"];
                MostrarDoblador(juego, d, false);
                partida.GuardarPartida(juego);
            } else {
                ++cuenta["retirada sin cambios"];
            }
        } else if (tirada < 99) {
            ++cuenta["navegación"];
            MostrarDoblador(juego, Vecino(d, azar() % 2 ? 1 : -1), false);
        } else {
            ++cuenta["reinicio"];
            if (partida.Reiniciar(juego))
                MostrarDoblador(juego, 1, false);
        }
        QString fallo = Fallo(juego);
        if (fallo.isEmpty())
            fallo = FalloAlCargar(juego);
        QVERIFY2(fallo.isEmpty(), qPrintable(QString("semilla %1, jugada %2: %3").arg(semilla).arg(jugada).arg(fallo)));
        if (!preguntas.advertencias.empty())
            QFAIL(qPrintable(QString("jugada %1: %2").arg(jugada).arg(preguntas.advertencias.front().c_str())));
        cuenta["máximo de completos a la vez"] = std::max(cuenta["máximo de completos a la vez"], juego.Completados());
    }
    const long rssFin = RssKb();
    for (const auto& [que, veces] : cuenta)
        qInfo("%s: %d", qPrintable(que), veces);
    qInfo("preguntas %d, informaciones %d", preguntas.preguntas, preguntas.informaciones);
    qInfo("RSS tras 100 jugadas %ld kB, tras %d jugadas %ld kB", rssInicio, kJugadas, rssFin);
}

QTEST_GUILESS_MAIN(TstRecorrido)
#include "tst_recorrido.moc"
