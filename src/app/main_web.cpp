// SPDX-License-Identifier: GPL-3.0-or-later
// The program in a browser tab. The page has already mounted and loaded the
// persistent storage and taken the one-tab lock before main() runs (see
// tools/web/index.html); this scales the window to the page, plays through
// Web Audio and adds the two menu entries that move a saved game in and out.

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QMenuBar>
#include <QProxyStyle>
#include <QResource>
#include <QTimer>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "almacen_web.h"
#include "arranque.h"
#include "carpeta.h"
#include "frm_main.h"
#include "fuentes_web.h"
#include "vista_web.h"
#include "juego.h"
#include "partida.h"
#include "preguntas_ventana.h"
#include "recursos.h"
#include "reproductor_web.h"
#include "sonido.h"

namespace {

// The window's size in logical pixels, menu bar included, as it comes out on
// the web; only the scale depends on it. The page then fits the canvas to the
// real size, so a few pixels off here cost a few pixels of scale, nothing else.
constexpr double kAnchoVentana = 515;
constexpr double kAltoVentana = 542 + 18;

EM_JS(double, mirlavoz_escala_pagina, (double ancho, double alto), {
    return Math.min(window.innerWidth / ancho, window.innerHeight / alto);
});

// The page's box for the game: the window, scaled, in the middle of the page.
// Qt fills that box with the window.
EM_JS(void, mirlavoz_caja_juego, (double ancho, double alto, int qtArrancado), {
    var caja = document.body;
    caja.style.width = ancho + "px";
    caja.style.height = alto + "px";
    // Or the canvas keeps the pixel count of the box's first size.
    if (qtArrancado && Module.qtResizeAllScreens) Module.qtResizeAllScreens(null);
});

// The end of a step of the start-up, for make bench-web.
EM_JS(void, mirlavoz_marcar, (const char* paso), {
    if (window.mirlavozPagina) window.mirlavozPagina.tiempos[UTF8ToString(paso)] = performance.now();
});

// Tells the page the window is up: it hides the loading screen.
EM_JS(void, mirlavoz_listo, (int ancho, int alto), {
    if (Module.mirlavozListo) Module.mirlavozListo(ancho, alto);
});

// A browser window changes size (a phone turned, a window dragged): once it
// has settled, the game is fitted to it again at the new scale. Qt reads
// QT_SCALE_FACTOR at start only; its own factor is changed in place, and each
// window is given back its size in logical pixels, which Qt then draws at
// the new scale.
class Reajuste : public QObject {
public:
    Reajuste(QSize tamano, double escala) : mTamano(tamano), mEscala(escala) {
        mEspera.setSingleShot(true);
        mEspera.setInterval(250);
        connect(&mEspera, &QTimer::timeout, this, &Reajuste::Ajustar);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false,
                                       [](int, const EmscriptenUiEvent*, void* yo) {
            static_cast<Reajuste*>(yo)->mEspera.start();
            return EM_FALSE;
        });
    }

private:
    void Ajustar() {
        const double escala = mirlavoz_escala_pagina(mTamano.width(), mTamano.height());
        if (std::abs(escala / mEscala - 1) < 0.005)
            return;
        // Not under a finger or a drag, nor with a menu open: their pixels
        // are in flight. A question or the instructions are refitted with
        // the window (their title bars scale with them).
        if (QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activePopupWidget()) {
            mEspera.start();
            return;
        }
        QList<QPair<QWindow*, QRect>> ventanas;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible())
                ventanas.append({w, w->geometry()});
        mEscala = escala;
        QHighDpiScaling::setGlobalFactor(escala);
        mirlavoz_caja_juego(mTamano.width() * escala, mTamano.height() * escala, 1);
        for (const auto& [w, geometria] : ventanas) {
            w->setGeometry(geometria);
            // What a widget window does on a new screen: every widget hears
            // of it, and the whole window is drawn again into a new buffer.
            QMetaObject::invokeMethod(w, "handleScreenChange");
        }
    }

    QTimer mEspera;
    QSize mTamano;
    double mEscala;
};

// The style, but for the icon of a menu bar's overflow button: the game's
// bar never overflows, and the style would decode that icon's PNG files at
// every start, for nothing.
class Estilo : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap cual, const QStyleOption* opcion, const QWidget* widget) const override {
        if (cual == SP_ToolBarHorizontalExtensionButton)
            return {};
        return QProxyStyle::standardIcon(cual, opcion, widget);
    }
};

constexpr char kMensajeNoEsPartida[] = "El archivo elegido no es una partida guardada de Mirlavoz Doblaje.";
constexpr char kMensajeSinAlmacen[] =
    "Este navegador no deja guardar la partida en este sitio (quizá es una ventana privada): "
    "lo que juegues se perderá al cerrar la pestaña.\n\n"
    "Para no perderlo, usa «Exportar partida…» antes de cerrarla, e «Importar partida…» la próxima vez.";
