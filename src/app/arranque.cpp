#include "arranque.h"

#include <QApplication>
#include <QFont>
#include <QScreen>

#include "frm_main.h"
#include "fuentes.h"
#include "preguntas_ventana.h"
#include "recursos.h"

namespace mirlavoz {

void PrepararAplicacion(QApplication& app) {
    SustituirFuentes();
    QFont fuente(QStringLiteral("MS Sans Serif"));
    fuente.setPointSizeF(8.25);
    QApplication::setFont(fuente);
    InstalarTraducciones(app);
    recursos::Inicializar();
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
    ventana.show();
    if (!restaurada)
        QMetaObject::invokeMethod(&ventana, &frmMain::AbrirAyuda, Qt::QueuedConnection);
}

}  // namespace mirlavoz
