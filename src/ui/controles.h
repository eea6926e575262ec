// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The few kinds of control the game window is made of.

#include <QColor>
#include <QLabel>
#include <QPixmap>

#include <vector>

namespace mirlavoz {

// A filled or outlined rectangle (the panel and the frame round the grid).
class Rectangulo : public QWidget {
    Q_OBJECT
public:
    Rectangulo(QColor borde, QWidget* padre);
    void PonerRelleno(QColor relleno);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor mBorde;
    QColor mRelleno;  // invalid: outline only
};

// A font of the window by its family, size in points and weight.
QFont Fuente(const char* familia, qreal puntos, bool negrita);
// A label's text colour and font.
void Colorear(QLabel* l, QColor color, const QFont& fuente);

// A label with a fixed place and size that never clips its text: when the
// toolkit's metrics make the text larger than the place, the label grows away
// from its aligned edge (to the left when right-aligned, downwards when
// top-aligned) and keeps that edge where it was.
class EtiquetaFija : public QLabel {
    Q_OBJECT
public:
    EtiquetaFija(const QRect& lugar, Qt::Alignment alineacion, QWidget* padre);
    void PonerTexto(const QString& texto);
    void Colocar(QPoint esquina);  // moves the place, keeping its size

protected:
    void changeEvent(QEvent* e) override;

private:
    void Encajar();
    QRect mLugar;
};

// A grid photo or the frame over it. With automatic drag mode a press and
// move drags its character; with manual drag mode it swallows the mouse, so a
// green frame keeps its character from being picked up through it.
class ImagenArrastrable : public QLabel {
    Q_OBJECT
public:
    explicit ImagenArrastrable(QWidget* padre);

    int Tag = -1;  // displayed number, -1 when not in use
    bool ArrastreAutomatico = false;
    QPixmap ImagenArrastre;  // what follows the pointer

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QPoint mInicio;
    bool mPulsado = false;
};

// An answer slot: takes character drops and reports double-clicks. It shows
// its picture as given, which is made to the size of its inside.
class CasillaRespuesta : public QLabel {
    Q_OBJECT
public:
    CasillaRespuesta(int indice, QWidget* padre);
    int Indice() const { return mIndice; }

signals:
    void soltado(int indice, int personaje);
    void dobleClic(int indice);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    int mIndice;
};

// A link in the credits strip: reports the mouse over it and clicks.
class EtiquetaEnlace : public EtiquetaFija {
    Q_OBJECT
public:
    EtiquetaEnlace(const QString& direccion, QWidget* padre);
    const QString& Direccion() const { return mDireccion; }
    void Subrayar(bool si);

signals:
    void encima(EtiquetaEnlace* etiqueta);
    void pulsado(const QString& direccion);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString mDireccion;
};

// A box of the grid, holding a photo and the frame over it.
class CajaRejilla : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
};

// The keyboard's focus frame over a grid box or a slot, with the character
// being carried drawn faintly inside it, as a drag shows it under the
// pointer. It never takes the mouse.
class MarcoFoco : public QWidget {
    Q_OBJECT
public:
    explicit MarcoFoco(QWidget* padre);
    void Poner(const QRect& donde, const QPixmap& llevado);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap mLlevado;
};

// Whether the focus frames show: the focus came, or a key was pressed,
// since the last press of a mouse button in the window.
bool MarcoVisible(const QWidget* w);
// A key the row or the grid took: the frames show from now on.
void TeclaVista(QWidget* w);

// The answer slots as one stop of the Tab chain. The arrows choose a slot;
// with a character picked up from the grid, Space or Return drops it there,
// and a digit drops it at once on that slot; Delete or Backspace asks to
// empty a filled slot; Esc puts the character down again. A key that can do
// nothing says why.
class FilaCasillas : public QWidget {
    Q_OBJECT
public:
    explicit FilaCasillas(QWidget* padre);
    void Anadir(CasillaRespuesta* casilla);

    int Visibles() const;  // the dubber on show's slots
    CasillaRespuesta* Casilla(int i) const { return mCasillas[size_t(i)]; }
    int Actual() const { return mActual; }
    void Enfocar(int i);
    int Llevado() const { return mLlevado; }  // displayed number, 0 for none
    // "Llevas a ...", or empty when nothing is carried.
    QString TextoLlevado() const;
    void Llevar(int k, const QPixmap& foto, const QString& nombre);
    void Soltar(int i);  // drops what is carried on slot i
    void Quitar(int i);  // asks to empty slot i, as a double-click does
    void Olvidar();  // carries nothing any more: the keys put it down without a drop
    // After a change of dubber, of focus or of the mouse's last press.
    void Actualizar();

signals:
    void soltar(int casilla, int personaje);
    void quitar(int casilla);
    void cancelado(int personaje);
    void avisar(const QString& texto);  // why a key did nothing

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void Borde(int tecla);
    void NombresCambiados();

    std::vector<CasillaRespuesta*> mCasillas;
    MarcoFoco* mMarco;
    int mActual = 0;
    int mLlevado = 0;
    QPixmap mFoto;
    QString mNombreLlevado;
};

// The grid area: a wheel notch over it is one row of the scroll bar. It
// takes the keyboard focus as one stop of the Tab chain (RejillaPersonajes
// moves the focused character within it).
class Rejilla : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void rueda(int filas);

protected:
    void wheelEvent(QWheelEvent* e) override;

private:
    int mResto = 0;  // for high-resolution wheels, in eighths of a degree
};

}  // namespace mirlavoz
