// SPDX-License-Identifier: GPL-3.0-or-later
// The game window on the offscreen platform: layout, grid, panel, the moves
// through real widgets and real message boxes, the instructions, start-up.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFontMetrics>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "accesibilidad.h"
#include "arranque.h"
#include "arrastre.h"
#include "controles.h"
#include "controles_prueba.h"
#include "ajustes.h"
#include "enlaces.h"
#include "frm_help.h"
#include "frm_main.h"
#include "lista_numeros.h"
#include "panel_doblador.h"
#include "partida.h"
#include "recursos.h"
#include "rejilla.h"
#include "reproductor_falso.h"
#include "ventana_prueba.h"
#include "wav.h"
#include "sonido.h"

using namespace mirlavoz;
using test::Caja;
using test::Centrada;
using test::Contestador;
using test::GuardarCompletos;
using test::Soltar;
using namespace test::controles;

namespace {

int Entrada(const std::string& lista, int i) { return ValorEntrada(PartirLista(lista)[size_t(i)]); }
// The first character of dubber d's solution. The tests take their characters from the game's own
// data through this, so they need not know which number belongs to whom.
int Primero(const Juego& j, int d) { return Entrada(j.Solucion(d), 0); }

QByteArray LineaGuardada(int linea) {
    QFile f(RutaPartida());
    if (!f.open(QIODevice::ReadOnly))
        return "(sin archivo)";
    // Splitting at the newline leaves one more line-end byte on the line, and chopped(1) takes it
    // off. The line asked for must exist, as there has to be a byte to remove.
    return f.readAll().split('\n').value(linea - 1).chopped(1);
}

// Where the widget is on the screen, frame included for a window: controls
// of the panel and of the window beside it compare in one frame.
QRect EnPantalla(const QWidget* w) {
    return w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint()), w->size());
}

// Why the label does not show its whole text, or "" when it does: the text's
// extent fits the label's contents, the label lies within `zona` (on the
// screen), and none of `otros` (visible controls beside it) covers any of it.
QString Recorte(const QLabel* l, const QRect& zona, const QList<const QWidget*>& otros = {}) {
    const QString texto = l->text();
    const QFontMetrics fm(l->font());
    // The advance, or the ink where a bold glyph reaches beyond it.
    const int ancho = std::max(fm.horizontalAdvance(texto), fm.boundingRect(texto).right() + 1);
    // The contents rectangle leaves out the label's frame and margins, so text that would run
    // under the border counts as cut.
    const QRect contenido = l->contentsRect();
    if (ancho > contenido.width() || fm.height() > contenido.height())
        return QStringLiteral("'%1' mide %2 x %3, la etiqueta %4 x %5")
            .arg(texto).arg(ancho).arg(fm.height()).arg(contenido.width()).arg(contenido.height());
    // Comparisons from here on are in screen coordinates, because the label, `zona` and the other
    // widgets may have different parents, and a tooltip is a window of its own.
    const QRect donde = EnPantalla(l);
    if (!zona.contains(donde))
        return QStringLiteral("'%1' se sale: %2,%3 %4 x %5").arg(texto).arg(donde.x()).arg(donde.y())
            .arg(donde.width()).arg(donde.height());
    // Callers pass one shared list that can hold the label itself, so it is skipped; otherwise it
    // would be reported as covering itself. Hidden widgets cannot cover anything, while an overlap
    // of a single pixel counts.
    for (const QWidget* w : otros)
        if (w != l && w->isVisible() && EnPantalla(w).intersects(donde))
            return QStringLiteral("'%1' queda bajo %2").arg(texto, w->objectName());
    return {};
}

// The tooltip the widget shows when the pointer rests on it.
const QLabel* Ayuda(QWidget* w) {
    // The help event is sent straight to the widget, so the test neither moves a pointer nor waits
    // for the hover delay. Qt's tooltip class is private, hence the search by class name among the
    // top-level windows. Qt owns the label and can reuse it for the next tooltip, so read it
    // before asking for another; the result is null when no tooltip is showing.
    const QPoint p = w->rect().center();
    QHelpEvent e(QEvent::ToolTip, p, w->mapToGlobal(p));
    QApplication::sendEvent(w, &e);
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->inherits("QTipLabel") && t->isVisible())
            return qobject_cast<const QLabel*>(t);
    return nullptr;
}

// The whole saved game byte by byte, used to compare two ways of playing the same move. As in
// LineaGuardada, a missing file gives a marker that differs from an empty file.
QByteArray Guardado() {
    QFile f(RutaPartida());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sin archivo)");
}

// A key as the player presses it: to whatever has the focus, once the
// window has it back after a box over it closed.
void Pulsar(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    // The macro keeps events running while it waits, which lets the focus come back, and on
    // failure it returns from this function, so no key is sent to a null widget. The failure is
    // recorded but the caller carries on.
    QTRY_VERIFY2(QApplication::focusWidget(), "nada tiene el foco");
    QTest::keyClick(QApplication::focusWidget(), tecla, mod);
}

FilaCasillas* Fila(frmMain& v) { return qobject_cast<FilaCasillas*>(imgRespuesta(v, 0)->parentWidget()); }
RejillaPersonajes* Personajes(frmMain& v) { return qobject_cast<RejillaPersonajes*>(rejilla(v)->parentWidget()); }
MarcoFoco* MarcoDe(QWidget* w) { return w->findChild<MarcoFoco*>(QString(), Qt::FindDirectChildrenOnly); }

}  // namespace

// Stands in for the desktop's browser and mail program.
class ReceptorEnlaces : public QObject {
    Q_OBJECT
public:
    // Addresses in the order in which they were asked for, which lets enlaces() tell which click
    // produced which link.
    QList<QUrl> abiertos;
public slots:
    // QDesktopServices calls this by its name, given as the text "abrir", so it has to stay a slot
    // that takes one QUrl, and renaming it means changing that text too.
    void abrir(const QUrl& u) { abiertos << u; }
};

class TstVentana : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void geometria_data();
    void geometria();
    void rejillaAlDesplazar();
    void marcosYArrastre();
    void panel();
    void casillaComoFotoEstirada();
    void soltarPorLaVentana_data();
    void soltarPorLaVentana();
    void soltarAjenoSeIgnora_data();
    void soltarAjenoSeIgnora();
    void dobleClicQuita_data();
    void dobleClicQuita();
    void navegarDaLaVuelta();
    void sintoniasAlCompletar();
    void instrucciones_data();
    void instrucciones();
    void arranque_data();
    void arranque();
    void reiniciar_data();
    void reiniciar();
    void enlaces();
    void textosEnteros_data();
    void textosEnteros();
    void enlaceFallido_data();
    void enlaceFallido();
    void accesibilidad();
    void focoConTab();
    void rejillaConTeclas_data();
    void rejillaConTeclas();
    void unDobladorConTeclas();
    void anunciosDeLasJugadas();
    void teclasQueNoHacenNada_data();
    void teclasQueNoHacenNada();
    void bordesDeLaRejilla_data();
    void bordesDeLaRejilla();
    void dondeEstoy();
    void anunciosDelDoblador();
    void loDeEncimaPrimero();
    void menuConTeclas_data();
    void menuConTeclas();
    void botonesEnEspanol_data();
    void botonesEnEspanol();
    void primerCuadroUnaVez();

private:
    std::unique_ptr<QTemporaryDir> mCache;
    std::unique_ptr<test::ReproductorFalso> mReproductor;
    std::unique_ptr<Sonido> mSonido;
    std::unique_ptr<PreguntasVentana> mPreguntas;
    std::unique_ptr<PartidaGuardada> mPartida;
    std::unique_ptr<frmMain> mVentana;

    frmMain& Ventana() {
        if (!mVentana) {
            mVentana = std::make_unique<frmMain>(*mSonido, *mPartida, *mPreguntas);
            mVentana->fbolNuevaPartida();
            mVentana->show();
        }
        return *mVentana;
    }
    // The window shown and active, with the keyboard focus in it.
    frmMain& VentanaActiva() {
        frmMain& v = Ventana();
        v.activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(&v)); }();
        return v;
    }
    // Tab until the grid has the focus, then the keys to character k.
    void IrA(frmMain& v, int k) {
        for (int i = 0; i < 6 && QApplication::focusWidget() != rejilla(v); ++i)
            Pulsar(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rejilla(v));
        Pulsar(Qt::Key_Home);
        for (int i = 0; i < (k - 1) / 6; ++i)
            Pulsar(Qt::Key_Down);
        for (int i = 0; i < (k - 1) % 6; ++i)
            Pulsar(Qt::Key_Right);
        QCOMPARE(Personajes(v)->Actual(), k);
        QVERIFY(!Personajes(v)->Rect(k).isNull());  // scrolled into view
    }
    // Drops displayed number k on slot i, answering the boxes in turn.
    QList<Caja> SoltarEn(int i, int k, QList<QMessageBox::StandardButton> respuestas = {}) {
        Contestador contestador(respuestas);
        const std::unique_ptr<QMimeData> datos(CrearDatosPersonaje(k));
        if (!Soltar(imgRespuesta(Ventana(), i), *datos))
            return {};
        [&] { QTRY_VERIFY(contestador.Terminado()); }();
        return contestador.vistas;
    }
};

void TstVentana::initTestCase() {
    // The game's fonts and texts, as the program sets them up.
    PrepararAplicacion(*qobject_cast<QApplication*>(QCoreApplication::instance()));
}

void TstVentana::init() {
    mCache = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(mCache->path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(mCache->path()));
    mReproductor = std::make_unique<test::ReproductorFalso>();
    mSonido = std::make_unique<Sonido>(*mReproductor, [](int) { return test::Wav8(QByteArray(800, char(0x80)), 8000); });
    mPartida.reset();
    mPreguntas = std::make_unique<PreguntasVentana>(nullptr);
    mPartida = std::make_unique<PartidaGuardada>(*mPreguntas);
}

void TstVentana::cleanup() {
    mVentana.reset();
    mPartida.reset();
    mPreguntas.reset();
    mSonido.reset();
    mReproductor.reset();
}

