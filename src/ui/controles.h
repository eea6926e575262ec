#pragma once

// The few kinds of control the game window is made of.

#include <QColor>
#include <QLabel>
#include <QPixmap>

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

// Fixed roles for screen readers: answer slots are images whether or not
// they hold a photo (a label's role would flip between text and image), the
// grid is a list of pictures and the dubber panel a group. Installed once.
void InstalarAccesibilidad();

// The grid area: a wheel notch over it is one row of the scroll bar.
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
