// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel_doblador.h"

#include <QKeyEvent>
#include <QPushButton>

#include "controles.h"
#include "geometria.h"
#include "juego.h"
#include "recursos.h"

namespace mirlavoz {

namespace {
const QColor kRojoClaro(0xFF, 0xC0, 0xC0);
const QColor kVerdeClaro(0xC0, 0xFF, 0xC0);
const QColor kBoton(0xE0, 0xE0, 0xE0);

// Return presses it as Space does.
class Boton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->modifiers()) {
            click();
            e->accept();
            return;
        }
        QPushButton::keyPressEvent(e);
    }
};

QPushButton* CrearBoton(QWidget* padre, const QString& texto, QRect donde) {
    auto* b = new Boton(texto, padre);
    QPalette p = b->palette();
    p.setColor(QPalette::Button, kBoton);
    b->setPalette(p);
    b->setGeometry(donde);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QString Nombre(const std::string& s) { return QString::fromStdString(s); }

// Each change of an accessible name is spoken: change it only when it differs.
void Nombrar(QWidget* w, const QString& nombre) {
    if (w->accessibleName() != nombre)
        w->setAccessibleName(nombre);
}
}  // namespace

PanelDoblador::PanelDoblador(const Juego& juego, const QRect& marco, QWidget* padre)
    : QWidget(padre), mJuego(juego) {
    setGeometry(marco);
    // Moves over the panel are moves over the window's surface, as they were
    // before the panel had a widget of its own.
    setMouseTracking(true);
    // The panel lies behind everything drawn over it.
    mFondo = new Rectangulo(Qt::black, this);
    mFondo->setObjectName(QStringLiteral("shpDoblador"));
    mFondo->setGeometry(rect());
    mFondo->PonerRelleno(kRojoClaro);
    mNombre = new EtiquetaFija(QRect(QPoint(px(150), px(570)) - marco.topLeft(), QSize()),
                               Qt::AlignLeft | Qt::AlignTop, this);  // sized to its text
    mNombre->setObjectName(QStringLiteral("lblNombre"));
    Colorear(mNombre, Qt::black, Fuente("MS Sans Serif", 8.25, true));
    CrearCasillas(marco);
    CrearBotones(marco);
}

void PanelDoblador::CrearCasillas(const QRect& marco) {
    // The row spans the five slots; a keyboard drop and removal are the
    // mouse's own signals.
    mFila = new FilaCasillas(this);
    mFila->setObjectName(QStringLiteral("fila"));
    const QRect fila = Twips(120, 840, 1200 * (kMaxRespuestas - 1) + 1185, 1185).translated(-marco.topLeft());
    mFila->setGeometry(fila);
    connect(mFila, &FilaCasillas::soltar, this, &PanelDoblador::soltado);
    connect(mFila, &FilaCasillas::quitar, this, &PanelDoblador::dobleClic);
    for (int i = 0; i < kMaxRespuestas; ++i) {
        auto* casilla = new CasillaRespuesta(i, mFila);
        casilla->setObjectName(QStringLiteral("imgRespuesta%1").arg(i));
        casilla->setGeometry(Twips(120 + 1200 * i, 840, 1185, 1185).translated(-marco.topLeft() - fila.topLeft()));
        connect(casilla, &CasillaRespuesta::soltado, this, &PanelDoblador::soltado);
        connect(casilla, &CasillaRespuesta::dobleClic, this, &PanelDoblador::dobleClic);
        mCasillas[size_t(i)] = casilla;
        mFila->Anadir(casilla);
    }
}