// Positions are measured from the corner of the window's central widget, whatever the control's
// own parent is.
void TstVentana::geometria_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("rect");  // logical pixels: twips / 15
    QTest::newRow("Label1") << "Label1" << QRect(9, 5, 199, 26);
    QTest::newRow("lblPorcentaje") << "lblPorcentaje" << QRect(381, 7, 131, 26);
    QTest::newRow("shpDoblador") << "shpDoblador" << QRect(2, 32, 511, 110);
    // Slots are 79 pixels wide and placed every 80, which leaves one pixel between them: slot 3
    // starts at 8 + 3 * 80 = 248.
    QTest::newRow("imgRespuesta(0)") << "imgRespuesta0" << QRect(8, 56, 79, 79);
    QTest::newRow("imgRespuesta(3)") << "imgRespuesta3" << QRect(248, 56, 79, 79);
    QTest::newRow("cmdSonido") << "cmdSonido" << QRect(432, 38, 75, 23);
    QTest::newRow("cmdMover(0)") << "cmdMover0" << QRect(432, 85, 75, 23);
    QTest::newRow("cmdMover(1)") << "cmdMover1" << QRect(432, 112, 75, 23);
    QTest::newRow("shpActor") << "shpActor" << QRect(2, 149, 512, 332);
    QTest::newRow("imgFoto(0)") << "imgFoto0" << QRect(8, 156, 79, 79);
    // Photos stand in rows of six with the same step of 80. Photo 7 is row 1, column 1, so 8 + 80
    // = 88 and 156 + 80 = 236; photo 23 is row 3, column 5, so 408 and 396.
    QTest::newRow("imgFoto(7)") << "imgFoto7" << QRect(88, 236, 79, 79);
    QTest::newRow("imgFoto(23)") << "imgFoto23" << QRect(408, 396, 79, 79);
    QTest::newRow("VScroll1") << "VScroll1" << QRect(488, 156, 19, 319);
    QTest::newRow("Image2") << "Image2" << QRect(6, 487, 50, 50);
    QTest::newRow("cliente") << "cliente" << QRect(0, 0, 515, 542);
}

void TstVentana::geometria() {
    QFETCH(QString, control);
    QFETCH(QRect, rect);
    frmMain& v = Ventana();
    const std::map<QString, QWidget*> controles = {
        {"Label1", Label1(v)}, {"lblPorcentaje", lblPorcentaje(v)}, {"shpDoblador", shpDoblador(v)},
        {"imgRespuesta0", imgRespuesta(v, 0)}, {"imgRespuesta3", imgRespuesta(v, 3)}, {"cmdSonido", cmdSonido(v)},
        {"cmdMover0", cmdMover(v, 0)}, {"cmdMover1", cmdMover(v, 1)}, {"shpActor", shpActor(v)},
        {"imgFoto0", imgFoto(v, 0)}, {"imgFoto7", imgFoto(v, 7)}, {"imgFoto23", imgFoto(v, 23)},
        {"VScroll1", VScroll1(v)}, {"Image2", Image2(v)}, {"cliente", v.centralWidget()}};
    QWidget* w = controles.at(control);
    const QRect real(w == v.centralWidget() ? QPoint() : w->mapTo(v.centralWidget(), QPoint()), w->size());
    QCOMPARE(real, rect);
    // The window does not resize.
    QCOMPARE(v.minimumSize(), v.maximumSize());
}

