// SPDX-License-Identifier: GPL-3.0-or-later
#include "rejilla.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include "accesibilidad.h"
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
    mActor->setObjectName(QStringLiteral("shpActor"));
    mActor->setGeometry(rect());
    mRejilla = new Rejilla(this);
    mRejilla->setObjectName(QStringLiteral("rejilla"));
    mRejilla->setGeometry(rect());
    mRejilla->setMouseTracking(true);
    mRejilla->setAccessibleName(QStringLiteral("Personajes"));
    mRejilla->setFocusPolicy(Qt::TabFocus);
    mRejilla->installEventFilter(this);
    CrearCajas(marco);
    CrearScroll(marco);
    mMarco = new MarcoFoco(mRejilla);
}

void RejillaPersonajes::CrearCajas(const QRect& marco) {
    const QColor caraBoton = window()->palette().color(QPalette::Button);
    for (int i = 0; i < kCajas; ++i) {
        Caja& c = mCajas[size_t(i)];
        c.caja = new CajaRejilla(mRejilla);
        c.caja->setObjectName(QStringLiteral("imgFoto%1").arg(i));
        c.caja->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);  // 2 pixels, 75 x 75 inside
        c.caja->setGeometry(Twips(120 + 1200 * (i % mintColumnas), 2340 + 1200 * (i / mintColumnas), 1185, 1185)
                                .translated(-marco.topLeft()));
        c.caja->setAutoFillBackground(true);
        QPalette p = c.caja->palette();
        p.setColor(QPalette::Window, caraBoton);
        c.caja->setPalette(p);
        c.foto = new ImagenArrastrable(c.caja);
        c.foto->setObjectName(QStringLiteral("foto%1").arg(i));
        c.foto->setGeometry(2, 2, 75, 75);
        c.marca = new ImagenArrastrable(c.caja);
        c.marca->setObjectName(QStringLiteral("Image1_%1").arg(i));
        c.marca->setGeometry(2, 2, 75, 75);
    }
}

void RejillaPersonajes::CrearScroll(const QRect& marco) {
    mScroll = new QScrollBar(Qt::Vertical, this);
    mScroll->setObjectName(QStringLiteral("VScroll1"));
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
    PonerMarco();
    emit refrescada();
}

const RejillaPersonajes::Caja* RejillaPersonajes::CajaDe(int k) const {
    const int i = k - ((mScroll->value() - 1) * mintColumnas + 1);
    return i >= 0 && i < kCajas && mCajas[size_t(i)].k == k ? &mCajas[size_t(i)] : nullptr;
}

QRect RejillaPersonajes::Rect(int k) const {
    const Caja* c = CajaDe(k);
    return c && !c->caja->isHidden() ? c->caja->geometry() : QRect();
}

QString RejillaPersonajes::Nombre(int k) const {
    return QString::number(k) + QStringLiteral(": ") + QString::fromStdString(mJuego.Personaje(k));
}

QString RejillaPersonajes::Descripcion(int k) const {
    // The number is in the name already.
    return !mJuego.fbolAsignado(k)    ? QStringLiteral("libre")
           : mJuego.fbolCompletado(k) ? QStringLiteral("completado")
                                      : QStringLiteral("asignado");
}

void RejillaPersonajes::Enfocar(int k) {
    k = std::clamp(k, 1, kNumPersonajes);
    const bool cambia = k != mActual;
    mActual = k;
    // The rows on show follow the focused character; the scroll bar with them.
    const int fila = (k - 1) / mintColumnas + 1;
    if (fila < mScroll->value())
        mScroll->setValue(fila);
    else if (fila > mScroll->value() + mintFilas - 1)
        mScroll->setValue(fila - mintFilas + 1);
    PonerMarco();
    if (cambia)
        AvisarFocoHijo(mRejilla, k - 1);
}

void RejillaPersonajes::Coger() {
    const Caja* c = CajaDe(mActual);
    if (!c)
        return;
    // A visible frame takes the press: a green one keeps the photo under it.
    const ImagenArrastrable* fuente = c->marca->isVisible() ? c->marca : c->foto;
    if (fuente->ArrastreAutomatico && fuente->Tag == mActual)
        emit cogido(mActual, fuente->ImagenArrastre);
    else
        emit rechazado(mActual);
}

void RejillaPersonajes::PonerMarco() {
    const QRect r = Rect(mActual);
    if (!MarcoVisible(mRejilla) || r.isNull())
        mMarco->hide();
    else
        mMarco->Poner(r, QPixmap());
}

bool RejillaPersonajes::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto != mRejilla)
        return QWidget::eventFilter(objeto, e);
    if (e->type() == QEvent::FocusIn) {
        // The focus arrives on a character in view.
        if (Rect(mActual).isNull())
            mActual = (mScroll->value() - 1) * mintColumnas + 1;
        PonerMarco();
        AvisarFocoHijo(mRejilla, mActual - 1, true);
    } else if (e->type() == QEvent::FocusOut) {
        PonerMarco();
    } else if (e->type() == QEvent::KeyPress && Tecla(static_cast<QKeyEvent*>(e))) {
        return true;
    }
    return QWidget::eventFilter(objeto, e);
}

bool RejillaPersonajes::Tecla(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int k = mActual;
    const int columna = (k - 1) % mintColumnas + 1;
    const int pagina = mintColumnas * mintFilas;
    const int ultimaFila = (kNumPersonajes - 1) / mintColumnas * mintColumnas;  // first number of the last row
    switch (e->key()) {
    case Qt::Key_Left: Enfocar(k - 1); break;
    case Qt::Key_Right: Enfocar(k + 1); break;
    case Qt::Key_Up: Enfocar(k > mintColumnas ? k - mintColumnas : k); break;
    case Qt::Key_Down: Enfocar(k + mintColumnas <= kNumPersonajes ? k + mintColumnas : k); break;
    // A page keeps the column, and stops at the first or last row.
    case Qt::Key_PageUp: Enfocar(k > pagina ? k - pagina : columna); break;
    case Qt::Key_PageDown:
        Enfocar(k + pagina <= kNumPersonajes ? k + pagina : std::min(ultimaFila + columna, kNumPersonajes));
        break;
    case Qt::Key_Home: Enfocar(1); break;
    case Qt::Key_End: Enfocar(kNumPersonajes); break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Enfocar(k);
        Coger();
        break;
    case Qt::Key_Escape: emit cancelar(); break;
    default: return false;
    }
    if (mActual == k && !e->isAutoRepeat())
        Borde(e->key());
    TeclaVista(mRejilla);
    PonerMarco();
    return true;
}

void RejillaPersonajes::Borde(int tecla) {
    switch (tecla) {
    case Qt::Key_Left:
    case Qt::Key_Home: emit avisar(QStringLiteral("Es el primer personaje")); break;
    case Qt::Key_Right:
    case Qt::Key_End: emit avisar(QStringLiteral("Es el último personaje")); break;
    case Qt::Key_Up:
    case Qt::Key_PageUp: emit avisar(QStringLiteral("Es la primera fila")); break;
    case Qt::Key_Down:
    case Qt::Key_PageDown: emit avisar(QStringLiteral("Es la última fila")); break;
    default: break;
    }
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
    }
    if (estado) {
        const bool hecho = estado == 2;
        marca->setPixmap(hecho ? recursos::MarcaHecho() : recursos::MarcaUsado());
        marca->ArrastreAutomatico = !hecho;
        marca->Tag = k;
        marca->ImagenArrastre = c.foto->ImagenArrastre;
        marca->setToolTip(ayuda);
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
