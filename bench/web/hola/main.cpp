// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest Widgets window, telling the page when its first frame is up.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QWindow>

#include <emscripten.h>

// A page that sets no Module.mirlavozListo is simply not told.
EM_JS(void, hola_listo, (), { if (Module.mirlavozListo) Module.mirlavozListo(); });

namespace {
class PrimerCuadro : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed()) {
            o->removeEventFilter(this);
            // Queued, so that the page hears from the event loop, after the window has handled
            // this Expose, which the false below lets through.
            QMetaObject::invokeMethod(this, [] { hola_listo(); }, Qt::QueuedConnection);
        }
        return false;
    }
};
}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.setCentralWidget(new QLabel(QStringLiteral("Hola")));
    PrimerCuadro filtro;
    // Asking for the id creates the native window; before that windowHandle() is null, and the
    // filter must be in place before show().
    ventana.winId();
    ventana.windowHandle()->installEventFilter(&filtro);
    ventana.show();
    return app.exec();
}