constexpr char kMensajeAlmacenFallido[] =
    "\n\nEl navegador no ha dejado guardarla (quizá le falta espacio). Lo jugado sigue aquí "
    "mientras no cierres la pestaña: usa «Exportar partida…» para llevártelo a un archivo.";

// The page's storage (tools/web/almacen.pre.js): why there is none, and how
// many copies into it have failed or been made.
EM_JS(int, mirlavoz_sin_almacen, (), { return Module.mirlavozSinAlmacen ? 1 : 0; });
EM_JS(int, mirlavoz_almacen_errores, (), { return Module.mirlavozAlmacen ? Module.mirlavozAlmacen.errores : 0; });
EM_JS(int, mirlavoz_almacen_hechos, (), { return Module.mirlavozAlmacen ? Module.mirlavozAlmacen.hechos : 0; });

// A save the browser refused is said once, until a later one goes through.
// Read on a timer: the page cannot call into the program while a question
// holds it in a nested loop.
class VigiaAlmacen : public QObject {
public:
    explicit VigiaAlmacen(mirlavoz::frmMain& ventana) : mVentana(ventana) {
        connect(&mReloj, &QTimer::timeout, this, &VigiaAlmacen::Mirar);
        // From the first frame on: the instructions of a first start open
        // then, and are asked before this.
        connect(&ventana, &mirlavoz::frmMain::primerCuadro, this, [this] { mReloj.start(250); });
    }

private:
    void Mirar() {
        if (mirlavoz_sin_almacen()) {
            // Once the window is up and nothing else is asked (the
            // instructions of a first start): a box under another is unseen.
            if (mVentana.isVisible() && !QApplication::activeModalWidget()) {
                mReloj.stop();
                mirlavoz::AvisarSinEsperar(&mVentana, QString::fromUtf8(kMensajeSinAlmacen));
            }
            return;
        }
        const int errores = mirlavoz_almacen_errores();
        const int hechos = mirlavoz_almacen_hechos();
        if (hechos != mHechos && errores == mErrores)
            mAvisado = false;
        if (errores != mErrores && !mAvisado) {
            mAvisado = true;
            mirlavoz::AvisarSinEsperar(&mVentana, QString::fromUtf8(mirlavoz::kMensajeNoGuardada) +
                                                      QString::fromUtf8(kMensajeAlmacenFallido));
        }
        mErrores = errores;
        mHechos = hechos;
    }

    QWidget& mVentana;
    QTimer mReloj;
    int mErrores = 0;
    int mHechos = 0;
    bool mAvisado = false;
};

// The clips travel beside the program (clips.rcc); the page fetches them once
// the window is up (tools/web/index.html). Their bytes so far: 0 while on
// the way, -1 when the fetch failed (asked again when `reintentar`).
EM_JS(int, mirlavoz_clips_bytes, (int reintentar), {
    var c = Module.mirlavozClips;
    if ((!c || c.estado === "fallo") && reintentar && Module.mirlavozPedirClips) {
        Module.mirlavozPedirClips();
        return 0;
    }
    if (!c) return -1;
    return c.estado === "listo" ? c.datos.length : c.estado === "pedido" ? 0 : -1;
});
EM_JS(void, mirlavoz_clips_copiar, (unsigned char* destino), {
    HEAPU8.set(Module.mirlavozClips.datos, destino);
    Module.mirlavozClips = {estado: "copiado"};
});
// What came was no resource: fetched again at the next press.
EM_JS(void, mirlavoz_clips_fallo, (), {
    Module.mirlavozClips = {estado: "fallo", error: "no es un recurso"};
    if (window.mirlavozPagina) window.mirlavozPagina.clips = Module.mirlavozClips;
});

// The clips' resource, registered the first time a clip is wanted: a press
// before they have arrived waits for them (a nested loop, as a question's),
// and a failed fetch is tried once more before the clip is left silent.
bool ClipsRegistrados() {
    static bool registrados = false;
    static bool esperando = false;
    if (registrados || esperando)
        return registrados;  // a second press while the first one waits is dropped
    int bytes = mirlavoz_clips_bytes(0);
    if (bytes <= 0) {
        if (bytes < 0 && mirlavoz_clips_bytes(1) < 0)
            return false;
        esperando = true;
        QEventLoop bucle;
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, &bucle, [&bucle] {
            if (mirlavoz_clips_bytes(0) != 0)
                bucle.quit();
        });
        reloj.start(20);
        bucle.exec();
        esperando = false;
        bytes = mirlavoz_clips_bytes(0);
        if (bytes <= 0)
            return false;
    }
    // Qt reads the resource in place for as long as the program runs.
    auto* datos = new uchar[size_t(bytes)];
    mirlavoz_clips_copiar(datos);
    registrados = QResource::registerResource(datos);
    if (!registrados) {
        delete[] datos;
        mirlavoz_clips_fallo();
    }
    return registrados;
}

