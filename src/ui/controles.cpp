// SPDX-License-Identifier: GPL-3.0-or-later
#include "controles.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "accesibilidad.h"
#include "arrastre.h"

namespace mirlavoz {

QFont Fuente(const char* familia, qreal puntos, bool negrita) {
    QFont f(QString::fromLatin1(familia));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

void Colorear(QLabel* l, QColor color, const QFont& fuente) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    l->setFont(fuente);
}

Rectangulo::Rectangulo(QColor borde, QWidget* padre) : QWidget(padre), mBorde(borde) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Rectangulo::PonerRelleno(QColor relleno) {
    if (relleno == mRelleno)
        return;  // a repaint here would redraw the whole panel and all on it
    mRelleno = relleno;
    update();
}

void Rectangulo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(mBorde);
    p.setBrush(mRelleno.isValid() ? QBrush(mRelleno) : Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the size given. In a widget 100 wide, a width
    // of 99 paints columns 0 to 99; the full rectangle would lose its right and bottom edges.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

EtiquetaFija::EtiquetaFija(const QRect& lugar, Qt::Alignment alineacion, QWidget* padre)
    : QLabel(padre), mLugar(lugar) {
    setAlignment(alineacion);
    Encajar();
}

void EtiquetaFija::PonerTexto(const QString& texto) {
    setText(texto);
    Encajar();
}

void EtiquetaFija::Colocar(QPoint esquina) {
    mLugar.moveTopLeft(esquina);
    Encajar();
}

// A new font or style changes the size the text needs. Encajar() sets only the geometry, so it
// does not bring control back here.
void EtiquetaFija::changeEvent(QEvent* e) {
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        Encajar();
}

// Starts from mLugar, which never grows, so a short text after a long one shrinks the label back.
// The side named by the alignment stays put: right-aligned in a place from x 100 to 149, a text 70
// wide starts at x 80.
void EtiquetaFija::Encajar() {
    QSize hace = sizeHint();
    // The toolkit sizes by the text's advance; a bold last glyph may reach a
    // pixel beyond it.
    const QFontMetrics fm(font());
    hace.rwidth() += std::max(0, fm.boundingRect(text()).right() + 1 - fm.horizontalAdvance(text()));
    QRect r = mLugar;
    r.setWidth(std::max(mLugar.width(), hace.width()));
    r.setHeight(std::max(mLugar.height(), hace.height()));
    const Qt::Alignment a = alignment();
    if (a & Qt::AlignRight)
        r.moveRight(mLugar.right());
    else if (a & Qt::AlignHCenter)
        r.moveLeft(mLugar.center().x() - r.width() / 2);
    if (a & Qt::AlignBottom)
        r.moveBottom(mLugar.bottom());
    else if (a & Qt::AlignVCenter)
        r.moveTop(mLugar.center().y() - r.height() / 2);
    setGeometry(r);
}

ImagenArrastrable::ImagenArrastrable(QWidget* padre) : QLabel(padre) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ImagenArrastrable::mousePressEvent(QMouseEvent* e) {
    e->accept();  // never let a press through to what lies beneath
    // Only a left press arms a drag. The starting point serves later both for the distance test
    // and as the picture's hot spot.
    mPulsado = ArrastreAutomatico && e->button() == Qt::LeftButton;
    mInicio = e->position().toPoint();
}

void ImagenArrastrable::mouseMoveEvent(QMouseEvent* e) {
    if (!mPulsado || !ArrastreAutomatico || !(e->buttons() & Qt::LeftButton) ||
        (e->position().toPoint() - mInicio).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before exec(), which runs its own event loop and takes the button's release with it;
    // left set, a later move could start a second drag.
    mPulsado = false;
    auto* drag = new QDrag(this);
    drag->setMimeData(CrearDatosPersonaje(Tag));
    if (!ImagenArrastre.isNull()) {
        drag->setPixmap(ImagenArrastre);
        drag->setHotSpot(mInicio);
    }
    drag->exec(Qt::MoveAction);
}

CasillaRespuesta::CasillaRespuesta(int indice, QWidget* padre) : QLabel(padre), mIndice(indice) {
    setAcceptDrops(true);
    // Its pictures come stretched to its inside already (FotoCasilla):
    // stretching them here again would keep two more copies of each.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

// The same test serves entry and movement: unless the entry is accepted, Qt sends the slot no
// moves and no drop.
void CasillaRespuesta::dragEnterEvent(QDragEnterEvent* e) { dragMoveEvent(e); }

void CasillaRespuesta::dragMoveEvent(QDragMoveEvent* e) {
    if (PersonajeArrastrado(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void CasillaRespuesta::dropEvent(QDropEvent* e) {
    const int k = PersonajeArrastrado(e->mimeData());
    if (!k) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    // The questions of a drop open only once the drag has finished.
    QMetaObject::invokeMethod(this, [this, k] { emit soltado(mIndice, k); }, Qt::QueuedConnection);
}

void CasillaRespuesta::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        emit dobleClic(mIndice);
}

namespace {
// "https://a.example/" -> "a.example/", "mailto:b@a.example" -> "b@a.example".
// Plain code: a regular expression here would load and compile the whole
// engine at every start for three labels.
QString SinEsquema(const QString& direccion) {
    qsizetype i = 0;
    while (i < direccion.size() && direccion[i] >= QLatin1Char('a') && direccion[i] <= QLatin1Char('z'))
        ++i;
    // Without a run of lower-case letters ended by a colon there is no scheme and the text is
    // returned whole: "a.example" stops at the dot.
    if (i == 0 || i == direccion.size() || direccion[i] != QLatin1Char(':'))
        return direccion;
    ++i;
    if (QStringView(direccion).mid(i, 2) == QLatin1String("//"))
        i += 2;
    return direccion.mid(i);
}
}  // namespace

EtiquetaEnlace::EtiquetaEnlace(const QString& direccion, QWidget* padre)
    // The caption is the address without its scheme.
    : EtiquetaFija(QRect(), Qt::AlignLeft | Qt::AlignTop, padre), mDireccion(direccion) {
    PonerTexto(SinEsquema(direccion));
    // Without tracking, moves arrive only while a button is down and encima would not fire on
    // hovering.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void EtiquetaEnlace::Subrayar(bool si) {
    QFont f = font();
    // Setting a font makes the label refit itself, so it is done only on a real change.
    if (f.underline() != si) {
        f.setUnderline(si);
        setFont(f);
    }
}

void EtiquetaEnlace::mouseMoveEvent(QMouseEvent*) { emit encima(this); }

void EtiquetaEnlace::mouseReleaseEvent(QMouseEvent* e) {
    // Letting go outside the label cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit pulsado(mDireccion);
}

MarcoFoco::MarcoFoco(QWidget* padre) : QWidget(padre) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void MarcoFoco::Poner(const QRect& donde, const QPixmap& llevado) {
    mLlevado = llevado;
    setGeometry(donde);
    raise();
    show();
    // Needed when only the carried picture changes: an unchanged geometry causes no repaint.
    update();
}

void MarcoFoco::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!mLlevado.isNull()) {
        p.setOpacity(0.6);
        // Size in logical pixels: a picture 200 pixels wide at ratio 2 is drawn 100 wide, not 200.
        const QSize lado = mLlevado.deviceIndependentSize().toSize();
        p.drawPixmap(QRect(QPoint((width() - lado.width()) / 2, (height() - lado.height()) / 2), lado), mLlevado);
        p.setOpacity(1);
    }
    // The percentage's yellow, edged in black so it shows on a light photo too.
    const QRect r = rect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0x80));
    p.drawRect(r.x(), r.y(), r.width(), 3);
    // bottom() is the last row inside: with height 100 it is 99, and the strip fills rows 97 to
    // 99. The black line drawn below then runs along row 96, just inside the yellow.
    p.drawRect(r.x(), r.bottom() - 2, r.width(), 3);
    p.drawRect(r.x(), r.y(), 3, r.height());
    p.drawRect(r.right() - 2, r.y(), 3, r.height());
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(3, 3, -4, -4));
}

// Qt sets this attribute on the window when the focus moves by keyboard, so a focus gained by
// mouse shows no frame until TeclaVista() sets it.
bool MarcoVisible(const QWidget* w) { return w->hasFocus() && w->window()->testAttribute(Qt::WA_KeyboardFocusChange); }

void TeclaVista(QWidget* w) {
    if (!w->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

FilaCasillas::FilaCasillas(QWidget* padre) : QWidget(padre), mMarco(new MarcoFoco(this)) {
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Casillas"));
}

void FilaCasillas::Anadir(CasillaRespuesta* casilla) {
    mCasillas.push_back(casilla);
    // A slot created after the frame is stacked above it and would cover it.
    mMarco->raise();
}

int FilaCasillas::Visibles() const {
    int n = 0;
    // isHidden() tells whether the slot itself was hidden; isVisible() would be false for all of
    // them until the window is shown.
    for (const CasillaRespuesta* c : mCasillas)
        n += !c->isHidden();
    return n;
}

void FilaCasillas::Enfocar(int i) {
    // Out-of-range values stop at the ends, so callers may pass mActual - 1 or n - 1 unchecked.
    // With no visible slot the result is 0.
    i = std::clamp(i, 0, std::max(0, Visibles() - 1));
    const bool cambia = i != mActual;
    mActual = i;
    Actualizar();
    if (cambia && hasFocus())
        AvisarFocoHijo(this, i);
}

QString FilaCasillas::TextoLlevado() const {
    return mLlevado ? QStringLiteral("Llevas a ") + mNombreLlevado : QString();
}

void FilaCasillas::Llevar(int k, const QPixmap& foto, const QString& nombre) {
    mLlevado = k;
    mFoto = foto;
    mNombreLlevado = nombre;
    Actualizar();
    NombresCambiados();
}

void FilaCasillas::NombresCambiados() {
    // The slots' names say what is carried: readers that keep names hear of it.
    for (int i = 0; i < Visibles(); ++i) {
        QAccessibleEvent e(mCasillas[size_t(i)], QAccessible::NameChanged);
        QAccessible::updateAccessibility(&e);
    }
}

void FilaCasillas::Soltar(int i) {
    const int k = mLlevado;
    if (i < 0 || i >= Visibles())
        return;
    if (!k) {
        emit avisar(QStringLiteral("No llevas ningún personaje: cógelo en la rejilla con Espacio"));
        return;
    }
    Enfocar(i);
    // Still carried until the drop is done: a refused one keeps it.
    emit soltar(i, k);
}

void FilaCasillas::Quitar(int i) {
    if (i < 0 || i >= Visibles())
        return;
    if (mCasillas[size_t(i)]->pixmap().isNull())
        emit avisar(QStringLiteral("La casilla %1 ya está vacía").arg(i + 1));
    else
        emit quitar(i);
}

void FilaCasillas::Olvidar() {
    if (!mLlevado)
        return;
    mLlevado = 0;
    mFoto = QPixmap();
    mNombreLlevado.clear();
    Actualizar();
    NombresCambiados();
}

void FilaCasillas::Borde(int tecla) {
    const int n = Visibles();
    if (tecla == Qt::Key_Left && mActual == 0)
        emit avisar(QStringLiteral("Es la primera casilla"));
    else if (tecla == Qt::Key_Right && mActual == n - 1)
        emit avisar(QStringLiteral("Solo hay %1 casillas").arg(n));
}

void FilaCasillas::Actualizar() {
    // The number of visible slots can shrink; a current slot past the end falls back to the last
    // one.
    if (mActual >= Visibles())
        mActual = std::max(0, Visibles() - 1);
    if (!MarcoVisible(this) || mCasillas.empty()) {
        mMarco->hide();
        return;
    }
    mMarco->Poner(mCasillas[size_t(mActual)]->geometry(), mLlevado ? mFoto : QPixmap());
}

void FilaCasillas::keyPressEvent(QKeyEvent* e) {
    const int n = Visibles();
    const int tecla = e->key();
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(e);
        return;
    }
    TeclaVista(this);
    // A key held down says why it does nothing once, not at every repeat.
    const bool repetida = e->isAutoRepeat();
    if (tecla == Qt::Key_Left || tecla == Qt::Key_Right) {
        if (!repetida)
            Borde(tecla);
        Enfocar(mActual + (tecla == Qt::Key_Left ? -1 : 1));
    } else if (tecla == Qt::Key_Home || tecla == Qt::Key_End) {
        Enfocar(tecla == Qt::Key_Home ? 0 : n - 1);
    } else if (tecla >= Qt::Key_1 && tecla <= Qt::Key_5) {
        const int i = tecla - Qt::Key_1;
        if (i >= n) {
            if (!repetida)
                emit avisar(QStringLiteral("Solo hay %1 casillas").arg(n));
        } else if (mLlevado) {
            Soltar(i);
        } else {
            Enfocar(i);
        }
    } else if (tecla == Qt::Key_Space || tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        if (!repetida)
            Soltar(mActual);
    } else if (tecla == Qt::Key_Delete || tecla == Qt::Key_Backspace) {
        if (!repetida)
            Quitar(mActual);
    } else if (tecla == Qt::Key_Escape) {
        if (const int k = mLlevado) {
            Olvidar();
            emit cancelado(k);
        } else if (!repetida) {
            emit avisar(QStringLiteral("No llevas ningún personaje"));
        }
    } else {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

void FilaCasillas::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    Actualizar();
    AvisarFocoHijo(this, mActual, true);
}

void FilaCasillas::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    Actualizar();
}

void Rejilla::wheelEvent(QWheelEvent* e) {
    // Fine-grained wheels send fractions of a 120-unit step, so the rest is kept: three events of
    // 50 make 150, which is one row with 30 left over. Division truncates towards zero, so both
    // directions behave alike.
    mResto += e->angleDelta().y();
    const int filas = mResto / 120;
    mResto %= 120;
    if (filas)
        emit rueda(-filas);  // wheel away from the user scrolls up
    e->accept();
}

}  // namespace mirlavoz
