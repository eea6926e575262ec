// SPDX-License-Identifier: GPL-3.0-or-later
#include "vista_web.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include <QTimer>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <emscripten.h>

#include <string>

#include "frm_help.h"
#include "frm_main.h"
#include "controles.h"
#include "juego.h"
#include "rejilla.h"

namespace mirlavoz {

namespace {
frmMain* gVentana = nullptr;

// A control of the window by its object name; null when there is none.
template <class T>
T* Control(const QString& nombre) {
    return static_cast<T*>(gVentana->findChild<QWidget*>(nombre));
}

// The box of w, or of the part r given in w's own coordinates, as left,top,width,height in page
// pixels; empty for a null or hidden widget. At scale 1.5 a 60 by 20 control at (100, 40) gives
// 150,60,90,30.
std::string Caja(QWidget* w, QRect r = {}) {
    if (!w || !w->isVisible())
        return {};
    if (r.isNull())
        r = w->rect();
    // Qt's global pixels are the page's divided by the scale, which changes
    // with the browser window's size.
    const QPoint p = w->mapToGlobal(r.topLeft());
    // The handle is asked of the top-level widget, since a child widget normally has no native
    // window of its own.
    const double escala = QHighDpiScaling::factor(w->window()->windowHandle());
    return QStringLiteral("%1,%2,%3,%4")
        .arg(p.x() * escala).arg(p.y() * escala).arg(r.width() * escala).arg(r.height() * escala)
        .toStdString();
}

// Menu and button texts carry an & before their shortcut letter; keys are written and compared
// without it.
QString SinAtajo(QString t) { return t.remove(QLatin1Char('&')); }

// "ventana", "modal", "escuchar", "foto:i" (box i of the grid), "casilla:i" (answer
// slot i), "enlace:i", "menu:Texto", "boton:Texto" (in any window shown).
std::string Donde(const std::string& clave) {
    if (!gVentana)
        return {};
    const QString c = QString::fromStdString(clave);
    const QString valor = c.section(QLatin1Char(':'), 1);
    if (c == QLatin1String("ventana"))
        return Caja(gVentana);
    if (c == QLatin1String("modal")) {  // a question's or the instructions' window, frame and all
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible())
            return {};
        const QRect f = m->frameGeometry();
        const double escala = QHighDpiScaling::factor(m->windowHandle());
        return QStringLiteral("%1,%2,%3,%4")
            .arg(f.x() * escala).arg(f.y() * escala).arg(f.width() * escala).arg(f.height() * escala)
            .toStdString();
    }
    if (c == QLatin1String("escuchar"))
        return Caja(Control<QWidget>("cmdSonido"));
    if (c.startsWith(QLatin1String("foto:")))
        return Caja(Control<QWidget>(QStringLiteral("imgFoto") + valor));
    if (c.startsWith(QLatin1String("casilla:")))
        return Caja(Control<QWidget>(QStringLiteral("imgRespuesta") + valor));
    if (c.startsWith(QLatin1String("enlace:")))
        return Caja(Control<QWidget>(QStringLiteral("lblLink") + valor));
    if (c.startsWith(QLatin1String("menu:"))) {
        for (QAction* a : gVentana->menuBar()->actions())
            if (SinAtajo(a->text()) == valor)
                return Caja(gVentana->menuBar(), gVentana->menuBar()->actionGeometry(a));
        return {};
    }
    if (c.startsWith(QLatin1String("boton:")))
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
                    if (b->isVisible() && SinAtajo(b->text()) == valor)
                        return Caja(b);
    return {};
}

std::string Estado() {
    if (!gVentana)
        return "{}";
    QString modal;
    if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        modal = caja->text();
    else if (qobject_cast<frmHelp*>(QApplication::activeModalWidget()))
        modal = QStringLiteral("Instrucciones");
    const Juego& j = gVentana->juego();
    QStringList fotos;   // the number each box of the grid shows
    QStringList marcas;  // the boxes framed (placed or completed)
    for (int i = 0; i < RejillaPersonajes::kCajas; ++i) {
        const int tag = Control<ImagenArrastrable>(QStringLiteral("foto%1").arg(i))->Tag;
        fotos << QString::number(tag);
        if (Control<QWidget>(QStringLiteral("Image1_%1").arg(i))->isVisible())
            marcas << QString::number(tag);
    }
    const int d = j.DobladorActual();
    return QStringLiteral(R"({"doblador":%1,"porcentaje":%2,"modal":"%3","sonido":"%4",)"
                          R"("asignados":"%5","solucion":"%6","fotos":[%7],"arrastre":%8,"marcas":[%9],"tamano":[%10,%11]})")
        .arg(d).arg(j.Porcentaje())
        .arg(modal.replace(QLatin1Char('"'), QLatin1Char('\'')).replace(QLatin1Char('\n'), QLatin1Char(' ')))
        .arg(Control<QPushButton>("cmdSonido")->text())
        .arg(QString::fromStdString(j.Asignados(d)), QString::fromStdString(j.Solucion(d)), fotos.join(QLatin1Char(',')))
        .arg(gVentana->findChildren<QDrag*>().isEmpty() ? "false" : "true")
        .arg(marcas.join(QLatin1Char(',')))
        .arg(gVentana->width()).arg(gVentana->height())
        .toStdString();
}

// Pushed, not pulled: the page cannot call into the program while a nested
// event loop (a question, a drag) has it suspended.
EM_JS(int, mirlavoz_con_pruebas, (), { return Module.mirlavozPruebas ? 1 : 0; });
// UTF8ToString makes a JavaScript copy, so the pointer has to stay valid only during the call, as
// the temporary string from Vista does.
EM_JS(void, mirlavoz_vista, (const char* json), { window.mirlavozVista = JSON.parse(UTF8ToString(json)); });

std::string Vista() {
    QStringList claves = {QStringLiteral("ventana"), QStringLiteral("modal"), QStringLiteral("escuchar")};
    for (int i = 0; i < RejillaPersonajes::kCajas; ++i)
        claves << QStringLiteral("foto:%1").arg(i);
    for (int i = 0; i < 5; ++i)
        claves << QStringLiteral("casilla:%1").arg(i);
    for (int i = 0; i < 3; ++i)
        claves << QStringLiteral("enlace:%1").arg(i);
    for (QAction* a : gVentana->menuBar()->actions())
        claves << QStringLiteral("menu:") + SinAtajo(a->text());
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
                if (b->isVisible())
                    claves << QStringLiteral("boton:") + SinAtajo(b->text());
    QStringList cajas;
    for (const QString& c : claves) {
        const std::string caja = Donde(c.toStdString());
        if (!caja.empty())
            cajas << QStringLiteral("\"%1\":\"%2\"").arg(c, QString::fromStdString(caja));
    }
    return QStringLiteral(R"({"estado":%1,"cajas":{%2}})")
        .arg(QString::fromStdString(Estado()), cajas.join(QLatin1Char(',')))
        .toStdString();
}
}  // namespace

void PublicarVista(frmMain& ventana) {
    if (!mirlavoz_con_pruebas())
        return;
    gVentana = &ventana;
    // As the window's child, the timer is destroyed with it, so no tick reads gVentana afterwards.
    // It also fires inside nested event loops, which lets the page see an open question.
    auto* reloj = new QTimer(&ventana);
    QObject::connect(reloj, &QTimer::timeout, &ventana, [] { mirlavoz_vista(Vista().c_str()); });
    reloj->start(50);
}

}  // namespace mirlavoz