void PanelDoblador::CrearBotones(const QRect& marco) {
    const QPoint o = marco.topLeft();
    mSonido = CrearBoton(this, QStringLiteral("Escuchar ..."), Twips(6480, 570, 1125, 345).translated(-o));
    mMover[0] = CrearBoton(this, QStringLiteral("<< Anterior"), Twips(6480, 1275, 1125, 345).translated(-o));
    mMover[1] = CrearBoton(this, QStringLiteral("Siguiente >>"), Twips(6480, 1680, 1125, 345).translated(-o));
    mSonido->setObjectName(QStringLiteral("cmdSonido"));
    mMover[0]->setObjectName(QStringLiteral("cmdMover0"));
    mMover[1]->setObjectName(QStringLiteral("cmdMover1"));
    connect(mSonido, &QPushButton::clicked, this, &PanelDoblador::escuchar);
    connect(mMover[0], &QPushButton::clicked, this, [this] { emit pasar(-1); });
    connect(mMover[1], &QPushButton::clicked, this, [this] { emit pasar(+1); });
}

void PanelDoblador::MostrarPrimeraFoto() {
    const qreal dpr = devicePixelRatioF();
    CasillaRespuesta* casilla = mCasillas[0];
    casilla->setPixmap(recursos::FotoCasilla(1, qRound(casilla->contentsRect().width() * dpr), dpr));
}

void PanelDoblador::PintarPanel(int d) {
    const bool completo = mJuego.DobladorCompleto(d);
    mFondo->PonerRelleno(completo ? kVerdeClaro : kRojoClaro);
    const QString nombre = Nombre(mJuego.Doblador(d));
    mNombre->PonerTexto(QString::number(d) + QStringLiteral(".- ") + nombre.toUpper() +
                        (completo ? QStringLiteral(": Completado correctamente!") : QString()));
    Nombrar(nombre, completo, d);
    PintarCasillas(d);
    mFila->Actualizar();
}

void PanelDoblador::Nombrar(const QString& nombre, bool completo, int d) {
    mirlavoz::Nombrar(mFondo, nombre);
    const QString estado = completo ? QStringLiteral("Completado") : QStringLiteral("Incompleto");
    if (mFondo->accessibleDescription() != estado)
        mFondo->setAccessibleDescription(estado);
    // The buttons keep the focus while the dubber changes: their names say
    // who is on show, so a screen reader speaks the change.
    const QString quien = QStringLiteral("Ahora: %1 de %2, %3%4")
                              .arg(d)
                              .arg(kNumDobladores)
                              .arg(nombre, completo ? QStringLiteral(", completado") : QString());
    mirlavoz::Nombrar(mSonido, QStringLiteral("Escuchar al doblador. ") + quien);
    mirlavoz::Nombrar(mMover[0], QStringLiteral("Doblador anterior. ") + quien);
    mirlavoz::Nombrar(mMover[1], QStringLiteral("Doblador siguiente. ") + quien);
}

void PanelDoblador::PintarCasillas(int d) {
    const int n = mJuego.NumeroCasillas(d);
    const qreal dpr = devicePixelRatioF();
    if (dpr != mDprCasillas)
        mEnCasilla.fill(-1);
    mDprCasillas = dpr;
    for (int i = 0; i < kMaxRespuestas; ++i) {
        CasillaRespuesta* casilla = mCasillas[size_t(i)];
        casilla->setVisible(i < n);
        const int k = i < n ? std::max(0, mJuego.Ocupante(d, i)) : 0;
        // Each slot keeps its place and the count in its name, and adds its
        // character.
        const QString casillaDe = QStringLiteral("Casilla %1 de %2").arg(i + 1).arg(n);
        if (i < n)
            mirlavoz::Nombrar(casilla, k ? casillaDe + QStringLiteral(": ") + Nombre(mJuego.Personaje(k))
                                         : casillaDe + QStringLiteral(", vacía"));
        if (mEnCasilla[size_t(i)] == k)
            continue;  // unchanged: not even repainted
        mEnCasilla[size_t(i)] = k;
        if (k == 0) {
            casilla->setPixmap(QPixmap());
            casilla->setToolTip(QString());
            continue;
        }
        // The sharper photo, scaled once to the slot's own pixels.
        const int lado = qRound(casilla->contentsRect().width() * dpr);
        casilla->setPixmap(recursos::FotoCasilla(mJuego.fintFoto(k), lado, dpr));
        casilla->setToolTip(Nombre(mJuego.Personaje(k)));
    }
}

}  // namespace mirlavoz
