// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The character grid: six columns by four rows of boxes, each a photo and the
// frame over it, the outline round them and the scroll bar that moves them a
// row at a time. It shows the game; the game says who is placed and where.

#include <QWidget>

class QKeyEvent;

#include <array>

class QScrollBar;

namespace mirlavoz {

class CajaRejilla;
class ImagenArrastrable;
class Juego;
class MarcoFoco;
class Rectangulo;
class Rejilla;

class RejillaPersonajes : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCajas = 24;

    // Placed at `marco`, in its parent's pixels.
    RejillaPersonajes(const Juego& juego, const QRect& marco, QWidget* padre);

    void OcultarMarcas();
    void ConfigurarScroll();
    // The 24 boxes for the scroll bar's value; only what changed is touched.
    void RefrescarFotos();

    const Juego& juego() const { return mJuego; }
    // The keyboard's focused character (displayed number), in view whenever
    // the grid has the focus; moving it scrolls the grid.
    int Actual() const { return mActual; }
    void Enfocar(int k);
    // Picks up the focused character from the keyboard, unless it cannot be
    // dragged (a green frame): the same rule as the mouse's.
    void Coger();
    // Where character k's box is, in the grid area's pixels; null when its
    // row is not on show.
    QRect Rect(int k) const;
    // What a screen reader says of k: its tooltip, then its state.
    QString Nombre(int k) const;
    QString Descripcion(int k) const;
    // The focus frame, after a change of focus or of the mouse's last press.
    void PonerMarco();

    Rejilla* rejilla() const { return mRejilla; }

signals:
    // After every refresh, from a move or a scroll.
    void refrescada();
    // Space or Return on a character that can be dragged; on a green one.
    void cogido(int personaje, const QPixmap& foto);
    void rechazado(int personaje);
    // Esc with the focus on the grid.
    void cancelar();
    // Why a key did nothing (the first or last character or row).
    void avisar(const QString& texto);

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void CrearCajas(const QRect& marco);
    void CrearScroll(const QRect& marco);

    // A box's widgets and what it shows now, so that a redraw touches only
    // what changed.
    struct Caja {
        CajaRejilla* caja = nullptr;
        ImagenArrastrable* foto = nullptr;   // the photo
        ImagenArrastrable* marca = nullptr;  // the frame over it
        int k = 0;                           // displayed number, 0 before the first refresh
        int estado = -1;                     // 0 no frame, 1 red, 2 green
        qreal dpr = 0;
    };
    void Refrescar(Caja& caja, int k, qreal dpr);
    bool Tecla(QKeyEvent* e);  // whether the grid took the key
    void Borde(int tecla);     // a move key that found the edge
    const Caja* CajaDe(int k) const;

    const Juego& mJuego;
    Rectangulo* mActor;
    Rejilla* mRejilla;
    std::array<Caja, kCajas> mCajas;
    QScrollBar* mScroll = nullptr;
    MarcoFoco* mMarco = nullptr;
    int mActual = 1;
    static constexpr int mintColumnas = 6;
    static constexpr int mintFilas = 4;
};

}  // namespace mirlavoz