void TstVentana::rejillaAlDesplazar() {
    frmMain& v = Ventana();
    QCOMPARE(VScroll1(v)->minimum(), 1);
    QCOMPARE(VScroll1(v)->maximum(), 14);
    for (int valor : {1, 14, 5}) {
        VScroll1(v)->setValue(valor);
        for (int i = 0; i < 24; ++i) {
            const int k = (valor - 1) * 6 + i + 1;
            QCOMPARE(foto(v, i)->Tag, k);
            QCOMPARE(foto(v, i)->toolTip(),
                     QString::number(k) + ": " + QString::fromStdString(v.juego().Personaje(k)));
            QVERIFY(foto(v, i)->ArrastreAutomatico);
            QVERIFY(imgFoto(v, i)->isVisible());
        }
    }
    // One wheel notch over the grid is one row.
    VScroll1(v)->setValue(5);
    QWheelEvent rueda(QPointF(10, 10), QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(rejilla(v), &rueda);
    QCOMPARE(VScroll1(v)->value(), 6);
    QCOMPARE(foto(v, 0)->Tag, 31);
}

// Red frames follow an incomplete true dubber, green a complete one; a green
// frame cannot be dragged.
void TstVentana::marcosYArrastre() {
    frmMain& v = Ventana();
    const Juego& j = v.juego();
    const int propio = Primero(j, 4);  // dubber 4 has two characters
    const int segundo = Entrada(j.Solucion(4), 1);
    const int ajeno = Primero(j, 9);
    cmdMover(v, 0)->click();  // 40
    for (int i = 0; i < 4; ++i)
        cmdMover(v, 1)->click();
    QCOMPARE(j.DobladorActual(), 4);
    SoltarEn(0, ajeno);
    SoltarEn(1, propio);

    auto marca = [&](int k) {
        VScroll1(v)->setValue((k - 1) / 6 + 1);
        return Image1(v, (k - 1) % 6);
    };
    QVERIFY(!marca(segundo)->isVisible());
    QVERIFY(marca(propio)->isVisible());
    QVERIFY(marca(propio)->ArrastreAutomatico);
    QCOMPARE(marca(propio)->Tag, propio);
    QCOMPARE(marca(propio)->pixmap().toImage(), recursos::MarcaUsado().toImage());
    QCOMPARE(marca(ajeno)->pixmap().toImage(), recursos::MarcaUsado().toImage());

    QCOMPARE(SoltarEn(0, segundo, {QMessageBox::Yes}).size(), 1);  // replaces the stranger
    QVERIFY(j.DobladorCompleto(4));
    QCOMPARE(marca(propio)->pixmap().toImage(), recursos::MarcaHecho().toImage());
    QVERIFY(!marca(propio)->ArrastreAutomatico);
    QVERIFY(!marca(ajeno)->isVisible());
    QCOMPARE(marca(ajeno)->Tag, -1);

    // A press and move on a green frame starts nothing, and does not reach
    // the photo under it.
    ImagenArrastrable* verde = marca(propio);
    QTest::mousePress(verde, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseMove(verde, QPoint(60, 60));
    QTest::mouseRelease(verde, Qt::LeftButton, {}, QPoint(60, 60));
    QCOMPARE(Entrada(j.Asignados(4), 0), segundo);
}

void TstVentana::panel() {
    frmMain& v = Ventana();
    const Juego& j = v.juego();
    auto visibles = [&] {
        int n = 0;
        for (int i = 0; i < kMaxRespuestas; ++i)
            n += imgRespuesta(v, i)->isVisible();
        return n;
    };
    QCOMPARE(lblNombre(v)->text(), QString("1.- AMPARO VILLALBA"));
    QCOMPARE(visibles(), 4);
    QCOMPARE(lblPorcentaje(v)->text(), QString("Completado: 0%"));
    cmdMover(v, 1)->click();
    cmdMover(v, 1)->click();
    cmdMover(v, 1)->click();
    cmdMover(v, 1)->click();  // 5, five characters
    QCOMPARE(visibles(), 5);
    cmdMover(v, 0)->click();
    cmdMover(v, 0)->click();
    cmdMover(v, 0)->click();  // 2, three characters, accents in capitals
    QCOMPARE(lblNombre(v)->text(), QString("2.- JOAQUÍN FERRÁNDIZ"));
    QCOMPARE(visibles(), 3);
    QVERIFY(!imgRespuesta(v, 3)->isVisible() && !imgRespuesta(v, 4)->isVisible());

    const int k = Primero(j, 2);
    SoltarEn(2, k);
    QCOMPARE(imgRespuesta(v, 2)->toolTip(), QString::fromStdString(j.Personaje(k)));
    QVERIFY(!imgRespuesta(v, 2)->pixmap().isNull());
    QVERIFY(imgRespuesta(v, 0)->pixmap().isNull());
    SoltarEn(0, Entrada(j.Solucion(2), 1));
    SoltarEn(1, Entrada(j.Solucion(2), 2));
    QCOMPARE(lblNombre(v)->text(), QString("2.- JOAQUÍN FERRÁNDIZ: Completado correctamente!"));
    QCOMPARE(lblPorcentaje(v)->text(), QString("Completado: 3%"));
    QVERIFY(mPartida->EsperarGuardado());
    QCOMPARE(LineaGuardada(4), QByteArray("S"));
}

// A slot shows the sharper photo stretched smoothly over its inside, pixel
// for pixel as a stretching label draws it, and nothing of the photo it
// showed before.
void TstVentana::casillaComoFotoEstirada() {
    frmMain& v = Ventana();
    const Juego& j = v.juego();
    const std::pair<int, QList<QMessageBox::StandardButton>> jugadas[] = {{Primero(j, 1), {}},
                                                                         {57, {QMessageBox::Yes}}};  // replaces it
    for (const auto& [k, respuestas] : jugadas) {
        SoltarEn(1, k, respuestas);
        QLabel referencia;
        referencia.setFrameStyle(QFrame::Box | QFrame::Plain);
        referencia.setLineWidth(1);
        referencia.setScaledContents(true);
        QPixmap nitida(QStringLiteral(":/mirlavoz/photos/%1@2x.jpg").arg(j.fintFoto(k), 3, 10, QChar('0')));
        nitida.setDevicePixelRatio(2.0);
        referencia.setPixmap(nitida);
        referencia.resize(imgRespuesta(v, 1)->size());
        QCOMPARE(imgRespuesta(v, 1)->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 referencia.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

void TstVentana::soltarPorLaVentana_data() {
    // The state saved before the window opens, as dubber, equals sign, slots: "4=057.000" places
    // 57 in the first of the two slots of dubber 4. Empty means no saved game.
    QTest::addColumn<QString>("antes");  // dubber 1 (four slots) is on show
    QTest::addColumn<int>("hueco");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("respuesta");  // QMessageBox::StandardButton, 0 for none
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("icono");
    QTest::addColumn<QString>("despues");  // line 1 of the saved game, "" when nothing was saved

    // The test replaces %k with the name of the character dropped and %o with that of the one in
    // the slot. The result is compared letter by letter, line break included, so a change of
    // wording in the window has to be made here as well.
    const QString otro = "El personaje '%k' ya está asigando a 'Teodoro Quintanilla'.\r\n¿Quieres asignárselo a "
                         "este doblador?";
    QTest::newRow("libre, sin preguntas") << "" << 1 << 57 << 0 << "" << 0 << "000.057.000.000";
    // Character 57 is already in slot 0 and is dropped on slot 2 of the same dubber: the box only
    // informs, and nothing moves or is saved.
    QTest::newRow("ya aqui") << "1=057.000.000.000" << 2 << 57 << int(QMessageBox::Ok)
                             << "El personaje '%k' ya está asigando a este doblador." << int(QMessageBox::Information)
                             << "";
    QTest::newRow("con otro, si") << "4=057.000" << 0 << 57 << int(QMessageBox::Yes) << otro
                                  << int(QMessageBox::Question) << "057.000.000.000";
    QTest::newRow("con otro, no") << "4=057.000" << 0 << 57 << int(QMessageBox::No) << otro
                                  << int(QMessageBox::Question) << "";
    QTest::newRow("sustituir, si") << "1=010.000.000.000" << 0 << 57 << int(QMessageBox::Yes)
                                   << "¿Quieres sustituir a '%o' por '%k'?" << int(QMessageBox::Question)
                                   << "057.000.000.000";
    QTest::newRow("sustituir, no") << "1=010.000.000.000" << 0 << 57 << int(QMessageBox::No)
                                   << "¿Quieres sustituir a '%o' por '%k'?" << int(QMessageBox::Question) << "";
}

// Each branch of a drop through the real slot and the real message box; the
// game is saved only when the drop changed it.
void TstVentana::soltarPorLaVentana() {
    QFETCH(QString, antes);
    QFETCH(int, hueco);
    QFETCH(int, k);
    QFETCH(int, respuesta);
    QFETCH(QString, texto);
    QFETCH(int, icono);
    QFETCH(QString, despues);

    if (!antes.isEmpty()) {
        // Start from a saved game holding the state.
        Juego j;
        const QStringList dl = antes.split('=');
        j.PonerAsignados(dl[0].toInt(), dl[1].toStdString());
        PreguntasVentana p(nullptr);
        PartidaGuardada(p).GuardarPartida(j);
    }
    frmMain& v = Ventana();
    const QByteArray guardadoAntes = LineaGuardada(1);
    const int o = Entrada(v.juego().Asignados(1), hueco);
    const QList<Caja> cajas =
        SoltarEn(hueco, k, respuesta ? QList{QMessageBox::StandardButton(respuesta)} : QList<QMessageBox::StandardButton>{});
    QCOMPARE(cajas.size(), respuesta ? 1 : 0);
    if (respuesta) {
        QString esperado = texto;
        esperado.replace("%k", QString::fromStdString(v.juego().Personaje(k)));
        if (o)
            esperado.replace("%o", QString::fromStdString(v.juego().Personaje(o)));
        QCOMPARE(cajas[0].texto, esperado);
        QCOMPARE(cajas[0].titulo, QString("Mirlavoz"));
        QVERIFY(Centrada(cajas[0].marco, v.frameGeometry()));
        QCOMPARE(int(cajas[0].icono), icono);
        if (icono == QMessageBox::Question) {
            QCOMPARE(cajas[0].botones, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(cajas[0].porDefecto, QMessageBox::Yes);
        } else {
            QCOMPARE(cajas[0].botones, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
    }
    QVERIFY(mPartida->EsperarGuardado());
    QCOMPARE(QString(LineaGuardada(1)), despues.isEmpty() ? QString(guardadoAntes) : despues);
    QCOMPARE(QString::fromStdString(v.juego().Asignados(1)),
             despues.isEmpty() ? (antes.startsWith("1=") ? antes.mid(2) : "000.000.000.000") : despues);
}

void TstVentana::soltarAjenoSeIgnora_data() {
    // Rows vary the type and the bytes separately: first good digits under a foreign type, then
    // the game's own type with bytes that name no character.
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QByteArray>("datos");
    QTest::newRow("texto") << "text/plain" << QByteArray("57");
    QTest::newRow("archivo") << "text/uri-list" << QByteArray("file:///etc/passwd\r\n");
    // Characters run from 1 to 102, so 103 and 0 are the nearest values outside the range at
    // either end. The long number further down does not fit in 64 bits, so it must not wrap round
    // into the range.
    QTest::newRow("nuestro tipo, 103") << kMimePersonaje << QByteArray("103");
    QTest::newRow("nuestro tipo, 0") << kMimePersonaje << QByteArray("0");
    QTest::newRow("nuestro tipo, negativo") << kMimePersonaje << QByteArray("-5");
    QTest::newRow("nuestro tipo, enorme") << kMimePersonaje << QByteArray("99999999999999999999");
    QTest::newRow("nuestro tipo, letras") << kMimePersonaje << QByteArray("5a");
    QTest::newRow("nuestro tipo, vacio") << kMimePersonaje << QByteArray();
    // Forms a plain number conversion would take.
    QTest::newRow("nuestro tipo, con signo") << kMimePersonaje << QByteArray("+5");
    QTest::newRow("nuestro tipo, con espacio") << kMimePersonaje << QByteArray(" 57");
    QTest::newRow("nuestro tipo, con salto") << kMimePersonaje << QByteArray("5\n");
}

void TstVentana::soltarAjenoSeIgnora() {
    QFETCH(QString, tipo);
    QFETCH(QByteArray, datos);
    frmMain& v = Ventana();
    QMimeData mime;
    mime.setData(tipo, datos);
    QVERIFY(!Soltar(imgRespuesta(v, 0), mime));
    QCOMPARE(v.juego().Asignados(1), std::string("000.000.000.000"));
    QVERIFY(!QFile::exists(RutaPartida()));

    // A rejected entry never reaches the move and the drop, so check those on
    // their own: another program's data is fetched afresh each time it is
    // read, and may no longer be a character when it lands.
    QMimeData bueno;
    bueno.setData(kMimePersonaje, "57");
    QMimeData malo;
    malo.setData(tipo, datos);
    CasillaRespuesta* casilla = imgRespuesta(v, 0);
    const QPoint p = casilla->rect().center();
    QDragEnterEvent entrar(p, Qt::MoveAction, &bueno, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(casilla, &entrar);
    QVERIFY(entrar.isAccepted());
    QDragMoveEvent mover(p, Qt::MoveAction, &malo, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(casilla, &mover);
    QVERIFY(!mover.isAccepted());
    QDropEvent soltar(QPointF(p), Qt::MoveAction, &malo, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(casilla, &soltar);
    QVERIFY(!soltar.isAccepted());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(v.juego().Asignados(1), std::string("000.000.000.000"));
    QVERIFY(mPartida->EsperarGuardado());
    QVERIFY(!QFile::exists(RutaPartida()));
}

// An answer of 0 means that no question is expected. The last column is both the state of the game
// and the line in the file.
void TstVentana::dobleClicQuita_data() {
    QTest::addColumn<int>("hueco");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<QString>("despues");
    QTest::newRow("vacio: nada") << 0 << 0 << "000.057.000.000";
    QTest::newRow("lleno, no") << 1 << int(QMessageBox::No) << "000.057.000.000";
    QTest::newRow("lleno, si") << 1 << int(QMessageBox::Yes) << "000.000.000.000";
}

void TstVentana::dobleClicQuita() {
    QFETCH(int, hueco);
    QFETCH(int, respuesta);
    QFETCH(QString, despues);
    frmMain& v = Ventana();
    SoltarEn(1, 57);
    Contestador contestador(respuesta ? QList{QMessageBox::StandardButton(respuesta)}
                                      : QList<QMessageBox::StandardButton>{});
    QTest::mouseDClick(imgRespuesta(v, hueco), Qt::LeftButton);
    QTRY_VERIFY(contestador.Terminado());
    QCOMPARE(contestador.vistas.size(), respuesta ? 1 : 0);
    if (respuesta)
        QCOMPARE(contestador.vistas[0].texto, "¿Quieres quitar a '" + QString::fromStdString(v.juego().Personaje(57)) + "'?");
    QCOMPARE(QString::fromStdString(v.juego().Asignados(1)), despues);
    QVERIFY(mPartida->EsperarGuardado());
    QCOMPARE(QString(LineaGuardada(1)), despues);
}

void TstVentana::navegarDaLaVuelta() {
    frmMain& v = Ventana();
    cmdSonido(v)->click();
    QCOMPARE(mReproductor->registro, QStringList{"play Mirlavoz_Doblaje_1_01.wav"});
    cmdMover(v, 0)->click();
    QCOMPARE(v.juego().DobladorActual(), 40);
    QVERIFY(!mReproductor->Sonando());  // the clip stops with the change
    QVERIFY(lblNombre(v)->text().startsWith("40.- "));
    cmdMover(v, 1)->click();
    QCOMPARE(v.juego().DobladorActual(), 1);
    cmdMover(v, 1)->click();
    QCOMPARE(v.juego().DobladorActual(), 2);
    // Navigation neither saves nor redraws the grid's frames.
    QVERIFY(mPartida->EsperarGuardado());
    QVERIFY(!QFile::exists(RutaPartida()));
}

// The drop that completes a dubber plays 41; the one that completes the game 42.
void TstVentana::sintoniasAlCompletar() {
    Juego casi;
    for (int d = 1; d <= kNumDobladores; ++d)
        test::Completar(casi, d);
    for (int d : {1, 2}) {
        casi.PonerAsignados(d, "000" + casi.Solucion(d).substr(3));
        casi.ComprobarCompletado(d);
    }
    PreguntasVentana p(nullptr);
    QVERIFY(PartidaGuardada(p).GuardarPartida(casi));

    frmMain& v = Ventana();
    QCOMPARE(lblPorcentaje(v)->text(), QString("Completado: 95%"));
    // The move is on disk before the jingle is asked for: the save never waits for sound.
    QStringList guardadoAlSonar;
    mReproductor->alPedir = [&] { guardadoAlSonar << LineaGuardada(1) + ' ' + LineaGuardada(2); };
    SoltarEn(0, Primero(v.juego(), 1));
    QCOMPARE(mReproductor->registro, (QStringList{"stop", "play Mirlavoz_Doblaje_1_41.wav"}));
    QCOMPARE(guardadoAlSonar, QStringList{QString::fromStdString(v.juego().Asignados(1)) + " S"});
    QVERIFY(shpDoblador(v)->accessibleName() == QString::fromStdString(v.juego().Doblador(1)));
    mReproductor->Terminar();
    cmdMover(v, 1)->click();
    SoltarEn(0, Primero(v.juego(), 2));
    QCOMPARE(mReproductor->registro.last(), QString("play Mirlavoz_Doblaje_1_42.wav"));
    QCOMPARE(lblPorcentaje(v)->text(), QString("Completado: 100%"));
    // The whole game is said complete, not only the dubber.
    QTRY_COMPARE(aviso(v)->accessibleName(), QString::fromStdString(v.juego().Doblador(2)) +
                                              ": Completado correctamente! Has completado los 40 dobladores. "
                                              "Completado: 100%");
    // Showing a complete dubber by navigation plays nothing.
    const int llamadas = mReproductor->registro.size();
    cmdMover(v, 0)->click();
    QVERIFY(lblNombre(v)->text().endsWith(": Completado correctamente!"));
    QCOMPARE(mReproductor->registro.size(), llamadas + 1);  // only the stop of the navigation
}

void TstVentana::instrucciones_data() {
    QTest::addColumn<QString>("como");
    QTest::newRow("menu") << "menu";
    QTest::newRow("F1") << "F1";
}

void TstVentana::instrucciones() {
    QFETCH(QString, como);
    frmMain& v = Ventana();
    QString texto;
    bool modal = false;
    QTimer reloj;
    connect(&reloj, &QTimer::timeout, [&] {
        auto* ayuda = qobject_cast<frmHelp*>(QApplication::activeModalWidget());
        if (!ayuda)
            return;
        texto = ayuda->txtHelp->toPlainText();
        modal = ayuda->isModal() && ayuda->txtHelp->isReadOnly() && ayuda->windowTitle() == "Instrucciones";
        QTest::keyClick(ayuda, Qt::Key_Escape);
    });
    reloj.start(5);
    if (como == "menu")
        mnuHelp(v)->trigger();
    else {
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        QTest::keyClick(cmdSonido(v), Qt::Key_F1);  // seen by the window whatever has the focus
    }
    QVERIFY(modal);
    QVERIFY(!QApplication::activeModalWidget());
    // The rules word for word, then the keys.
    QCOMPARE(texto, QString(TextoAyuda() + "\r\n" + TextoTeclado()).replace("\r\n", "\n"));
    QVERIFY(TextoTeclado().startsWith("Sin ratón\r\n\r\n- Tab y Mayús+Tab"));
    for (const char* tecla : {"Esc", "F1", "F2", "F10", "Ctrl+N", "Supr", "1 a 5", "Re Pág"})
        QVERIFY2(TextoTeclado().contains(QString::fromUtf8(tecla)), tecla);
    const QString ayuda = TextoAyuda();
    QVERIFY(ayuda.startsWith("\r\n- El objetivo del juego es enlazar"));
    QVERIFY(ayuda.endsWith("desde el menú.\r\n"));
    QCOMPARE(ayuda.count("\r\n\r\n"), 9);
}

void TstVentana::arranque_data() {
    QTest::addColumn<QByteArray>("archivo");
    QTest::addColumn<bool>("restaurada");
    QTest::addColumn<QString>("mensaje");
    // A game with one character placed is enough to tell a restored game from a new one, as slot 0
    // then has a photo.
    Juego j;
    j.PonerAsignados(1, "057.000.000.000");
    const QByteArray bueno = BytesPartida(j);
    QTest::newRow("sin partida") << QByteArray() << false << "";
    QTest::newRow("con partida") << bueno << true << "";
    // Only the first 100 bytes of a valid file, as a save cut short would leave it.
    QTest::newRow("partida danada") << bueno.left(100) << false
                                    << "Se ha producido algún problema con la partida guardada.";
}

void TstVentana::arranque() {
    QFETCH(QByteArray, archivo);
    QFETCH(bool, restaurada);
    QFETCH(QString, mensaje);
    if (!archivo.isEmpty()) {
        QFile f(RutaPartida());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(archivo);
    }
    Contestador contestador(mensaje.isEmpty() ? QList<QMessageBox::StandardButton>{} : QList{QMessageBox::Ok});
    frmMain v(*mSonido, *mPartida, *mPreguntas);
    QCOMPARE(v.fbolNuevaPartida(), restaurada);
    QCOMPARE(contestador.vistas.size(), mensaje.isEmpty() ? 0 : 1);
    if (!mensaje.isEmpty()) {
        QCOMPARE(contestador.vistas[0].texto, mensaje);
        QCOMPARE(contestador.vistas[0].icono, QMessageBox::Warning);
        // The window is not shown yet: the box is centred on the screen.
        QVERIFY(Centrada(contestador.vistas[0].marco, v.screen()->availableGeometry()));
        QVERIFY(!QFile::exists(RutaPartida()));
    }
    QCOMPARE(v.juego().DobladorActual(), 1);
    QCOMPARE(imgRespuesta(v, 0)->pixmap().isNull(), !restaurada);
    QCOMPARE(foto(v, 0)->Tag, 1);
}

void TstVentana::reiniciar_data() {
    QTest::addColumn<int>("respuesta");
    QTest::newRow("si") << int(QMessageBox::Yes);
    QTest::newRow("no") << int(QMessageBox::No);
}

void TstVentana::reiniciar() {
    QFETCH(int, respuesta);
    frmMain& v = Ventana();
    SoltarEn(0, 57);
    VScroll1(v)->setValue(9);
    cmdMover(v, 1)->click();
    Contestador contestador({QMessageBox::StandardButton(respuesta)});
    mnuReiniciar(v)->trigger();
    QCOMPARE(contestador.vistas.size(), 1);
    QCOMPARE(contestador.vistas[0].texto, QString("¿Estás seguro de que quieres reiniciar la partida?"));
    QCOMPARE(contestador.vistas[0].porDefecto, QMessageBox::No);
    const bool si = respuesta == QMessageBox::Yes;
    QVERIFY(mPartida->EsperarGuardado());
    QCOMPARE(QFile::exists(RutaPartida()), !si);
    QCOMPARE(v.juego().Asignados(1), std::string(si ? "000.000.000.000" : "057.000.000.000"));
    QCOMPARE(VScroll1(v)->value(), si ? 1 : 9);
    QCOMPARE(v.juego().DobladorActual(), si ? 1 : 2);
    QVERIFY(!QApplication::activeModalWidget());  // no instructions after a restart
}

// Links open through the desktop, only for web and mail addresses.
void TstVentana::enlaces() {
    frmMain& v = Ventana();
    ReceptorEnlaces receptor;
    const QList<QUrl>& abiertos = receptor.abiertos;
    for (const char* esquema : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(esquema, &receptor, "abrir");
    QTest::mouseClick(lblLink(v, 0), Qt::LeftButton);
    QTest::mouseClick(lblLink(v, 1), Qt::LeftButton);
    QCOMPARE(abiertos.size(), 2);
    QCOMPARE(abiertos[0].scheme(), QString("https"));
    QCOMPARE(abiertos[1].scheme(), QString("mailto"));
    // Captions: the address without its scheme, the rest as it stands.
    const char* const direcciones[] = {ajustes::kEnlaceWebAutor, ajustes::kEnlaceCorreo, ajustes::kEnlaceFuente};
    for (int i = 0; i < 3; ++i) {
        QString esperado = QString::fromUtf8(direcciones[i]);
        for (const char* esquema : {"https://", "http://", "mailto:"})
            if (esperado.startsWith(QLatin1String(esquema)))
                esperado = esperado.mid(int(qstrlen(esquema)));
        QCOMPARE(lblLink(v, i)->text(), esperado);
    }
    // Hover underlines one label at a time; the window's surface clears them.
    // The moves are handed to the widgets themselves: Wine's pointer never
    // reaches a window nobody is looking at.
    auto mover = [](QWidget* w, QPoint p) {
        QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    // Moves with no button pressed reach them only with tracking on.
    for (const QWidget* w : {static_cast<QWidget*>(lblLink(v, 0)), static_cast<QWidget*>(lblLink(v, 2)), v.centralWidget()})
        QVERIFY(w->hasMouseTracking());
    mover(lblLink(v, 0), lblLink(v, 0)->rect().center());
    mover(lblLink(v, 2), lblLink(v, 2)->rect().center());
    QVERIFY(lblLink(v, 2)->font().underline());
    QVERIFY(!lblLink(v, 0)->font().underline());
    mover(v.centralWidget(), QPoint(300, 20));
    QVERIFY(!lblLink(v, 2)->font().underline());
    for (const char* esquema : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(esquema);
}

void TstVentana::textosEnteros_data() {
    QTest::addColumn<QString>("que");
    QTest::newRow("textos fijos") << "fijos";
    QTest::newRow("porcentajes") << "porcentajes";
    QTest::newRow("nombres") << "nombres";
    QTest::newRow("nombres completados") << "nombres completados";
    QTest::newRow("ayudas de la rejilla") << "rejilla";
    QTest::newRow("ayudas de las casillas") << "casillas";
}

// Every value each text can take is shown whole, with the game's own fonts.
void TstVentana::textosEnteros() {
    QFETCH(QString, que);
    if (que != "nombres")
        GuardarCompletos(que == "porcentajes" ? 0 : kNumDobladores);
    frmMain& v = Ventana();
    const QRect cliente = EnPantalla(v.centralWidget());
    const QRect pantalla = v.screen()->availableGeometry();
    Label1(v)->setObjectName("Label1");
    lblPorcentaje(v)->setObjectName("lblPorcentaje");
    cmdSonido(v)->setObjectName("cmdSonido");
    const QList<const QWidget*> cabecera = {Label1(v), lblPorcentaje(v), lblNombre(v), cmdSonido(v)};
    QVERIFY2(Recorte(Label1(v), cliente, cabecera).isEmpty(), qPrintable(Recorte(Label1(v), cliente, cabecera)));

    if (que == "fijos") {
        // The credits strip: whole, inside the window, none over another.
        const QList<QLabel*> textos = {Label2(v), Label3(v), lblLink(v, 0), lblLink(v, 1), lblLink(v, 2)};
        QList<const QWidget*> pie = {Image2(v)};
        for (QLabel* l : textos) {
            l->setObjectName(l->text());
            pie << l;
        }
        for (const QLabel* l : textos)
            QVERIFY2(Recorte(l, cliente, pie).isEmpty(), qPrintable(Recorte(l, cliente, pie)));
        for (QPushButton* b : {cmdSonido(v), cmdMover(v, 0), cmdMover(v, 1)}) {
            QStyleOptionButton opcion;
            opcion.initFrom(b);
            opcion.text = b->text();
            const QRect dentro = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, b);
            const QFontMetrics fm(b->font());
            QVERIFY2(fm.horizontalAdvance(b->text()) <= dentro.width() && fm.height() <= dentro.height(),
                     qPrintable(b->text()));
        }
    } else if (que == "porcentajes") {
        QSet<QString> vistos;
        for (int n = 0; n <= kNumDobladores; ++n) {
            GuardarCompletos(n);
            v.fbolNuevaPartida();
            QCOMPARE(lblPorcentaje(v)->text(), QString("Completado: %1%").arg(v.juego().Porcentaje()));
            vistos << lblPorcentaje(v)->text();
            const QString r = Recorte(lblPorcentaje(v), cliente, cabecera);
            QVERIFY2(r.isEmpty(), qPrintable(r));
            // It grew to the left: the right edge stays where it was placed.
            QCOMPARE(lblPorcentaje(v)->geometry().right(), 380 + 131);
        }
        QCOMPARE(vistos.size(), 41);
        QVERIFY(vistos.contains("Completado: 100%"));
    } else if (que.startsWith("nombres")) {
        for (int d = 1; d <= kNumDobladores; ++d) {
            QCOMPARE(v.juego().DobladorActual(), d);
            QCOMPARE(lblNombre(v)->text().endsWith(": Completado correctamente!"), que == "nombres completados");
            const QString r = Recorte(lblNombre(v), EnPantalla(shpDoblador(v)), cabecera + QList<const QWidget*>{cmdMover(v, 0), cmdMover(v, 1)});
            QVERIFY2(r.isEmpty(), qPrintable(r));
            cmdMover(v, 1)->click();
        }
    } else if (que == "rejilla") {
        QSet<int> vistos;
        for (int valor = 1; valor <= VScroll1(v)->maximum(); ++valor) {
            VScroll1(v)->setValue(valor);
            for (int i = 0; i < RejillaPersonajes::kCajas; ++i) {
                ImagenArrastrable* f = foto(v, i);
                if (vistos.contains(f->Tag))
                    continue;
                vistos << f->Tag;
                const QLabel* ayuda = Ayuda(f);
                QVERIFY(ayuda);
                QCOMPARE(ayuda->text(), QString::number(f->Tag) + ": " + QString::fromStdString(v.juego().Personaje(f->Tag)));
                QVERIFY2(Recorte(ayuda, pantalla).isEmpty(), qPrintable(Recorte(ayuda, pantalla)));
            }
        }
        QCOMPARE(vistos.size(), kNumPersonajes);
    } else {
        int vistas = 0;
        for (int d = 1; d <= kNumDobladores; ++d) {
            for (int i = 0; i < v.juego().NumeroCasillas(d); ++i) {
                const QLabel* ayuda = Ayuda(imgRespuesta(v, i));
                QVERIFY(ayuda);
                QCOMPARE(ayuda->text(), QString::fromStdString(v.juego().Personaje(Entrada(v.juego().Asignados(d), i))));
                QVERIFY2(Recorte(ayuda, pantalla).isEmpty(), qPrintable(Recorte(ayuda, pantalla)));
                ++vistas;
            }
            cmdMover(v, 1)->click();
        }
        QCOMPARE(vistas, kNumPersonajes);
    }
}

void TstVentana::enlaceFallido_data() {
    QTest::addColumn<QString>("xdgOpen");  // the script standing in for xdg-open; "" for none on PATH
    QTest::addColumn<bool>("abierto");
    // The script writes the address it was given into a file beside itself, named after the script
    // with ".visto" added. That shows what the program passed on, also in the row where the script
    // then fails.
    QTest::newRow("abre") << "echo \"$1\" > \"$0.visto\"" << true;
    QTest::newRow("sin programa para el enlace") << "echo \"$1\" > \"$0.visto\"; exit 3" << false;
    QTest::newRow("falla la accion") << "exit 4" << false;
    QTest::newRow("sin xdg-open") << "" << false;
}

// A link nobody can open shows its address, wherever the failure comes from;
// the click never waits for xdg-open.
void TstVentana::enlaceFallido() {
#ifndef Q_OS_UNIX
    QSKIP("links go through the system's own opener here, not xdg-open");
#endif
    QFETCH(QString, xdgOpen);
    QFETCH(bool, abierto);
    frmMain& v = Ventana();
    QTemporaryDir bin;
    const QString programa = bin.filePath("xdg-open");
    if (!xdgOpen.isEmpty()) {
        QFile f(programa);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + xdgOpen.toUtf8() + "\n");
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()));
    QSignalSpy fin(abridor(v), &AbridorEnlaces::terminado);
    Contestador contestador(abierto ? QList<QMessageBox::StandardButton>{} : QList{QMessageBox::Ok});
    QTest::mouseClick(lblLink(v, 1), Qt::LeftButton);
    qputenv("PATH", path);
    QVERIFY(fin.wait(20000) || fin.size() == 1);
    QCOMPARE(fin.size(), 1);
    QCOMPARE(fin[0][0].toUrl(), QUrl(lblLink(v, 1)->Direccion()));
    QCOMPARE(fin[0][1].toBool(), abierto);
    if (xdgOpen.contains(".visto")) {
        QFile visto(programa + ".visto");
        QVERIFY(visto.open(QIODevice::ReadOnly));
        QCOMPARE(visto.readAll().trimmed(), lblLink(v, 1)->Direccion().toUtf8());
    }
    if (!abierto) {
        QTRY_VERIFY_WITH_TIMEOUT(contestador.Terminado(), 20000);
        QCOMPARE(contestador.vistas[0].texto, "No se ha podido abrir la dirección:\n" + lblLink(v, 1)->Direccion());
        QCOMPARE(contestador.vistas[0].icono, QMessageBox::Information);
        QVERIFY(Centrada(contestador.vistas[0].marco, v.frameGeometry()));
    }
    // The box opens as the outcome arrives, or not at all.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(contestador.vistas.size(), abierto ? 0 : 1);
}

// What a screen reader is told: slots keep their number and one role, the
// grid is a list of pictures, and a change of dubber renames the focused
// button.
void TstVentana::accesibilidad() {
    frmMain& v = Ventana();
    const Juego& j = v.juego();
    auto rol = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->role(); };
    auto nombre = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    const int k = Primero(j, 1);
    for (bool lleno : {false, true}) {
        if (lleno)
            SoltarEn(1, k);
        for (int i = 0; i < 4; ++i) {
            CasillaRespuesta* c = imgRespuesta(v, i);
            QCOMPARE(rol(c), QAccessible::ListItem);
            QCOMPARE(nombre(c), lleno && i == 1 ? "Casilla 2 de 4: " + QString::fromStdString(j.Personaje(k))
                                                : QString("Casilla %1 de 4, vacía").arg(i + 1));
        }
    }
    // The slot row is a list of the dubber's slots.
    QAccessibleInterface* fila = QAccessible::queryAccessibleInterface(Fila(v));
    QCOMPARE(fila->role(), QAccessible::List);
    QCOMPARE(fila->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(fila->child(i)->object(), imgRespuesta(v, i));
        QCOMPARE(fila->indexOfChild(fila->child(i)), i);
        QVERIFY(fila->child(i)->state().focusable);
    }
    // The grid is a list of all 102 characters in display order, rows on
    // show or not, each with its place and state.
    QAccessibleInterface* lista = QAccessible::queryAccessibleInterface(rejilla(v));
    QCOMPARE(lista->role(), QAccessible::List);
    QCOMPARE(lista->childCount(), kNumPersonajes);
    auto comprobar = [&] {
        for (int n = 1; n <= kNumPersonajes; ++n) {
            QAccessibleInterface* e = lista->child(n - 1);
            QVERIFY(e && e->isValid());
            QCOMPARE(e->role(), QAccessible::ListItem);
            QCOMPARE(e->parent(), lista);
            QCOMPARE(lista->indexOfChild(e), n - 1);
            QCOMPARE(e->text(QAccessible::Name), QString::number(n) + ": " + QString::fromStdString(j.Personaje(n)));
            const QString estado = n == k ? "asignado" : "libre";
            QCOMPARE(e->text(QAccessible::Description), estado);
            QCOMPARE(e->state().offscreen, n > RejillaPersonajes::kCajas);
            if (n <= RejillaPersonajes::kCajas)
                QCOMPARE(lista->childAt(e->rect().center().x(), e->rect().center().y()), e);
        }
    };
    comprobar();
    SoltarEn(0, Entrada(j.Solucion(1), 1));
    SoltarEn(2, Entrada(j.Solucion(1), 2));
    SoltarEn(3, Entrada(j.Solucion(1), 3));
    QVERIFY(j.DobladorCompleto(1));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(lista->child(Entrada(j.Solucion(1), i) - 1)->text(QAccessible::Description), QString("completado"));
    QCOMPARE(rol(shpDoblador(v)), QAccessible::Grouping);

    // The focused button's name changes with the dubber, which a screen
    // reader speaks (the real bus is checked by tests/ui/accesibilidad.py).
    const QString antes = nombre(cmdMover(v, 1));
    QCOMPARE(antes, "Doblador siguiente. Ahora: 1 de 40, " + QString::fromStdString(j.Doblador(1)) + ", completado");
    cmdMover(v, 1)->click();
    QCOMPARE(nombre(cmdMover(v, 1)), "Doblador siguiente. Ahora: 2 de 40, " + QString::fromStdString(j.Doblador(2)));
    QCOMPARE(nombre(cmdMover(v, 0)), "Doblador anterior. Ahora: 2 de 40, " + QString::fromStdString(j.Doblador(2)));
}

// Tab and Shift+Tab go round the three buttons, the slot row and the grid;
// the focus frame shows only while the keyboard leads, and Return presses a
// button as Space does.
void TstVentana::focoConTab() {
    frmMain& v = VentanaActiva();
    for (int i = 0; i < 6 && QApplication::focusWidget() != cmdSonido(v); ++i)
        Pulsar(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), cmdSonido(v));
    const QList<QWidget*> vuelta = {cmdMover(v, 0), cmdMover(v, 1), Fila(v), rejilla(v), cmdSonido(v)};
    for (QWidget* siguiente : vuelta) {
        Pulsar(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), siguiente);
    }
    Pulsar(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), rejilla(v));
    Pulsar(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Fila(v));

    // The frame sits on the focused slot, and goes with a mouse press until
    // the next key.
    MarcoFoco* marco = MarcoDe(Fila(v));
    QVERIFY(marco->isVisible());
    QCOMPARE(marco->geometry(), imgRespuesta(v, 0)->geometry());
    Pulsar(Qt::Key_Right);
    QCOMPARE(marco->geometry(), imgRespuesta(v, 1)->geometry());
    QTest::mouseClick(Label1(v), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), Fila(v));
    QVERIFY(!marco->isVisible());
    Pulsar(Qt::Key_Right);
    QVERIFY(marco->isVisible());
    QCOMPARE(marco->geometry(), imgRespuesta(v, 2)->geometry());
    Pulsar(Qt::Key_Tab);
    QVERIFY(!marco->isVisible());
    QVERIFY(MarcoDe(rejilla(v))->isVisible());
    QCOMPARE(MarcoDe(rejilla(v))->geometry(), imgFoto(v, 0)->geometry());

    // Return on "Siguiente >>".
    Pulsar(Qt::Key_Tab);
    Pulsar(Qt::Key_Tab);
    Pulsar(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), cmdMover(v, 1));
    Pulsar(Qt::Key_Return);
    QCOMPARE(v.juego().DobladorActual(), 2);
}

void TstVentana::rejillaConTeclas_data() {
    QTest::addColumn<int>("desde");
    QTest::addColumn<QList<int>>("teclas");
    QTest::addColumn<int>("hasta");
    QTest::addColumn<int>("valor");  // the scroll bar's, after the keys
    // While the focused row is on show the bar does not move. Otherwise it moves just far enough
    // to bring that row into view.
    QTest::newRow("derecha") << 1 << QList<int>{Qt::Key_Right} << 2 << 1;
    QTest::newRow("izquierda en el primero") << 1 << QList<int>{Qt::Key_Left} << 1 << 1;
    QTest::newRow("derecha en el ultimo") << 102 << QList<int>{Qt::Key_Right} << 102 << 14;
    QTest::newRow("izquierda pasa a la fila de arriba") << 7 << QList<int>{Qt::Key_Left} << 6 << 1;
    // Character 19 is in the fourth row, the last on show, and 25 is in the fifth, so the bar goes
    // from 1 to 2.
    QTest::newRow("abajo bajo la vista desplaza una fila") << 19 << QList<int>{Qt::Key_Down} << 25 << 2;
    QTest::newRow("arriba sobre la vista desplaza")
        << 49 << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up} << 25 << 5;
    // Down from 100 would be 106, which does not exist, so the focus stays instead of jumping to
    // the last character.
    QTest::newRow("abajo en la ultima fila") << 100 << QList<int>{Qt::Key_Down} << 100 << 14;
    QTest::newRow("arriba en la primera fila") << 4 << QList<int>{Qt::Key_Up} << 4 << 1;
    // A page is four rows of six, 24 characters: 1 becomes 25, and row 5 comes in at the bottom
    // with the bar at 2.
    QTest::newRow("avance de pagina") << 1 << QList<int>{Qt::Key_PageDown} << 25 << 2;
    // 90 + 24 goes beyond 102, so the focus stops at the last row in the same column, which here
    // is 102. Page Up from 15 stops in the same way at 3.
    QTest::newRow("avance de pagina al final, misma columna") << 90 << QList<int>{Qt::Key_PageDown} << 102 << 14;
    // Placing the focus on 50, in row 9, leaves the bar at 6. A page up gives 26 in row 5, which
    // is above the view, so the bar moves to 5.
    QTest::newRow("retroceso de pagina") << 50 << QList<int>{Qt::Key_PageUp} << 26 << 5;
    QTest::newRow("retroceso de pagina al principio, misma columna") << 15 << QList<int>{Qt::Key_PageUp} << 3 << 1;
    QTest::newRow("fin") << 1 << QList<int>{Qt::Key_End} << 102 << 14;
    QTest::newRow("inicio") << 102 << QList<int>{Qt::Key_Home} << 1 << 1;
}

// The arrows, the page keys, Home and End move through all 102 characters
// in display order; the rows on show and the scroll bar follow.
void TstVentana::rejillaConTeclas() {
    QFETCH(int, desde);
    QFETCH(QList<int>, teclas);
    QFETCH(int, hasta);
    QFETCH(int, valor);
    frmMain& v = VentanaActiva();
    rejilla(v)->setFocus(Qt::TabFocusReason);
    Personajes(v)->Enfocar(desde);
    for (int tecla : teclas)
        Pulsar(Qt::Key(tecla));
    QCOMPARE(Personajes(v)->Actual(), hasta);
    QCOMPARE(VScroll1(v)->value(), valor);
    const int caja = hasta - ((valor - 1) * 6 + 1);
    QCOMPARE(foto(v, caja)->Tag, hasta);
    QVERIFY(MarcoDe(rejilla(v))->isVisible());
    QCOMPARE(MarcoDe(rejilla(v))->geometry(), imgFoto(v, caja)->geometry());
    // A screen reader finds the focused item in the list (the events that
    // tell it so are checked on the real bus by accesibilidad.py).
    QAccessibleInterface* foco = QAccessible::queryAccessibleInterface(rejilla(v))->focusChild();
    QVERIFY(foco);
    QCOMPARE(foco->text(QAccessible::Name), QString::number(hasta) + ": " + QString::fromStdString(v.juego().Personaje(hasta)));
    QVERIFY(foco->state().focused);
}

// A whole dubber played from the keyboard alone (focus moves, pick-up, a
// drop by digit and by arrows, a replacement refused and accepted, the
// combined question, removals, Esc, a green character refused) asks the same
// questions and leaves, move by move, the same saved game as the same moves
// made with drops and double-clicks.
void TstVentana::unDobladorConTeclas() {
    enum Como { Dejar, Verde, Digito, Flechas, QuitarCon };
    struct Jugada {
        const char* nombre;
        Como como;
        int k;
        int casilla;
        QList<QMessageBox::StandardButton> respuestas;
    };
    const Juego j;
    const int s0 = Entrada(j.Solucion(1), 0), s1 = Entrada(j.Solucion(1), 1);
    const int s2 = Entrada(j.Solucion(1), 2), s3 = Entrada(j.Solucion(1), 3);
    const int verde = Primero(j, 2);  // dubber 2 is complete
    const int libre = Primero(j, 9);
    const int ajeno = Primero(j, 7);  // placed with dubber 5
    using B = QMessageBox;
    const QList<Jugada> jugadas = {
        {"Esc deja el personaje", Dejar, s0, 0, {}},
        {"uno verde no se coge", Verde, verde, 0, {}},
        {"numero en una casilla vacia", Digito, s0, 0, {}},
        {"flechas hasta la cuarta", Flechas, s1, 3, {}},
        {"sustituir, no", Digito, libre, 0, {B::No}},
        {"sustituir con flechas, si", Flechas, libre, 0, {B::Yes}},
        {"de otro doblador en lugar de otro, si", Digito, ajeno, 0, {B::Yes}},
        {"quitar con Supr, si", QuitarCon, 0, 0, {B::Yes}},
        {"quitar con Retroceso, no", QuitarCon, 0, 3, {B::No}},
        {"ya esta con este doblador", Digito, s1, 1, {B::Ok}},
        {"segunda", Digito, s2, 1, {}},
        {"tercera", Flechas, s3, 2, {}},
        {"la que lo completa", Digito, s0, 0, {}},
    };

    struct Resultado {
        QStringList cajas;
        QByteArray guardado;
    };
    auto jugar = [&](bool teclas, QList<Resultado>& resultados) {
        mVentana.reset();
        init();  // a data folder of its own
        Juego antes;
        test::Completar(antes, 2);
        antes.PonerAsignados(5, QString("%1.000.000.000.000").arg(ajeno, 3, 10, QChar('0')).toStdString());
        PreguntasVentana p(nullptr);
        PartidaGuardada(p).GuardarPartida(antes);
        frmMain& v = VentanaActiva();
        for (const Jugada& jugada : jugadas) {
            Contestador contestador(jugada.respuestas);
            if (!teclas) {
                if (jugada.como == QuitarCon)
                    QTest::mouseDClick(imgRespuesta(v, jugada.casilla), Qt::LeftButton);
                else if (jugada.como != Dejar && jugada.como != Verde) {
                    const std::unique_ptr<QMimeData> datos(CrearDatosPersonaje(jugada.k));
                    QVERIFY(Soltar(imgRespuesta(v, jugada.casilla), *datos));
                }
            } else if (jugada.como == QuitarCon) {
                for (int i = 0; i < 6 && QApplication::focusWidget() != Fila(v); ++i)
                    Pulsar(Qt::Key_Tab, Qt::ShiftModifier);
                Pulsar(Qt::Key_Home);
                for (int i = 0; i < jugada.casilla; ++i)
                    Pulsar(Qt::Key_Right);
                Pulsar(jugada.casilla ? Qt::Key_Backspace : Qt::Key_Delete);
            } else {
                IrA(v, jugada.k);
                Pulsar(Qt::Key_Space);
                if (jugada.como == Verde) {
                    QCOMPARE(Fila(v)->Llevado(), 0);
                    QCOMPARE(QApplication::focusWidget(), rejilla(v));
                    Pulsar(Qt::Key_1);  // nothing to drop
                } else {
                    // Picked up: the focus on the row, the photo on the slot.
                    QCOMPARE(Fila(v)->Llevado(), jugada.k);
                    QCOMPARE(QApplication::focusWidget(), Fila(v));
                    QVERIFY(MarcoDe(Fila(v))->isVisible());
                }
                if (jugada.como == Dejar) {
                    Pulsar(Qt::Key_Escape);
                    QCOMPARE(Fila(v)->Llevado(), 0);
                    QCOMPARE(QApplication::focusWidget(), rejilla(v));
                } else if (jugada.como == Digito) {
                    Pulsar(Qt::Key(Qt::Key_1 + jugada.casilla));
                } else if (jugada.como == Flechas) {
                    Pulsar(Qt::Key_Home);
                    for (int i = 0; i < jugada.casilla; ++i)
                        Pulsar(Qt::Key_Right);
                    Pulsar(Qt::Key_Return);
                }
            }
            [&] { QTRY_VERIFY2(contestador.Terminado(), jugada.nombre); }();
            QCOMPARE(contestador.inesperadas, 0);
            QCOMPARE(contestador.vistas.size(), jugada.respuestas.size());
            QVERIFY(mPartida->EsperarGuardado());
            Resultado r{{}, Guardado()};
            for (const Caja& c : contestador.vistas)
                r.cajas << c.texto;
            resultados << r;
        }
        QCOMPARE(lblNombre(v)->text(), "1.- " + QString::fromStdString(j.Doblador(1)).toUpper() +
                                            ": Completado correctamente!");
        QCOMPARE(LineaGuardada(2), QByteArray("S"));
        QVERIFY(mReproductor->registro.contains("play Mirlavoz_Doblaje_1_41.wav"));
    };
    QList<Resultado> conTeclas, conRaton;
    jugar(true, conTeclas);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(conTeclas.size(), jugadas.size());
    jugar(false, conRaton);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(conRaton.size(), jugadas.size());
    for (int i = 0; i < jugadas.size(); ++i) {
        const QString que = QString::fromUtf8(jugadas[i].nombre);
        QVERIFY2(conTeclas[i].cajas == conRaton[i].cajas,
                 qPrintable(que + ": " + conTeclas[i].cajas.join('|') + " / " + conRaton[i].cajas.join('|')));
        QVERIFY2(conTeclas[i].guardado == conRaton[i].guardado, qPrintable(que));
    }
    // The moves that change the game did change it.
    QVERIFY(conTeclas[2].guardado != conTeclas[1].guardado);
    QVERIFY(conTeclas.last().guardado != conTeclas[conTeclas.size() - 2].guardado);
}

// One short announcement per move, from the texts the window shows, for a
// pick-up, a drop, a removal and a completion; the percentage with it when
// it changes.
void TstVentana::anunciosDeLasJugadas() {
    frmMain& v = VentanaActiva();
    const Juego& j = v.juego();
    auto oido = [&] { return aviso(v)->accessibleName(); };
    auto nombre = [&](int k) { return QString::fromStdString(j.Personaje(k)); };
    QAccessibleInterface* aviso = QAccessible::queryAccessibleInterface(test::controles::aviso(v));
    QCOMPARE(aviso->role(), QAccessible::Notification);
    const int s0 = Primero(j, 1);
    IrA(v, s0);
    Pulsar(Qt::Key_Space);
    QCOMPARE(oido(), "Llevas a " + nombre(s0) + ": elige una casilla");
    Pulsar(Qt::Key_Escape);
    QCOMPARE(oido(), "Has dejado a " + nombre(s0));
    Pulsar(Qt::Key_Space);
    Pulsar(Qt::Key_2);
    QCOMPARE(oido(), nombre(s0) + " en la casilla 2");
    QCOMPARE(aviso->text(QAccessible::Name), oido());
    Contestador si({QMessageBox::Yes});
    Pulsar(Qt::Key_Delete);
    QTRY_VERIFY(si.Terminado());
    QTRY_COMPARE(oido(), QString("Casilla 2 de 4, vacía"));
    // By the mouse too; the completion says the percentage.
    for (int i = 0; i < 4; ++i)
        SoltarEn(i, Entrada(j.Solucion(1), i));
    QCOMPARE(oido(), QString::fromStdString(j.Doblador(1)) + ": Completado correctamente! Completado: 3%");
    si.Preparar({QMessageBox::Yes});
    QTest::mouseDClick(imgRespuesta(v, 3), Qt::LeftButton);
    QTRY_VERIFY(si.Terminado());
    QTRY_COMPARE(oido(), QString("Casilla 4 de 4, vacía. Completado: 0%"));
    // A green character is not picked up, and says why.
    SoltarEn(3, Entrada(j.Solucion(1), 3));
    IrA(v, s0);
    Pulsar(Qt::Key_Space);
    QCOMPARE(oido(), nombre(s0) + " no se puede mover: su doblador está completo");
    QCOMPARE(Fila(v)->Llevado(), 0);
    QCOMPARE(QApplication::focusWidget(), rejilla(v));
}

void TstVentana::teclasQueNoHacenNada_data() {
    QTest::addColumn<bool>("lleno");   // slot 1 holds its first character
    QTest::addColumn<int>("coger");    // 0 none, 1 slot 1's character, 2 slot 2's
    QTest::addColumn<QList<int>>("teclas");
    QTest::addColumn<QList<QMessageBox::StandardButton>>("respuestas");
    QTest::addColumn<QString>("oido");  // %1: the carried character
    QTest::addColumn<bool>("sigue");    // still carried after
    using B = QMessageBox;
    const QList<B::StandardButton> nada;
    QTest::newRow("derecha en la ultima") << false << 0 << QList<int>{Qt::Key_End, Qt::Key_Right} << nada
                                          << "Solo hay 4 casillas" << false;
    QTest::newRow("izquierda en la primera") << false << 0 << QList<int>{Qt::Key_Home, Qt::Key_Left} << nada
                                             << "Es la primera casilla" << false;
    QTest::newRow("un numero de mas") << false << 0 << QList<int>{Qt::Key_5} << nada << "Solo hay 4 casillas"
                                      << false;
    QTest::newRow("un numero de mas, con personaje") << false << 2 << QList<int>{Qt::Key_5} << nada
                                                     << "Solo hay 4 casillas" << true;
    QTest::newRow("espacio sin personaje") << false << 0 << QList<int>{Qt::Key_Space} << nada
                                           << "No llevas ningún personaje: cógelo en la rejilla con Espacio" << false;
    QTest::newRow("suprimir en una vacia") << true << 0 << QList<int>{Qt::Key_Home, Qt::Key_Right, Qt::Key_Delete}
                                           << nada << "La casilla 2 ya está vacía" << false;
    QTest::newRow("esc sin personaje") << false << 0 << QList<int>{Qt::Key_Escape} << nada
                                       << "No llevas ningún personaje" << false;
    QTest::newRow("esc con personaje") << false << 2 << QList<int>{Qt::Key_Escape} << nada << "Has dejado a %1"
                                       << false;
    QTest::newRow("ya esta con este doblador") << true << 1 << QList<int>{Qt::Key_2} << QList<B::StandardButton>{B::Ok}
                                               << "Sigues llevando a %1: elige una casilla" << true;
    QTest::newRow("sustituir, no") << true << 2 << QList<int>{Qt::Key_1} << QList<B::StandardButton>{B::No}
                                   << "Sigues llevando a %1: elige una casilla" << true;
    QTest::newRow("sustituir, si") << true << 2 << QList<int>{Qt::Key_1} << QList<B::StandardButton>{B::Yes}
                                   << "%1 en la casilla 1" << false;
}

// A key on the slot row that can do nothing says why, and says whether the
// character is still carried; a refused drop keeps it.
void TstVentana::teclasQueNoHacenNada() {
    QFETCH(bool, lleno);
    QFETCH(int, coger);
    QFETCH(QList<int>, teclas);
    QFETCH(QList<QMessageBox::StandardButton>, respuestas);
    QFETCH(QString, oido);
    QFETCH(bool, sigue);
    frmMain& v = VentanaActiva();
    const Juego& j = v.juego();
    if (lleno)
        SoltarEn(0, Primero(j, 1));
    const int k = coger ? Entrada(j.Solucion(1), coger - 1) : 0;
    if (k) {
        IrA(v, k);
        Pulsar(Qt::Key_Space);
        QCOMPARE(Fila(v)->Llevado(), k);
    } else {
        for (int i = 0; i < 6 && QApplication::focusWidget() != Fila(v); ++i)
            Pulsar(Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), Fila(v));
    aviso(v)->setAccessibleName(QString());
    Contestador contestador(respuestas);
    for (int tecla : teclas)
        Pulsar(Qt::Key(tecla));
    QTRY_VERIFY(contestador.Terminado());
    QCOMPARE(contestador.inesperadas, 0);
    // After a question, said once the window has the keyboard back.
    QTRY_COMPARE(aviso(v)->accessibleName(),
                 oido.contains("%1") ? oido.arg(QString::fromStdString(j.Personaje(k))) : oido);
    QCOMPARE(Fila(v)->Llevado(), sigue ? k : 0);
    // The slots and the grid say what is carried, wherever the focus goes.
    auto nombre = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    const QString llevas = ". Llevas a " + QString::fromStdString(j.Personaje(k));
    QCOMPARE(nombre(imgRespuesta(v, 3)).endsWith(llevas), sigue);
    QAccessibleInterface* lista = QAccessible::queryAccessibleInterface(rejilla(v));
    QCOMPARE(lista->child(0)->text(QAccessible::Description).endsWith(llevas), sigue);
}

void TstVentana::bordesDeLaRejilla_data() {
    QTest::addColumn<int>("desde");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("oido");  // empty: nothing said
    QTest::newRow("izquierda en el primero") << 1 << int(Qt::Key_Left) << "Es el primer personaje";
    QTest::newRow("inicio en el primero") << 1 << int(Qt::Key_Home) << "Es el primer personaje";
    QTest::newRow("derecha en el ultimo") << 102 << int(Qt::Key_Right) << "Es el último personaje";
    QTest::newRow("fin en el ultimo") << 102 << int(Qt::Key_End) << "Es el último personaje";
    QTest::newRow("arriba en la primera fila") << 3 << int(Qt::Key_Up) << "Es la primera fila";
    QTest::newRow("re pag en la primera fila") << 3 << int(Qt::Key_PageUp) << "Es la primera fila";
    QTest::newRow("abajo en la ultima fila") << 100 << int(Qt::Key_Down) << "Es la última fila";
    QTest::newRow("av pag en la ultima fila") << 100 << int(Qt::Key_PageDown) << "Es la última fila";
    QTest::newRow("izquierda en medio") << 2 << int(Qt::Key_Left) << "";
    QTest::newRow("abajo en la penultima fila") << 96 << int(Qt::Key_Down) << "";
}

// A move key at an edge of the grid says why the focus stays.
void TstVentana::bordesDeLaRejilla() {
    QFETCH(int, desde);
    QFETCH(int, tecla);
    QFETCH(QString, oido);
    frmMain& v = VentanaActiva();
    rejilla(v)->setFocus(Qt::TabFocusReason);
    Personajes(v)->Enfocar(desde);
    aviso(v)->setAccessibleName(QString());
    Pulsar(Qt::Key(tecla));
    QCOMPARE(aviso(v)->accessibleName(), oido);
    QCOMPARE(Personajes(v)->Actual() == desde, !oido.isEmpty());
}

// F2, wherever the focus is, says the dubber on show, its slots, whether it
// is complete, the percentage and what is carried.
void TstVentana::dondeEstoy() {
    frmMain& v = VentanaActiva();
    const Juego& j = v.juego();
    const QString d1 = QString::fromStdString(j.Doblador(1));
    auto f2 = [&] {
        aviso(v)->setAccessibleName(QString());
        Pulsar(Qt::Key_F2);
        return aviso(v)->accessibleName();
    };
    QCOMPARE(f2(), "Doblador 1 de 40: " + d1 + ", 4 casillas, 0 llenas, incompleto. Completado: 0%");
    SoltarEn(2, Primero(j, 1));
    IrA(v, Entrada(j.Solucion(1), 1));
    Pulsar(Qt::Key_Space);
    QCOMPARE(f2(), "Doblador 1 de 40: " + d1 + ", 4 casillas, 1 llena, incompleto. Completado: 0%. Llevas a " +
                       QString::fromStdString(j.Personaje(Entrada(j.Solucion(1), 1))));
    Pulsar(Qt::Key_Escape);
    for (int i = 1; i < 4; ++i)
        SoltarEn(i == 2 ? 0 : i, Entrada(j.Solucion(1), i));
    QCOMPARE(f2(), "Doblador 1 de 40: " + d1 + ", 4 casillas, 4 llenas, completado. Completado: 3%");
}

// A change of dubber and a restart are announced, the carried character
// with them; the buttons' names follow too.
void TstVentana::anunciosDelDoblador() {
    frmMain& v = VentanaActiva();
    const Juego& j = v.juego();
    auto oido = [&] { return aviso(v)->accessibleName(); };
    SoltarEn(0, Primero(j, 2) == 57 ? 58 : 57);
    cmdMover(v, 1)->click();
    QCOMPARE(oido(), "2 de 40: " + QString::fromStdString(j.Doblador(2)) + ", 3 casillas, 0 llenas");
    SoltarEn(1, Primero(j, 2));
    cmdMover(v, 0)->click();
    QCOMPARE(oido(), "1 de 40: " + QString::fromStdString(j.Doblador(1)) + ", 4 casillas, 1 llena");
    cmdMover(v, 0)->click();
    QCOMPARE(oido(), "40 de 40: " + QString::fromStdString(j.Doblador(40)) + ", 3 casillas, 0 llenas");
    // With a character carried it stays carried, and is said.
    const int k = Primero(j, 9);
    IrA(v, k);
    Pulsar(Qt::Key_Space);
    cmdMover(v, 1)->setFocus(Qt::TabFocusReason);
    Pulsar(Qt::Key_Space);
    QCOMPARE(oido(), "1 de 40: " + QString::fromStdString(j.Doblador(1)) + ", 4 casillas, 1 llena. Llevas a " +
                         QString::fromStdString(j.Personaje(k)));
    QCOMPARE(Fila(v)->Llevado(), k);
    QCOMPARE(QAccessible::queryAccessibleInterface(cmdMover(v, 1))->text(QAccessible::Name),
             "Doblador siguiente. Ahora: 1 de 40, " + QString::fromStdString(j.Doblador(1)));
    Contestador si({QMessageBox::Yes});
    mnuReiniciar(v)->trigger();
    QTRY_VERIFY(si.Terminado());
    QTRY_COMPARE(oido(), QString("Partida nueva. Completado: 0%"));
    QCOMPARE(Fila(v)->Llevado(), 0);
}

// A hit test at a photo, a slot or a button, as a screen reader's mouse
// review makes it from the window down, finds that control and not the
// shape painted behind it; the announcements' source is never on show.
void TstVentana::loDeEncimaPrimero() {
    frmMain& v = Ventana();
    const Juego& j = v.juego();
    SoltarEn(1, 57);
    auto enPunto = [&](QWidget* w) {
        const QPoint p = w->mapToGlobal(w->rect().center());
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(&v);
        while (QAccessibleInterface* hijo = i->childAt(p.x(), p.y()))
            i = hijo;
        return i->text(QAccessible::Name);
    };
    QCOMPARE(enPunto(foto(v, 6)), foto(v, 6)->toolTip());
    QCOMPARE(enPunto(foto(v, 23)), foto(v, 23)->toolTip());
    QCOMPARE(enPunto(imgRespuesta(v, 1)), "Casilla 2 de 4: " + imgRespuesta(v, 1)->toolTip());
    QCOMPARE(enPunto(imgRespuesta(v, 1)), "Casilla 2 de 4: " + QString::fromStdString(j.Personaje(57)));
    QCOMPARE(enPunto(imgRespuesta(v, 0)), QString("Casilla 1 de 4, vacía"));
    // Said once: not again as its description, from its tooltip.
    QCOMPARE(QAccessible::queryAccessibleInterface(imgRespuesta(v, 1))->text(QAccessible::Description), QString());
    QCOMPARE(enPunto(cmdMover(v, 1)), QAccessible::queryAccessibleInterface(cmdMover(v, 1))->text(QAccessible::Name));
    QCOMPARE(enPunto(lblNombre(v)), lblNombre(v)->text());
    QAccessibleInterface* aviso = QAccessible::queryAccessibleInterface(test::controles::aviso(v));
    QVERIFY(aviso->state().offscreen);
}

void TstVentana::menuConTeclas_data() {
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("abre");  // the title of the window it opens, "" for none
    // F10 lands on the first entry of the bar, the restart, and one step to the right is the
    // instructions.
    QTest::newRow("F10, derecha, Intro") << "F10 Right Return" << "Instrucciones";
    QTest::newRow("F10, Intro") << "F10 Return" << "Mirlavoz";
    // Two steps to the right go past the second entry and round to the first, so this opens the
    // question about restarting. Its box carries the name of the game as title.
    QTest::newRow("Alt, derecha, derecha, Espacio") << "Alt Right Right Space" << "Mirlavoz";
    QTest::newRow("F10, Esc") << "F10 Esc" << "";
    QTest::newRow("Alt, Alt") << "Alt Alt" << "";
    // From here on the keys do not go through the menu bar: these are the shortcuts of the two
    // entries.
    QTest::newRow("Ctrl+N") << "Ctrl+N" << "Mirlavoz";
    QTest::newRow("F1") << "F1" << "Instrucciones";
}

// The menu from the keyboard: F10 or a lone Alt, the arrows, Return or
// Space; each item's shortcut. The focus comes back where it was.
void TstVentana::menuConTeclas() {
    QFETCH(QString, teclas);
    QFETCH(QString, abre);
    frmMain& v = VentanaActiva();
    Pulsar(Qt::Key_Tab);
    QWidget* antes = QApplication::focusWidget();
    QVERIFY(antes);
    QStringList abiertas;
    QTimer reloj;
    connect(&reloj, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        abiertas << modal->windowTitle();
        if (auto* caja = qobject_cast<QMessageBox*>(modal))
            caja->button(QMessageBox::No)->click();  // the restart's question: keep the game
        else
            modal->close();
    });
    reloj.start(1);
    for (const QString& t : teclas.split(' ')) {
        if (t == "Alt") {
            Pulsar(Qt::Key_Alt);
            continue;
        }
        const QKeyCombination c = QKeySequence::fromString(t == "Esc" ? "Escape" : t)[0];
        Pulsar(c.key(), c.keyboardModifiers());
    }
    QCOMPARE(abiertas, abre.isEmpty() ? QStringList{} : QStringList{abre});
    QTRY_COMPARE(QApplication::focusWidget(), antes);
    QVERIFY(!v.menuBar()->activeAction());
    QCOMPARE(mnuReiniciar(v)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(mnuHelp(v)->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(mnuReiniciar(v)->text(), QString("Reiniciar partida"));
}

void TstVentana::botonesEnEspanol_data() {
    QTest::addColumn<int>("boton");
    QTest::addColumn<QString>("texto");
    QTest::newRow("Sí") << int(QMessageBox::Yes) << "&Sí";
    QTest::newRow("No") << int(QMessageBox::No) << "&No";
    QTest::newRow("Aceptar") << int(QMessageBox::Ok) << "Aceptar";
    // Not one of the game's own fallbacks: only Qt's translation has it.
    QTest::newRow("Cancelar") << int(QMessageBox::Cancel) << "Cancelar";
}

// The standard buttons read in Spanish from the translation built into the
// program, whatever the system has installed.
void TstVentana::botonesEnEspanol() {
    QFETCH(int, boton);
    QFETCH(QString, texto);
    QVERIFY(QFile::exists(":/traducciones/qtbase_es.qm"));
    // Has to succeed when asked again, since start-up has already prepared the application in
    // initTestCase().
    QVERIFY(InstalarTraducciones(*qobject_cast<QApplication*>(QCoreApplication::instance())));
    QString visto;
    QTimer reloj;
    connect(&reloj, &QTimer::timeout, [&] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caja)
            return;
        // Read while the box is open, as its buttons go with it. The box is then rejected, which
        // lets MostrarMensaje return.
        visto = caja->button(QMessageBox::StandardButton(boton))->text();
        caja->reject();
    });
    reloj.start(5);
    // All four buttons are on show at once, so every row of the table can find its own in the same
    // box.
    MostrarMensaje(nullptr, QMessageBox::Question, "¿?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::No);
    QCOMPARE(visto, texto);
}

// What waits for the first frame (the icon, the sound device in the program)
// is told once, with the window on screen, and not again at a later expose.
void TstVentana::primerCuadroUnaVez() {
    GuardarCompletos(1);  // a restored game: no instructions over the window
    frmMain v(*mSonido, *mPartida, *mPreguntas);
    v.fbolNuevaPartida();
    QList<bool> expuesta;
    connect(&v, &frmMain::primerCuadro, &v, [&] { expuesta << (v.windowHandle() && v.windowHandle()->isExposed()); });
    QVERIFY(v.windowIcon().isNull());
    v.show();
    QTRY_COMPARE(expuesta.size(), 1);
    QVERIFY(expuesta[0]);
    QVERIFY(!v.windowIcon().isNull());
    v.hide();
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(expuesta.size(), 1);
}

// Builds a QApplication for the run, which the casts in initTestCase() and botonesEnEspanol()
// depend on. The .moc file is included after it because the classes with Q_OBJECT are declared in
// this source and not in a header.
QTEST_MAIN(TstVentana)
#include "tst_ventana.moc"
