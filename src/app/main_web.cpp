// The program in a browser tab. The page has already mounted and loaded the
// persistent storage and taken the one-tab lock before main() runs (see
// tools/web/index.html); this scales the window to the page, plays through
// Web Audio and adds the two menu entries that move a saved game in and out.

#include <QApplication>
#include <QFileDialog>
#include <QMenuBar>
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
        // Not under a finger, a drag or a question: their pixels are in flight.
        if (QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activeModalWidget() ||
            QApplication::activePopupWidget()) {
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

constexpr char kMensajeNoEsPartida[] = "El archivo elegido no es una partida guardada de Mirlavoz Doblaje.";

void Exportar(mirlavoz::frmMain& ventana) {
    ventana.EsperarGuardado();
    QFile f(mirlavoz::RutaPartida());
    QByteArray datos;
    if (f.open(QIODevice::ReadOnly))
        datos = f.readAll();
    else {
        mirlavoz::Juego vacio;
        vacio.NuevasListas();
        datos = mirlavoz::BytesPartida(vacio);
    }
    QFileDialog::saveFileContent(datos, QString::fromLatin1(mirlavoz::kArchivoPartida));
}

void Importar(mirlavoz::frmMain& ventana) {
    QFileDialog::getOpenFileContent(QStringLiteral("Partida guardada (*.ini);;Todos los archivos (*)"),
                                    [&ventana](const QString&, const QByteArray& datos) {
        if (datos.isEmpty())
            return;  // cancelled
        // Only a game the game itself would restore replaces the player's.
        mirlavoz::Juego prueba;
        prueba.NuevasListas();
        if (!mirlavoz::LeerPartida(datos, prueba)) {
            mirlavoz::AvisarSinEsperar(&ventana, QString::fromUtf8(kMensajeNoEsPartida));
            return;
        }
        ventana.EsperarGuardado();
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
    mirlavoz::CargarFuentesWeb();
    mirlavoz::PrepararAplicacion(app);

    auto reproductor = mirlavoz::CrearReproductorWeb();
    mirlavoz::Sonido sonido(*reproductor, &mirlavoz::recursos::Sonido);
    mirlavoz::frmMain ventana(sonido);
    // The page is the frame: no title bar of Qt's own over it.
    ventana.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QAction* exportar = ventana.menuBar()->addAction(QStringLiteral("Exportar partida…"));
    QAction* importar = ventana.menuBar()->addAction(QStringLiteral("Importar partida…"));
    QObject::connect(exportar, &QAction::triggered, &ventana, [&ventana] { Exportar(ventana); });
    QObject::connect(importar, &QAction::triggered, &ventana, [&ventana] { Importar(ventana); });
    // Qt shows a frameless window over the whole box: the box takes the
    // window's real size (the menu bar's height is the font's).
    const QSize tamano = mirlavoz::frmMain::Tamano();
    mirlavoz_caja_juego(tamano.width() * escalaQt, tamano.height() * escalaQt, 1);
    QObject::connect(&ventana, &mirlavoz::frmMain::primerCuadro, &ventana,
                     [tamano] { mirlavoz_listo(tamano.width(), tamano.height()); });
    Reajuste reajuste(tamano, escalaQt);
    mirlavoz::PublicarVista(ventana);
    mirlavoz::Arrancar(ventana);
    return app.exec();
}
