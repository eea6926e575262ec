// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Driving the game window in tests: answering its real message boxes, and
// synthetic drops onto its slots.

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "estado.h"
#include "juego.h"
#include "partida.h"
#include "preguntas_ventana.h"

namespace mirlavoz::test {

struct Caja {
    QString texto;
    QMessageBox::Icon icono;
    QMessageBox::StandardButtons botones;
    QMessageBox::StandardButton porDefecto;
    QString titulo;
    QRect marco;  // where it showed, frame included
};

// Answers every message box that opens with the next answer of its list and
// records what it showed. A box nobody expected is still closed (so the test
// goes on to report it) and counted.
class Contestador : public QObject {
public:
    explicit Contestador(QList<QMessageBox::StandardButton> r = {}) : respuestas(std::move(r)) {
        connect(&mReloj, &QTimer::timeout, this, [this] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja || !caja->isVisible())
                return;
            QMessageBox::StandardButton defecto = QMessageBox::NoButton;
            if (auto* b = caja->defaultButton())
                defecto = caja->standardButton(b);
            vistas << Caja{caja->text(), caja->icon(), caja->standardButtons(), defecto, caja->windowTitle(),
                           caja->frameGeometry()};
            QAbstractButton* boton = respuestas.isEmpty() ? nullptr : caja->button(respuestas.takeFirst());
            if (!boton) {
                ++inesperadas;
                boton = caja->buttons().value(0);
            }
            if (boton)
                boton->click();
            else
                caja->reject();
        });
        mReloj.start(1);
    }
    void Preparar(QList<QMessageBox::StandardButton> r) {
        respuestas = std::move(r);
        vistas.clear();
        inesperadas = 0;
    }
    bool Terminado() const { return respuestas.isEmpty(); }

    QList<QMessageBox::StandardButton> respuestas;
    QList<Caja> vistas;
    int inesperadas = 0;

private:
    QTimer mReloj;
};

// Sends a drag carrying `datos` over `destino` and drops it, as a drag from
// the grid would arrive; the queued part of the drop then runs, boxes and all.
// Returns whether the slot took the drop.
inline bool Soltar(QWidget* destino, const QMimeData& datos) {
    const QPoint p = destino->rect().center();
    QDragEnterEvent entrar(p, Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(destino, &entrar);
    QDragMoveEvent mover(p, Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(destino, &mover);
    QDropEvent soltar(QPointF(p), Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(destino, &soltar);
    QCoreApplication::sendPostedEvents();
    return entrar.isAccepted() && soltar.isAccepted();
}

// Whether the box's centre is the centre of `sobre`, to the pixel.
inline bool Centrada(const QRect& caja, const QRect& sobre) {
    return (caja.center() - sobre.center()).manhattanLength() <= 1;
}

// A saved game with dubbers 1..n complete.
inline void GuardarCompletos(int n) {
    Juego j;
    for (int d = 1; d <= n; ++d)
        Completar(j, d);
    PreguntasVentana p(nullptr);
    PartidaGuardada(p).GuardarPartida(j);
}

}  // namespace mirlavoz::test
