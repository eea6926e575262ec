// SPDX-License-Identifier: GPL-3.0-or-later
#include "arranque.h"

#include <QApplication>
#include <QFont>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "frm_main.h"
#include "fuentes.h"
#include "preguntas_ventana.h"
#include "recursos.h"

namespace mirlavoz {

void PrepararFuentes() {
    SustituirFuentes();
    QFont fuente(QStringLiteral("MS Sans Serif"));
    fuente.setPointSizeF(8.25);
    QApplication::setFont(fuente);
}

void PrepararAplicacion(QApplication& app) {
    PrepararFuentes();
    InstalarTraducciones(app);
    recursos::Inicializar();
}

namespace {
// A title bar and the borders, in the desktop's pixels at scale 1: generous
// for the usual desktops, so that the title bar stays on the screen.
constexpr int kMarcoAncho = 16;
constexpr int kMarcoAlto = 40;
}  // namespace

double EscalaQueCabe(const QSize& ventana, const QRect& zona, double global, double dpr) {
    if (ventana.isEmpty() || zona.isEmpty() || global <= 0 || dpr <= 0)
        return 0;
    // In the desktop's pixels the window is ventana * factor, the area
    // zona * global, and the frame the same at any global factor.
    const double ancho = (zona.width() * global - kMarcoAncho) / ventana.width();
    const double alto = (zona.height() * global - kMarcoAlto) / ventana.height();
    const double minima = global / dpr;
    const double cabe = std::max(std::min(ancho, alto), minima);
    if (cabe >= global)
        return 0;
    // Rounded down to a step the factor's text can say exactly, but not
    // below the smallest Qt paints.
    return std::max(std::floor(cabe * 1000), std::ceil(minima * 1000 - 1e-6)) / 1000;
}

double EscalaQueCabe() {
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    if (!pantalla)
        return 0;
    bool numero = false;
    double global = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&numero);
    if (!numero || global <= 0)
        global = 1;
    return EscalaQueCabe(frmMain::Tamano(), pantalla->availableGeometry(), global, pantalla->devicePixelRatio());
}

QPoint PosicionInicial(const QSize& marco, const QRect& zona) {
    auto eje = [](int inicio, int largo, int medida) { return medida >= largo ? inicio : inicio + (largo - medida) / 2; };
    return {eje(zona.left(), zona.width(), marco.width()), eje(zona.top(), zona.height(), marco.height())};
}

namespace {
// Waits for the first frame the window manager puts round the window, then
// places the window again with the frame counted, once.
class Recolocar : public QObject {
public:
    explicit Recolocar(QWidget& ventana) : QObject(&ventana), mVentana(ventana) { ventana.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Move && e->type() != QEvent::Resize && e->type() != QEvent::Show)
            return false;
        if (mVentana.frameGeometry() != mVentana.geometry()) {
            mVentana.removeEventFilter(this);
            mVentana.move(PosicionInicial(mVentana.frameGeometry().size(), mVentana.screen()->availableGeometry()));
            deleteLater();
        }
        return false;
    }

private:
    QWidget& mVentana;
};
}  // namespace

void ColocarEnPantalla(QWidget& ventana) {
    ventana.adjustSize();
    ventana.move(PosicionInicial(ventana.frameGeometry().size(), ventana.screen()->availableGeometry()));
    new Recolocar(ventana);
}

void Arrancar(frmMain& ventana) {
    const bool restaurada = ventana.fbolNuevaPartida();
    ColocarEnPantalla(ventana);
    // The instructions once the game's first frame is on screen: built and
    // drawn before it, they would hold that frame back.
    if (!restaurada)
        QObject::connect(&ventana, &frmMain::primerCuadro, &ventana, &frmMain::AbrirAyuda,
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    ventana.show();
}

}  // namespace mirlavoz
