// SPDX-License-Identifier: GPL-3.0-or-later
// A long random game played through the real window: drags picked up from
// the grid and dropped on the answer slots, real message boxes answered at
// random, double-clicks, navigation, restarts, the scroll bar, the sound
// button, and drops no player could make. A model game, played with the same
// answers through the rules alone, says what each move should have done.
// After every move the window must show that game, the boxes must be the ones
// the rules ask, and the file on disk must bring the game back.
// Replay a failure with MIRLAVOZ_SEMILLA; MIRLAVOZ_JUGADAS sets the length.

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <map>
#include <random>

#include "arrastre.h"
#include "controles.h"
#include "controles_prueba.h"
#include "frm_main.h"
#include "juego_sano.h"
#include "jugadas.h"
#include "lista_numeros.h"
#include "partida.h"
#include "preguntas_guion.h"
#include "recursos.h"
#include "reproductor_falso.h"
#include "ventana_prueba.h"
#include "wav.h"
#include "sonido.h"

using namespace mirlavoz;
using test::Fallo;
using namespace test::controles;
using test::FalloAlCargar;
using test::RssKb;
using test::Caja;
using test::Contestador;
using test::Soltar;

namespace {
// Moves played when MIRLAVOZ_JUGADAS is not set.
constexpr int kJugadas = 2000;
constexpr unsigned kSemilla = 20250307;

// A missing file gives a marker text instead of empty bytes, so a file that appears or vanishes
// between two calls shows up as a difference.
QByteArray Archivo() {
    QFile f(RutaPartida());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sin archivo)");
}