QByteArray Clip(int n) { return ClipsRegistrados() ? mirlavoz::recursos::Sonido(n) : QByteArray(); }

void Exportar(mirlavoz::PartidaGuardada& partida, const mirlavoz::Juego& juego) {
    partida.EsperarGuardado();
    // What is played, which is what the file holds once its save is done.
    QFileDialog::saveFileContent(mirlavoz::BytesPartida(juego), QString::fromLatin1(mirlavoz::kArchivoPartida));
}

void Importar(mirlavoz::frmMain& ventana, mirlavoz::PartidaGuardada& partida) {
    QFileDialog::getOpenFileContent(QStringLiteral("Partida guardada (*.ini);;Todos los archivos (*)"),
                                    [&ventana, &partida](const QString& nombre, const QByteArray& datos) {
        if (nombre.isEmpty())
            return;  // cancelled
        // Only a game the game itself would restore replaces the player's.
        mirlavoz::Juego prueba;
        prueba.NuevasListas();
        if (datos.isEmpty() || !mirlavoz::LeerPartida(datos, prueba)) {
            mirlavoz::AvisarSinEsperar(&ventana, QString::fromUtf8(kMensajeNoEsPartida));
            return;
        }
        partida.EsperarGuardado();
        mirlavoz::CarpetaTrabajo carpeta(mirlavoz::Lugar::Datos);
        if (!carpeta.Abrir() || !carpeta.Escribir(QString::fromLatin1(mirlavoz::kArchivoPartida), datos, true)) {
            mirlavoz::AvisarSinEsperar(&ventana, QString::fromUtf8(mirlavoz::kMensajeNoGuardada));
            return;
        }
        ventana.fbolNuevaPartida();
    });
}

}  // namespace

int main(int argc, char* argv[]) {
    mirlavoz_marcar("main");
    // The fixed-size window fills the page: Qt draws it at the page's scale
    // times the screen's pixel ratio, so it stays crisp at any size.
    const double escala = mirlavoz_escala_pagina(kAnchoVentana, kAltoVentana);
    char factor[32];
    std::snprintf(factor, sizeof factor, "%.6f", escala);
    setenv("QT_SCALE_FACTOR", factor, 1);
    const double escalaQt = std::atof(factor);  // as Qt reads it
    mirlavoz_caja_juego(kAnchoVentana * escala, kAltoVentana * escala, 0);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirlavoz Doblaje"));
    QApplication::setStyle(new Estilo);
    mirlavoz_marcar("qt");
    mirlavoz::CargarFuentesWeb();
    mirlavoz_marcar("fuentes");
    mirlavoz::PrepararAplicacion(app);
    mirlavoz_marcar("recursos");

    auto reproductor = mirlavoz::CrearReproductorWeb();
    mirlavoz::Sonido sonido(*reproductor, &Clip);
    mirlavoz::PreguntasVentana preguntas(nullptr);
    mirlavoz::PartidaGuardada partida(preguntas);
    mirlavoz::frmMain ventana(sonido, partida, preguntas);
    mirlavoz_marcar("ventana");
    // The page is the frame: no title bar of Qt's own over it.
    ventana.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // No docks to slide: the layout's first pass need not start animations.
    ventana.setAnimated(false);
    QAction* exportar = ventana.menuBar()->addAction(QStringLiteral("Exportar partida…"));
    QAction* importar = ventana.menuBar()->addAction(QStringLiteral("Importar partida…"));
    QObject::connect(exportar, &QAction::triggered, &ventana, [&] { Exportar(partida, ventana.juego()); });
    QObject::connect(importar, &QAction::triggered, &ventana, [&] { Importar(ventana, partida); });
    // Qt shows a frameless window over the whole box: the box takes the
    // window's real size (the menu bar's height is the font's).
    // Read off the window itself: frmMain::Tamano() would build a menu bar
    // of its own for it, and a menu bar's first build costs milliseconds.
    const QSize tamano(ventana.centralWidget()->width(),
                       ventana.centralWidget()->height() + ventana.menuBar()->sizeHint().height());
    mirlavoz_caja_juego(tamano.width() * escalaQt, tamano.height() * escalaQt, 1);
    QObject::connect(&ventana, &mirlavoz::frmMain::primerCuadro, &ventana,
                     [tamano] { mirlavoz_listo(tamano.width(), tamano.height()); });
    Reajuste reajuste(tamano, escalaQt);
    VigiaAlmacen vigia(ventana);
    mirlavoz::PublicarVista(ventana);
    mirlavoz::Arrancar(ventana);
    mirlavoz_marcar("mostrada");
    return app.exec();
}
