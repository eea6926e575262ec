#pragma once

// The character grid: six columns by four rows of boxes, each a photo and the
// frame over it, the outline round them and the scroll bar that moves them a
// row at a time. It shows the game; the game says who is placed and where.

#include <QWidget>

#include <array>

class QScrollBar;

namespace mirlavoz {

class CajaRejilla;
class ImagenArrastrable;
class Juego;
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

    Rectangulo* shpActor() const { return mActor; }
    Rejilla* rejilla() const { return mRejilla; }
    CajaRejilla* imgFoto(int i) const { return mCajas[size_t(i)].caja; }
    ImagenArrastrable* foto(int i) const { return mCajas[size_t(i)].foto; }
    ImagenArrastrable* Image1(int i) const { return mCajas[size_t(i)].marca; }
    QScrollBar* VScroll1() const { return mScroll; }

signals:
    // After every refresh, from a move or a scroll.
    void refrescada();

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

    const Juego& mJuego;
    Rectangulo* mActor;
    Rejilla* mRejilla;
    std::array<Caja, kCajas> mCajas;
    QScrollBar* mScroll = nullptr;
    static constexpr int mintColumnas = 6;
    static constexpr int mintFilas = 4;
};

}  // namespace mirlavoz
