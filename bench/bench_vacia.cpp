// The start-up benchmark's yardstick: an empty main window with the game's
// two-item menu bar and client area, centred like the game, and nothing else.

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

#include "geometria.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Mirlavoz Doblaje"));
    ventana.menuBar()->addAction(QStringLiteral("Reiniciar partida"));
    ventana.menuBar()->addAction(QStringLiteral("Instrucciones"));
    auto* fondo = new QWidget(&ventana);
    fondo->setFixedSize(mirlavoz::px(7845 - 2 * 60), mirlavoz::px(8130));
    ventana.setCentralWidget(fondo);
    ventana.layout()->setSizeConstraint(QLayout::SetFixedSize);
    ventana.adjustSize();
    ventana.move(ventana.screen()->availableGeometry().center() - ventana.rect().center());
    ventana.show();
    return app.exec();
}
