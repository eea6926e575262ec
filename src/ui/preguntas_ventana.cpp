#include "preguntas_ventana.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "recursos.h"

namespace mirlavoz {

namespace {
bool gTraducido = false;

int Mostrar(QWidget* padre, QMessageBox::Icon icono, const std::string& texto, QMessageBox::StandardButtons botones,
            QMessageBox::StandardButton porDefecto) {
    return MostrarMensaje(padre, icono, QString::fromStdString(texto), botones, porDefecto);
}
}  // namespace

int MostrarMensaje(QWidget* padre, QMessageBox::Icon icono, const QString& texto, QMessageBox::StandardButtons botones,
                   QMessageBox::StandardButton porDefecto, bool seleccionable) {
    QMessageBox caja(icono, QStringLiteral("Mirlavoz"), texto, botones, padre);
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
    return caja.exec();
}

QIcon IconoDe(const QWidget* padre) {
    const QIcon propio = padre->window()->windowIcon();
    return propio.isNull() ? recursos::Icono() : propio;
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
    gTraducido = qtbase->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                              QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                 QCoreApplication::installTranslator(qtbase);
    return gTraducido;
}

}  // namespace mirlavoz
