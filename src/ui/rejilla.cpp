#include "rejilla.h"

#include <QScrollBar>

#include "controles.h"
#include "geometria.h"
#include "juego.h"
#include "recursos.h"

namespace mirlavoz {

namespace {
const QColor kGris(0xC0, 0xC0, 0xC0);
}

RejillaPersonajes::RejillaPersonajes(const Juego& juego, const QRect& marco, QWidget* padre)
    : QWidget(padre), mJuego(juego) {
    setGeometry(marco);
    // The outline lies behind the boxes.
    mActor = new Rectangulo(kGris, this);
    mActor->setGeometry(rect());
    mRejilla = new Rejilla(this);
    mRejilla->setGeometry(rect());
    mRejilla->setMouseTracking(true);
    mRejilla->setAccessibleName(QStringLiteral("Personajes"));
    CrearCajas(marco);
    CrearScroll(marco);
}

void RejillaPersonajes::CrearCajas(const QRect& marco) {
    const QColor caraBoton = window()->palette().color(QPalette::Button);
    for (int i = 0; i < kCajas; ++i) {
        Caja& c = mCajas[size_t(i)];
        c.caja = new CajaRejilla(mRejilla);
        c.caja->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);  // 2 pixels, 75 x 75 inside
        c.caja->setGeometry(Twips(120 + 1200 * (i % mintColumnas), 2340 + 1200 * (i / mintColumnas), 1185, 1185)
                                .translated(-marco.topLeft()));
        c.caja->setAutoFillBackground(true);
        QPalette p = c.caja->palette();
        p.setColor(QPalette::Window, caraBoton);
        c.caja->setPalette(p);
        c.foto = new ImagenArrastrable(c.caja);
        c.foto->setGeometry(2, 2, 75, 75);
        c.marca = new ImagenArrastrable(c.caja);
        c.marca->setGeometry(2, 2, 75, 75);
    }
}

void RejillaPersonajes::CrearScroll(const QRect& marco) {
    mScroll = new QScrollBar(Qt::Vertical, this);
    mScroll->setGeometry(Twips(7320, 2340, 285, 4785).translated(-marco.topLeft()));
    mScroll->setAccessibleName(QStringLiteral("Desplazar los personajes"));
    // Tracking is on: valueChanged follows the thumb while it is dragged.
    connect(mScroll, &QScrollBar::valueChanged, this, &RejillaPersonajes::RefrescarFotos);
    connect(mRejilla, &Rejilla::rueda, this, [this](int filas) { mScroll->setValue(mScroll->value() + filas); });
}

void RejillaPersonajes::OcultarMarcas() {
    for (Caja& c : mCajas)
        c.marca->hide();
}

void RejillaPersonajes::ConfigurarScroll() {
    const int filas = (kNumPersonajes + mintColumnas - 1) / mintColumnas;
    mScroll->setMinimum(1);
    mScroll->setMaximum(filas - mintFilas + 1);
    mScroll->setSingleStep(1);
    mScroll->setPageStep(1);
    mScroll->setEnabled(mScroll->maximum() != mScroll->minimum());
    // Max then Min: the second assignment is always a change, so the grid is
    // drawn from its first row even when the bar already stood there. The
    // first one is silent; drawing the last rows only to replace them would
    // double the start-up's photo decoding.
    {
        const QSignalBlocker callado(mScroll);
        mScroll->setValue(mScroll->maximum());
    }
    mScroll->setValue(mScroll->minimum());
}

void RejillaPersonajes::RefrescarFotos() {
    const int v = mScroll->value();
    const qreal dpr = devicePixelRatioF();
    for (int i = 0; i < kCajas; ++i)
        Refrescar(mCajas[size_t(i)], (v - 1) * mintColumnas + i + 1, dpr);
    emit refrescada();
}

void RejillaPersonajes::Refrescar(Caja& c, int k, qreal dpr) {
    const int estado = k > kNumPersonajes || !mJuego.fbolAsignado(k) ? 0 : mJuego.fbolCompletado(k) ? 2 : 1;
    if (c.k == k && c.estado == estado && c.dpr == dpr)
        return;  // already showing exactly this
    const bool otraFoto = c.k != k || c.dpr != dpr;
    c.k = k;
    c.estado = estado;
    c.dpr = dpr;
    ImagenArrastrable* marca = c.marca;
    if (k > kNumPersonajes) {
        c.caja->hide();
        c.foto->Tag = -1;
        c.foto->setToolTip(QString());
        c.foto->setPixmap(QPixmap());
        c.foto->ImagenArrastre = QPixmap();
        marca->ImagenArrastre = QPixmap();
        marca->hide();
        return;
    }
    const QString ayuda = QString::number(k) + QStringLiteral(": ") + QString::fromStdString(mJuego.Personaje(k));
    if (otraFoto) {
        c.caja->show();
        const QPixmap imagen = recursos::Foto(mJuego.fintFoto(k), dpr);
        c.foto->setPixmap(imagen);
        c.foto->ImagenArrastre = imagen;
        c.foto->Tag = k;
        c.foto->setToolTip(ayuda);
        c.foto->ArrastreAutomatico = true;
        c.caja->setAccessibleName(ayuda);
    }
    if (estado) {
        const bool hecho = estado == 2;
        marca->setPixmap(hecho ? recursos::MarcaHecho() : recursos::MarcaUsado());
        marca->ArrastreAutomatico = !hecho;
        marca->Tag = k;
        marca->ImagenArrastre = c.foto->ImagenArrastre;
        marca->setToolTip(ayuda);
        marca->setAccessibleName(ayuda + (hecho ? QStringLiteral(" (completado)") : QStringLiteral(" (asignado)")));
        marca->show();
    } else {
        marca->hide();
        marca->setToolTip(QString());
        marca->ArrastreAutomatico = false;
        marca->ImagenArrastre = QPixmap();  // or it keeps a photo no longer shown
        marca->Tag = -1;
    }
}

}  // namespace mirlavoz
