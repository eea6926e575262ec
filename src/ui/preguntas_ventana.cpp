// SPDX-License-Identifier: GPL-3.0-or-later
#include "preguntas_ventana.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTranslator>

#include "recursos.h"

namespace mirlavoz {

namespace {
bool gTraducido = false;

// Centred on the game's window, or on its screen while the window is not
// shown yet (Qt would centre it on the hidden window's place, a corner).
class CajaMensaje : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);  // sizes the box first
        if (e->spontaneous())
            return;
        QWidget* ventana = parentWidget() ? parentWidget()->window() : nullptr;
        QScreen* pantalla = ventana ? ventana->screen() : screen();
        const QRect zona = pantalla->availableGeometry();
        QRect marco = frameGeometry();
        marco.moveCenter(ventana && ventana->isVisible() ? ventana->frameGeometry().center() : zona.center());
        // Whole on the screen, its title bar first.
        marco.moveRight(std::min(marco.right(), zona.right()));
        marco.moveBottom(std::min(marco.bottom(), zona.bottom()));
        marco.moveLeft(std::max(marco.left(), zona.left()));
        marco.moveTop(std::max(marco.top(), zona.top()));
        move(marco.topLeft());
    }
};

int Mostrar(QWidget* padre, QMessageBox::Icon icono, const std::string& texto, QMessageBox::StandardButtons botones,
            QMessageBox::StandardButton porDefecto) {
    return MostrarMensaje(padre, icono, QString::fromStdString(texto), botones, porDefecto);
}
}  // namespace

namespace {
void Preparar(QMessageBox& caja, QWidget* padre, QMessageBox::StandardButton porDefecto, bool seleccionable) {
    caja.setDefaultButton(porDefecto);
    if (padre)
        caja.setWindowIcon(IconoDe(padre));
    if (seleccionable)
        caja.setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!gTraducido) {
        // Without Qt's translations the buttons would read in English.
        if (auto* b = caja.button(QMessageBox::Yes))
            b->setText(QStringLiteral("&Sí"));
        if (auto* b = caja.button(QMessageBox::No))
            b->setText(QStringLiteral("&No"));
        if (auto* b = caja.button(QMessageBox::Ok))
            b->setText(QStringLiteral("Aceptar"));
    }
}
}  // namespace

int MostrarMensaje(QWidget* padre, QMessageBox::Icon icono, const QString& texto, QMessageBox::StandardButtons botones,
                   QMessageBox::StandardButton porDefecto, bool seleccionable) {
    CajaMensaje caja(icono, QStringLiteral("Mirlavoz"), texto, botones, padre);
    Preparar(caja, padre, porDefecto, seleccionable);
    const int respuesta = caja.exec();
    DevolverTeclado(padre);
    return respuesta;
}

void DevolverTeclado(QWidget* padre) {
    // With no window manager (a kiosk, a bare X server) nobody gives the
    // keyboard back to the window once a box over it closes.
    QWidget* ventana = padre ? padre->window() : nullptr;
    if (ventana && ventana->isVisible())
        ventana->activateWindow();
}

QIcon IconoDe(const QWidget* padre) {
    const QIcon propio = padre->window()->windowIcon();
    return propio.isNull() ? recursos::Icono() : propio;
}

void AvisarSinEsperar(QWidget* padre, const QString& texto) {
    auto* caja = new CajaMensaje(QMessageBox::Information, QStringLiteral("Mirlavoz"), texto, QMessageBox::Ok, padre);
    caja->setAttribute(Qt::WA_DeleteOnClose);
    Preparar(*caja, padre, QMessageBox::Ok, true);
    caja->open();
}

void PreguntasVentana::informar(const std::string& texto) {
    Mostrar(mPadre, QMessageBox::Information, texto, QMessageBox::Ok, QMessageBox::Ok);
}

void PreguntasVentana::advertir(const std::string& texto) {
    Mostrar(mPadre, QMessageBox::Warning, texto, QMessageBox::Ok, QMessageBox::Ok);
}

bool PreguntasVentana::preguntar(const std::string& texto, bool noPorDefecto) {
    return Mostrar(mPadre, QMessageBox::Question, texto, QMessageBox::Yes | QMessageBox::No,
                   noPorDefecto ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}

bool InstalarTraducciones(QApplication& app) {
    auto* qtbase = new QTranslator(&app);
    // Built in: no translation package needed, whatever the system has.
    gTraducido = qtbase->load(QStringLiteral(":/traducciones/qtbase_es.qm")) &&
                 QCoreApplication::installTranslator(qtbase);
    return gTraducido;
}

}  // namespace mirlavoz
