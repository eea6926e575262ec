#include "controles.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMouseEvent>
#include <QPainter>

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

void EtiquetaFija::changeEvent(QEvent* e) {
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        Encajar();
}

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
    mPulsado = ArrastreAutomatico && e->button() == Qt::LeftButton;
    mInicio = e->position().toPoint();
}

void ImagenArrastrable::mouseMoveEvent(QMouseEvent* e) {
    if (!mPulsado || !ArrastreAutomatico || !(e->buttons() & Qt::LeftButton) ||
        (e->position().toPoint() - mInicio).manhattanLength() < QApplication::startDragDistance())
        return;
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
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void EtiquetaEnlace::Subrayar(bool si) {
    QFont f = font();
    if (f.underline() != si) {
        f.setUnderline(si);
        setFont(f);
    }
}

void EtiquetaEnlace::mouseMoveEvent(QMouseEvent*) { emit encima(this); }

void EtiquetaEnlace::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit pulsado(mDireccion);
}

namespace {
QAccessibleInterface* Accesible(const QString& clase, QObject* objeto) {
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w)
        return nullptr;
    if (clase == QLatin1String("mirlavoz::CasillaRespuesta"))
        return new QAccessibleWidget(w, QAccessible::Graphic);
    if (clase == QLatin1String("mirlavoz::CajaRejilla"))
        return new QAccessibleWidget(w, QAccessible::ListItem);
    if (clase == QLatin1String("mirlavoz::Rejilla"))
        return new QAccessibleWidget(w, QAccessible::List);
    if (clase == QLatin1String("mirlavoz::Rectangulo"))
        return new QAccessibleWidget(w, QAccessible::Grouping);
    return nullptr;
}
}  // namespace

void InstalarAccesibilidad() {
    static const bool instalada = (QAccessible::installFactory(&Accesible), true);
    Q_UNUSED(instalada);
}

void Rejilla::wheelEvent(QWheelEvent* e) {
    mResto += e->angleDelta().y();
    const int filas = mResto / 120;
    mResto %= 120;
    if (filas)
        emit rueda(-filas);  // wheel away from the user scrolls up
    e->accept();
}

}  // namespace mirlavoz