// What the window must show for box kind tipo of the scripted player.
struct CajaEsperada {
    QMessageBox::Icon icono;
    QMessageBox::StandardButtons botones;
    QMessageBox::StandardButton porDefecto;
};
// Both question kinds offer Yes and No and differ in the default button: 'p' proposes Yes, while
// the restart question, 'n', falls to the last case and proposes No.
CajaEsperada Esperada(char tipo) {
    switch (tipo) {
    case 'i': return {QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok};
    case 'a': return {QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok};
    case 'p': return {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
    default: return {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
    }
}

QString Nombre(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Keeps two games in step: the window's own and a model driven by the rules alone. In each move
// that can ask something, the model goes first with random answers; the boxes it records become
// the answers waiting for the window's real ones. The window then gets the matching mouse, drop or
// menu event. At the end of the move the boxes, both games, the widgets, the sounds and the saved
// file are compared, and the first difference ends the run with its seed and move.
class TstRecorridoVentana : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void partidaLargaPorLaVentana();

private:
    // Empty when the window shows game j; else what differs.
    QString FalloDeLaVentana(const frmMain& v, const Juego& j);
    // Reference pictures of the two frames, made once in initTestCase and compared pixel by pixel
    // with what the grid shows.
    QImage mHecho;
    QImage mUsado;
};

// The offscreen platform says this at every box; it drowns the figures.
QtMessageHandler gAnterior = nullptr;
// Qt takes a plain function as handler, so the one it replaces is kept in a global. All other
// messages are passed on to it.
void SinRuido(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (!texto.contains("does not support propagateSizeHints"))
        gAnterior(tipo, contexto, texto);
}

void TstRecorridoVentana::initTestCase() {
    gAnterior = qInstallMessageHandler(SinRuido);
    recursos::Inicializar();
    // Every photo once, both renders, so the memory figures do not count
    // what a first decode leaves behind.
    for (int f = 1; f <= kNumPersonajes; ++f) {
        recursos::Foto(f);
        recursos::Foto(f, 2.0);
    }
    mHecho = recursos::MarcaHecho().toImage();
    mUsado = recursos::MarcaUsado().toImage();
}

QString TstRecorridoVentana::FalloDeLaVentana(const frmMain& v, const Juego& j) {
    const int d = j.DobladorActual();
    const bool completo = j.DobladorCompleto(d);
    const QString nombre = QString::number(d) + ".- " + Nombre(j.Doblador(d)).toUpper() +
                           (completo ? ": Completado correctamente!" : "");
    if (lblNombre(v)->text() != nombre)
        return "lblNombre dice " + lblNombre(v)->text() + " en vez de " + nombre;
    const QColor relleno = completo ? QColor(0xC0, 0xFF, 0xC0) : QColor(0xFF, 0xC0, 0xC0);
    if (shpDoblador(v)->grab().toImage().pixelColor(5, 5) != relleno)
        return "el panel no tiene el color del doblador";
    if (lblPorcentaje(v)->text() != QString("Completado: %1%").arg(j.Porcentaje()))
        return "lblPorcentaje dice " + lblPorcentaje(v)->text();

    const int n = j.NumeroCasillas(d);
    const auto entradas = PartirLista(j.Asignados(d));
    for (int i = 0; i < kMaxRespuestas; ++i) {
        const CasillaRespuesta* casilla = imgRespuesta(v, i);
        if (casilla->isVisible() != (i < n))
            return QString("casilla %1 %2").arg(i).arg(i < n ? "oculta" : "visible");
        if (i >= n)
            continue;
        const int k = ValorEntrada(entradas[size_t(i)]);
        const QString ayuda = k ? Nombre(j.Personaje(k)) : QString();
        if (casilla->toolTip() != ayuda)
            return QString("casilla %1 con la ayuda '%2' en vez de '%3'").arg(i).arg(casilla->toolTip(), ayuda);
        if (casilla->pixmap().isNull() != (k == 0))
            return QString("casilla %1 con otra imagen").arg(i);
    }

    const int valor = VScroll1(v)->value();
    if (valor < 1 || valor > 14)
        return QString("barra en %1").arg(valor);
    for (int i = 0; i < 24; ++i) {
        const int b = i;
        const int k = (valor - 1) * 6 + i + 1;
        const QString ayuda = QString::number(k) + ": " + Nombre(j.Personaje(k));
        if (foto(v, b)->Tag != k || foto(v, b)->toolTip() != ayuda || !foto(v, b)->ArrastreAutomatico ||
            foto(v, b)->pixmap().isNull() || !imgFoto(v, b)->isVisible())
            return QString("caja %1 no muestra al personaje %2").arg(i).arg(k);
        const ImagenArrastrable* marca = Image1(v, b);
        if (marca->isVisible() != j.fbolAsignado(k))
            return QString("marco del personaje %1 %2").arg(k).arg(marca->isVisible() ? "de más" : "que falta");
        if (!marca->isVisible()) {
            if (marca->Tag != -1 || !marca->toolTip().isEmpty() || marca->ArrastreAutomatico)
                return QString("marco oculto del personaje %1 aún activo").arg(k);
            continue;
        }
        const bool verde = j.fbolCompletado(k);
        if (marca->Tag != k || marca->toolTip() != ayuda || marca->ArrastreAutomatico == verde ||
            marca->pixmap().toImage() != (verde ? mHecho : mUsado))
            return QString("marco del personaje %1 debería ser %2").arg(k).arg(verde ? "verde" : "rojo");
    }
    return {};
}

void TstRecorridoVentana::partidaLargaPorLaVentana() {
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(cache.path()));
    const unsigned semilla = qEnvironmentVariableIsSet("MIRLAVOZ_SEMILLA")
                                 ? qEnvironmentVariable("MIRLAVOZ_SEMILLA").toUInt()
                                 : kSemilla;
    const int jugadas = qEnvironmentVariableIsSet("MIRLAVOZ_JUGADAS")
                            ? qEnvironmentVariable("MIRLAVOZ_JUGADAS").toInt()
                            : kJugadas;
    qInfo("semilla %u (MIRLAVOZ_SEMILLA=%u la repite), %d jugadas", semilla, semilla, jugadas);
    std::mt19937 azar(semilla);
    auto moneda = [&] { return bool(azar() % 2); };

    test::ReproductorFalso reproductor;
    Sonido sonido(reproductor, [](int) { return test::Wav8(QByteArray(800, char(0x80)), 8000); });
    Contestador contestador;
    PreguntasVentana preguntas(nullptr);
    PartidaGuardada partida(preguntas);
    frmMain v(sonido, partida, preguntas);
    QVERIFY(!v.fbolNuevaPartida());
    v.show();
    Juego modelo;  // the same game, played through the rules alone
    MostrarDoblador(modelo, 1, false);

    std::map<QString, int> cuenta;
    QStringList memoria;  // RSS as the game goes on
    for (int jugada = 1; jugada <= jugadas; ++jugada) {
        if (jugada == 50 || jugada % 500 == 0)
            memoria << QString("%1: %2 kB").arg(jugada).arg(RssKb());
        const QString donde = QString("semilla %1, jugada %2: ").arg(semilla).arg(jugada);
        const int d = modelo.DobladorActual();
        const int n = modelo.NumeroCasillas(d);
        const QByteArray archivoAntes = Archivo();
        const int sonidosAntes = int(reproductor.registro.size());
        QStringList sonidos;  // what the playback service should hear, in order
        // The model's boxes of this move, and the answers given to them.
        test::PreguntasGuion guion;
        QList<QMessageBox::StandardButton> respuestas;
        auto Guion = [&] {
            guion.mensajes.clear();
            guion.respuestas = {moneda(), moneda()};
            return guion.respuestas;
        };
        auto Respuestas = [&](const std::deque<bool>& dadas) {
            size_t q = 0;
            for (const auto& m : guion.mensajes)
                respuestas << (m.tipo == 'i' || m.tipo == 'a' ? QMessageBox::Ok
                               : dadas[q++]                     ? QMessageBox::Yes
                                                                : QMessageBox::No);
        };
        auto Jingle = [&](Sintonia s) {
            if (s == Sintonia::Ninguna)
                return;
            ++cuenta[s == Sintonia::Juego ? "sintonía del juego completo" : "sintonía de doblador completo"];
            sonidos << "stop" << QString("play Mirlavoz_Doblaje_1_%1.wav").arg(int(s));
        };
        contestador.Preparar({});  // no box unless the move's rules ask one
        bool cambia = false;
        bool borrado = false;  // a restart throws the file away
        const unsigned tirada = azar() % 100;

        if (tirada < 45) {
            // A drag picked up from the grid: half the time one of this
            // dubber's own characters, so that dubbers get completed. The bar
            // goes to a page that shows it, then the press and move.
            int k = int(azar() % kNumPersonajes) + 1;
            if (moneda()) {
                const auto suyos = PartirLista(modelo.Solucion(d));
                k = ValorEntrada(suyos[azar() % suyos.size()]);
            }
            const int fila = (k - 1) / 6 + 1;
            const int desde = std::max(1, fila - 3), hasta = std::min(14, fila);
            VScroll1(v)->setValue(desde + int(azar() % unsigned(hasta - desde + 1)));
            const int b = k - (VScroll1(v)->value() - 1) * 6 - 1;
            const QPoint p(20 + int(azar() % 40), 20 + int(azar() % 40));
            QWidget* tope = imgFoto(v, b)->childAt(p);  // what the mouse lands on
            QVERIFY2(tope == foto(v, b) || tope == Image1(v, b), qPrintable(donde + "la caja no tiene foto"));
            const QPoint en = tope->mapFrom(imgFoto(v, b), p);
            QTest::mousePress(tope, Qt::LeftButton, {}, en);
            QTest::mouseMove(tope, en + QPoint(12, 9));
            QTest::mouseRelease(tope, Qt::LeftButton, {}, en + QPoint(12, 9));
            QDrag* arrastre = tope->findChild<QDrag*>(QString(), Qt::FindDirectChildrenOnly);
            const bool verde = modelo.fbolCompletado(k);
            QVERIFY2(bool(arrastre) != verde,
                     qPrintable(donde + QString("el personaje %1 %2").arg(k).arg(verde ? "se arrastra con marco verde"
                                                                                      : "no se deja arrastrar")));
            if (!arrastre) {
                ++cuenta["arrastre negado (marco verde)"];
            } else {
                QMimeData datos;
                for (const QString& tipo : arrastre->mimeData()->formats())
                    datos.setData(tipo, arrastre->mimeData()->data(tipo));
                delete arrastre;
                QCOMPARE(PersonajeArrastrado(&datos), k);
                int i = int(azar() % unsigned(n));
                if (azar() % 3) {
                    // Mostly a slot whose occupant is not one of the dubber's
                    // own, as a player closing in on the answer would.
                    for (int c = 0; c < n; ++c) {
                        const int o = modelo.Ocupante(d, c);
                        if (!o || modelo.Solucion(d).find(TresCifras(o)) == std::string::npos) {
                            i = c;
                            break;
                        }
                    }
                }
                const auto dadas = Guion();
                cambia = mirlavoz::Soltar(modelo, i, k, guion);
                Respuestas(dadas);
                if (cambia)
                    Jingle(MostrarDoblador(modelo, d, true));
                contestador.Preparar(respuestas);
                QVERIFY2(Soltar(imgRespuesta(v, i), datos), qPrintable(donde + "la casilla no acepta"));
                ++cuenta[cambia ? "colocación" : "colocación sin cambios"];
            }
        } else if (tirada < 50) {
            // Drops no grid can make: other programs' data, our type with a
            // number that is no character, a slot that is not on show.
            QMimeData datos;
            int i = int(azar() % unsigned(n));
            const char* const malos[] = {"0", "103", "-5", "999", "99999999999999999999", "5a", "", " 5", "+5",
                                         "0x1", "1e2", "5\n", "\xff\xfe"};
            QWidget* destino = nullptr;
            const unsigned que = azar() % 5;
            if (que == 0) {
                datos.setText("57");
                ++cuenta["ajeno: texto"];
            } else if (que == 1) {
                datos.setData("text/uri-list", "file:///etc/passwd\r\n");
                ++cuenta["ajeno: archivo"];
            } else if (que == 2) {
                datos.setData(kMimePersonaje, malos[azar() % std::size(malos)]);
                ++cuenta["nuestro tipo, no es un personaje"];
            } else if (que == 3) {
                // A true character, let go over anything but a slot.
                QWidget* const otros[] = {lblNombre(v), foto(v, int(azar() % 24)), Image1(v, int(azar() % 24)), v.centralWidget(),
                                          rejilla(v), cmdSonido(v), VScroll1(v), lblPorcentaje(v)};
                destino = otros[azar() % std::size(otros)];
                datos.setData(kMimePersonaje, QByteArray::number(int(azar() % kNumPersonajes) + 1));
                ++cuenta["soltar fuera de las casillas"];
            } else if (n < kMaxRespuestas) {
                datos.setData(kMimePersonaje, QByteArray::number(int(azar() % kNumPersonajes) + 1));
                i = n + int(azar() % unsigned(kMaxRespuestas - n));
                ++cuenta["casilla oculta"];
            } else {
                datos.setData(kMimePersonaje, QByteArray("\0" "57", 3));
                ++cuenta["nuestro tipo, no es un personaje"];
            }
            const bool tomada = Soltar(destino ? destino : imgRespuesta(v, i), datos);
            QVERIFY2(!tomada || (!destino && i >= n), qPrintable(donde + "la casilla acepta " + datos.formats().join(',')));
        } else if (tirada < 63) {
            // A double-click on any slot on show, filled or not.
            const int i = int(azar() % unsigned(n));
            const auto dadas = Guion();
            cambia = mirlavoz::Quitar(modelo, i, guion);
            Respuestas(dadas);
            if (cambia)
                MostrarDoblador(modelo, d, false);
            contestador.Preparar(respuestas);
            QTest::mouseDClick(imgRespuesta(v, i), Qt::LeftButton);
            ++cuenta[cambia ? "retirada" : guion.mensajes.empty() ? "doble clic en casilla vacía" : "retirada negada"];
        } else if (tirada < 83) {
            const int boton = int(moneda());
            cmdMover(v, boton)->click();
            sonidos << "stop";
            MostrarDoblador(modelo, Vecino(d, boton ? 1 : -1), false);
            ++cuenta["navegación"];
        } else if (tirada < 92) {
            // The bar by every road a player has: value, arrows, pages, ends, wheel.
            const int antes = VScroll1(v)->value();
            int esperado = antes;
            switch (azar() % 5) {
            case 0:
                esperado = 1 + int(azar() % 14);
                VScroll1(v)->setValue(esperado);
                break;
            case 1:
                VScroll1(v)->triggerAction(moneda() ? QAbstractSlider::SliderSingleStepAdd
                                                   : QAbstractSlider::SliderSingleStepSub);
                esperado = -1;
                break;
            case 2:
                VScroll1(v)->triggerAction(moneda() ? QAbstractSlider::SliderPageStepAdd
                                                   : QAbstractSlider::SliderPageStepSub);
                esperado = -1;
                break;
            case 3:
                esperado = moneda() ? 1 : 14;
                VScroll1(v)->triggerAction(esperado == 1 ? QAbstractSlider::SliderToMinimum
                                                        : QAbstractSlider::SliderToMaximum);
                break;
            default: {
                const int muescas = int(azar() % 7) - 3;
                QWheelEvent rueda(QPointF(10, 10), QPointF(), QPoint(), QPoint(0, -120 * muescas), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(rejilla(v), &rueda);
                esperado = std::clamp(antes + muescas, 1, 14);
            }
            }
            if (esperado == -1)
                QVERIFY2(std::abs(VScroll1(v)->value() - antes) <= 1, qPrintable(donde + "la barra salta"));
            else
                QVERIFY2(VScroll1(v)->value() == esperado, qPrintable(donde + "la barra no va a su sitio"));
            ++cuenta["barra de desplazamiento"];
        } else if (tirada < 97) {
            // "Escuchar ...": plays, or stops what plays. Now and then the
            // clip has ended, or the service refuses as if a sound had begun.
            if (moneda())
                reproductor.Terminar();
            const bool rechaza = !reproductor.Sonando() && azar() % 4 == 0;
            reproductor.rechazarSiguiente = rechaza;
            if (reproductor.Sonando())
                sonidos << "stop";
            else if (rechaza)
                sonidos << "rechazado" << "stop";
            else
                sonidos << QString("play Mirlavoz_Doblaje_1_%1.wav").arg(d, 2, 10, QLatin1Char('0'));
            cmdSonido(v)->click();
            reproductor.rechazarSiguiente = false;
            ++cuenta[rechaza ? "sonido rechazado por el servicio" : "botón Escuchar"];
        } else {
            const bool si = azar() % 3 == 0;
            guion.mensajes = {{'n', kPreguntaReiniciar}};
            respuestas = {si ? QMessageBox::Yes : QMessageBox::No};
            contestador.Preparar(respuestas);
            mnuReiniciar(v)->trigger();
            if (si) {
                borrado = true;
                modelo.NuevasListas();
                MostrarDoblador(modelo, 1, false);
                QVERIFY2(VScroll1(v)->value() == 1, qPrintable(donde + "el reinicio no vuelve a la primera fila"));
                QVERIFY2(!QFile::exists(RutaPartida()), qPrintable(donde + "el reinicio deja el archivo"));
            }
            ++cuenta[si ? "reinicio" : "reinicio negado"];
        }

        // The boxes the rules ask for, exactly, and nothing more.
        // Moves are saved on the writer thread: the file is read once it is done.
        QString fallo = partida.EsperarGuardado() ? QString() : QString("no se guardó");
        if (contestador.inesperadas || contestador.vistas.size() != qsizetype(guion.mensajes.size()))
        {
            QStringList textos;
            for (const Caja& c : contestador.vistas)
                textos << c.texto;
            fallo = QString("%1 cajas en vez de %2: %3").arg(contestador.vistas.size()).arg(guion.mensajes.size())
                        .arg(textos.join(" | "));
        }
        for (qsizetype c = 0; fallo.isEmpty() && c < contestador.vistas.size(); ++c) {
            const Caja& vista = contestador.vistas[c];
            const auto& m = guion.mensajes[size_t(c)];
            const CajaEsperada e = Esperada(m.tipo);
            if (vista.texto != Nombre(m.texto) || vista.icono != e.icono || vista.botones != e.botones ||
                vista.porDefecto != e.porDefecto || vista.titulo != "Mirlavoz")
                fallo = QString("caja equivocada: '%1' (icono %2, botones %3, por defecto %4, título %5) en vez de "
                                "'%6' (icono %7, botones %8, por defecto %9)")
                            .arg(vista.texto).arg(int(vista.icono)).arg(int(vista.botones)).arg(int(vista.porDefecto))
                            .arg(vista.titulo, Nombre(m.texto)).arg(int(e.icono)).arg(int(e.botones))
                            .arg(int(e.porDefecto));
        }
        if (!contestador.respuestas.isEmpty())
            fallo = "faltan cajas";
        if (fallo.isEmpty() && QApplication::activeModalWidget())
            fallo = "queda una ventana modal abierta";
        // The window's game is the model's.
        for (int b = 1; fallo.isEmpty() && b <= kNumDobladores; ++b)
            if (v.juego().Asignados(b) != modelo.Asignados(b) || v.juego().Completado(b) != modelo.Completado(b))
                fallo = QString("doblador %1: la ventana tiene %2, las reglas %3")
                            .arg(b)
                            .arg(Nombre(v.juego().Asignados(b)), Nombre(modelo.Asignados(b)));
        if (fallo.isEmpty() && v.juego().DobladorActual() != modelo.DobladorActual())
            fallo = QString("se ve el doblador %1 en vez del %2").arg(v.juego().DobladorActual()).arg(d);
        if (fallo.isEmpty())
            fallo = Fallo(v.juego());
        if (fallo.isEmpty())
            fallo = FalloDeLaVentana(v, modelo);
        if (fallo.isEmpty()) {
            const QStringList oidos = reproductor.registro.mid(sonidosAntes);
            if (oidos != sonidos)
                fallo = "sonidos " + oidos.join(", ") + " en vez de " + sonidos.join(", ");
        }
        // Saved after each change and only then; the file brings the game back.
        if (fallo.isEmpty() && !cambia && !borrado && Archivo() != archivoAntes)
            fallo = "el archivo cambia sin jugada";
        if (fallo.isEmpty())
            fallo = FalloAlCargar(v.juego());
        QVERIFY2(fallo.isEmpty(), qPrintable(donde + fallo));

        for (qsizetype c = 0; c < contestador.vistas.size(); ++c) {
            const QString& t = contestador.vistas[c].texto;
            const QString que = t.contains("a este doblador.") ? "caja: ya está con este doblador"
                                : t.contains("asignárselo")    ? "caja: está con otro doblador"
                                : t.contains("sustituir")      ? "caja: sustituir"
                                : t.contains("quitar")         ? "caja: quitar"
                                                               : "caja: reiniciar";
            const QMessageBox::StandardButton r = respuestas[c];
            ++cuenta[que + (r == QMessageBox::Yes ? ", Sí" : r == QMessageBox::No ? ", No" : ", Aceptar")];
        }
        if (reproductor.registro.size() > 1000)
            reproductor.registro.clear();  // only the last move's part is looked at
        reproductor.peticiones.clear();
        cuenta["máximo de completos a la vez"] = std::max(cuenta["máximo de completos a la vez"], modelo.Completados());
    }
    memoria << QString("fin (%1): %2 kB").arg(jugadas).arg(RssKb());
    for (const auto& [que, veces] : cuenta)
        qInfo("%s: %d", qPrintable(que), veces);
    qInfo("RSS por jugada, %s", qPrintable(memoria.join(", ")));
}

// Creates a full QApplication, which the widgets, message boxes and mouse events need.
QTEST_MAIN(TstRecorridoVentana)
#include "tst_recorrido_ventana.moc"
