// The program: the application object, the sound service and the game window.

#include <QApplication>
#include <QWidget>

#include <functional>

#include "arranque.h"
#include "bus_sesion.h"
#include "frm_main.h"
#include "memoria.h"
#include "partida_unica.h"
#include "preguntas_ventana.h"
#include "recursos.h"
#include "reproductor.h"
#include "sonido.h"

namespace {

// Runs its action once, after the first paint of a widget of the window: the
// sound library and its device are not loaded before the first frame, and
// are ready before the first press.
class TrasPrimerCuadro final : public QObject {
public:
    TrasPrimerCuadro(QWidget& ventana, std::function<void()> accion)
        : mVentana(ventana), mAccion(std::move(accion)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (e->type() == QEvent::Paint && objeto->isWidgetType() &&
            static_cast<QWidget*>(objeto)->window() == &mVentana) {
            qApp->removeEventFilter(this);
            // Queued: the frame is flushed to the screen first.
            QMetaObject::invokeMethod(this, mAccion, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget& mVentana;
    std::function<void()> mAccion;
};

}  // namespace

int main(int argc, char* argv[]) {
    mirlavoz::UnSoloMonton();
    mirlavoz::PrepararBusDeSesion();  // before Qt looks for the bus
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirlavoz Doblaje"));
    QApplication::setDesktopFileName(QStringLiteral(MIRLAVOZ_ID));
    mirlavoz::PrepararAplicacion(app);
    mirlavoz::PreguntasVentana avisos(nullptr);
    mirlavoz::PartidaUnica unica(avisos);
    if (!unica.Empezar())
        return unica.fintSalida();

    auto reproductor = mirlavoz::CrearReproductorSdl();
    mirlavoz::Sonido sonido(*reproductor, &mirlavoz::recursos::Sonido);
    mirlavoz::frmMain ventana(sonido);
    unica.Atender(ventana);
    TrasPrimerCuadro sonidoListo(ventana, [&reproductor] { reproductor->Preparar(); });
    mirlavoz::Arrancar(ventana);
    return app.exec();
}
