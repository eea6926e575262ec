// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The game window's controls, found by the object names the game's
// description gives them.

#include <QAction>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include "controles.h"
#include "enlaces.h"

namespace mirlavoz::test::controles {

template <class T>
T* Control(const QWidget& ventana, const QString& nombre) {
    T* c = dynamic_cast<T*>(ventana.findChild<QObject*>(nombre));
    if (!c)
        qFatal("la ventana no tiene %s", qPrintable(nombre));
    return c;
}

inline EtiquetaFija* Label1(const QWidget& v) { return Control<EtiquetaFija>(v, "Label1"); }
inline EtiquetaFija* lblPorcentaje(const QWidget& v) { return Control<EtiquetaFija>(v, "lblPorcentaje"); }
inline Rectangulo* shpDoblador(const QWidget& v) { return Control<Rectangulo>(v, "shpDoblador"); }
inline EtiquetaFija* lblNombre(const QWidget& v) { return Control<EtiquetaFija>(v, "lblNombre"); }
inline CasillaRespuesta* imgRespuesta(const QWidget& v, int i) {
    return Control<CasillaRespuesta>(v, QStringLiteral("imgRespuesta%1").arg(i));
}
inline QPushButton* cmdSonido(const QWidget& v) { return Control<QPushButton>(v, "cmdSonido"); }
inline QPushButton* cmdMover(const QWidget& v, int i) { return Control<QPushButton>(v, QStringLiteral("cmdMover%1").arg(i)); }
inline Rectangulo* shpActor(const QWidget& v) { return Control<Rectangulo>(v, "shpActor"); }
inline Rejilla* rejilla(const QWidget& v) { return Control<Rejilla>(v, "rejilla"); }
inline CajaRejilla* imgFoto(const QWidget& v, int i) { return Control<CajaRejilla>(v, QStringLiteral("imgFoto%1").arg(i)); }
// The photo in each box, and the frame over it.
inline ImagenArrastrable* foto(const QWidget& v, int i) {
    return Control<ImagenArrastrable>(v, QStringLiteral("foto%1").arg(i));
}
inline ImagenArrastrable* Image1(const QWidget& v, int i) {
    return Control<ImagenArrastrable>(v, QStringLiteral("Image1_%1").arg(i));
}
inline QScrollBar* VScroll1(const QWidget& v) { return Control<QScrollBar>(v, "VScroll1"); }
inline QLabel* Image2(const QWidget& v) { return Control<QLabel>(v, "Image2"); }
inline QLabel* Label2(const QWidget& v) { return Control<QLabel>(v, "Label2"); }
inline QLabel* Label3(const QWidget& v) { return Control<QLabel>(v, "Label3"); }
inline EtiquetaEnlace* lblLink(const QWidget& v, int i) {
    return Control<EtiquetaEnlace>(v, QStringLiteral("lblLink%1").arg(i));
}
inline QAction* mnuReiniciar(const QWidget& v) { return Control<QAction>(v, "mnuReiniciar"); }
inline QAction* mnuHelp(const QWidget& v) { return Control<QAction>(v, "mnuHelp"); }
inline AbridorEnlaces* abridor(const QWidget& v) { return Control<AbridorEnlaces>(v, "abridor"); }
inline QWidget* aviso(const QWidget& v) { return Control<QWidget>(v, "aviso"); }  // where announcements come from

}  // namespace mirlavoz::test::controles
