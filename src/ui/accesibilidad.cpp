// SPDX-License-Identifier: GPL-3.0-or-later
#include "accesibilidad.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>

#include "catalogo.h"
#include "controles.h"
#include "rejilla.h"

namespace mirlavoz {

namespace {

// ". Llevas a ..." while the keys carry a character, said by every slot and
// every grid item, so that a Tab away and back does not forget it.
QString Llevado(const QWidget* w) {
    const auto* fila = w ? w->window()->findChild<FilaCasillas*>() : nullptr;
    return fila && fila->Llevado() ? QStringLiteral(". ") + fila->TextoLlevado() : QString();
}

// One character of the grid, whether or not its row is on show: the grid
// draws only 24 boxes, but a screen reader walks all 102 in display order.
class ElementoRejilla : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // k counts from 1, while the list's child index counts from 0: child 0 is character 1.
    ElementoRejilla(Rejilla* rejilla, int k) : mRejilla(rejilla), mK(k) {}

    bool isValid() const override { return mRejilla && Personajes(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return mRejilla ? mRejilla->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(mRejilla); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return Personajes()->Nombre(mK);
        if (t == QAccessible::Description)
            return Personajes()->Descripcion(mK) + Llevado(mRejilla);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = Personajes()->Rect(mK);
        return r.isNull() ? QRect() : QRect(mRejilla->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        s.focused = mRejilla->hasFocus() && Personajes()->Actual() == mK;
        s.selected = Personajes()->Actual() == mK;
        s.offscreen = Personajes()->Rect(mK).isNull();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    QString localizedActionDescription(const QString& accion) const override {
        return accion == pressAction() ? QStringLiteral("Coger el personaje") : QStringLiteral("Llevar el foco aquí");
    }
    void doAction(const QString& accion) override {
        if (!isValid())
            return;
        // The character is made current before the grid takes the focus, so the focus is told for
        // the right one, and before Coger(), which takes no number. An action other than the press
        // only moves the focus.
        Personajes()->Enfocar(mK);
        mRejilla->setFocus(Qt::OtherFocusReason);
        if (accion == pressAction())
            Personajes()->Coger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    RejillaPersonajes* Personajes() const { return qobject_cast<RejillaPersonajes*>(mRejilla->parentWidget()); }

    QPointer<Rejilla> mRejilla;
    int mK;
};

class ListaRejilla : public QAccessibleWidget {
public:
    explicit ListaRejilla(Rejilla* w) : QAccessibleWidget(w, QAccessible::List) {}
    // Registered interfaces belong to Qt's cache, which would keep them after the grid is gone. An
    // id of 0 marks a character never asked for.
    ~ListaRejilla() override {
        for (QAccessible::Id id : mIds)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return kNumPersonajes; }
    // Elements are made at the first request and then found again by id, so a character keeps the
    // same pointer, which indexOfChild() relies on.
    QAccessibleInterface* child(int i) const override {
        if (i < 0 || i >= kNumPersonajes)
            return nullptr;
        QAccessible::Id& id = mIds[size_t(i)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new ElementoRejilla(static_cast<Rejilla*>(widget()), i + 1));
        return QAccessible::accessibleInterface(id);
    }
    // Looks only among elements already made: a pointer that came from child() has its id stored,
    // so nothing needs creating here.
    int indexOfChild(const QAccessibleInterface* hijo) const override {
        for (int i = 0; i < kNumPersonajes; ++i)
            if (mIds[size_t(i)] && QAccessible::accessibleInterface(mIds[size_t(i)]) == hijo)
                return i;
        return -1;
    }
    // The point comes in screen coordinates and the rectangles are in the grid's own. Characters
    // not on show have null rectangles, which contain no point, so they are never hit.
    QAccessibleInterface* childAt(int x, int y) const override {
        auto* personajes = qobject_cast<RejillaPersonajes*>(widget()->parentWidget());
        if (!personajes)
            return nullptr;
        const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
        for (int k = 1; k <= kNumPersonajes; ++k)
            if (personajes->Rect(k).contains(p))
                return child(k - 1);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        auto* personajes = qobject_cast<RejillaPersonajes*>(widget()->parentWidget());
        // Actual() counts from 1. Should it be 0, child(-1) answers null.
        return personajes && widget()->hasFocus() ? child(personajes->Actual() - 1) : nullptr;
    }

private:
    // Mutable because child() is const yet fills it in.
    mutable std::array<QAccessible::Id, kNumPersonajes> mIds{};
};

// The slot row: a list of the dubber on show's slots, and nothing else it
// holds (its focus frame is no part of the game).
class ListaCasillas : public QAccessibleWidget {
public:
    explicit ListaCasillas(FilaCasillas* w) : QAccessibleWidget(w, QAccessible::List) {}
    FilaCasillas* Fila() const { return static_cast<FilaCasillas*>(widget()); }
    // Hidden slots are left out, and child i is slot i, so the visible slots have to be the first
    // ones of the row.
    int childCount() const override { return Fila()->Visibles(); }
    QAccessibleInterface* child(int i) const override {
        return i >= 0 && i < childCount() ? QAccessible::queryAccessibleInterface(Fila()->Casilla(i)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* hijo) const override {
        for (int i = 0; i < childCount(); ++i)
            if (child(i) == hijo)
                return i;
        return -1;
    }
    QAccessibleInterface* focusChild() const override { return widget()->hasFocus() ? child(Fila()->Actual()) : nullptr; }
};

class AccesibleCasilla : public QAccessibleWidget {
public:
    explicit AccesibleCasilla(CasillaRespuesta* w) : QAccessibleWidget(w, QAccessible::ListItem) {}
    CasillaRespuesta* Casilla() const { return static_cast<CasillaRespuesta*>(widget()); }
    FilaCasillas* Fila() const { return qobject_cast<FilaCasillas*>(widget()->parentWidget()); }
    QString text(QAccessible::Text t) const override {
        // The name has the tooltip already: Qt would describe it with it again.
        if (t == QAccessible::Description)
            return widget()->accessibleDescription();
        QString texto = QAccessibleWidget::text(t);
        if (t == QAccessible::Name)
            texto += Llevado(Fila());
        return texto;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (FilaCasillas* fila = Fila()) {
            s.focusable = true;
            s.selectable = true;
            s.focused = fila->hasFocus() && fila->Actual() == Casilla()->Indice();
            s.selected = fila->Actual() == Casilla()->Indice();
        }
        return s;
    }
    QStringList actionNames() const override {
        QStringList acciones{setFocusAction()};
        if (Fila() && Fila()->Llevado())
            acciones << pressAction();
        if (!Casilla()->pixmap().isNull())
            acciones << QStringLiteral("Quitar");
        return acciones;
    }
    QString localizedActionDescription(const QString& accion) const override {
        if (accion == pressAction())
            return QStringLiteral("Soltar aquí el personaje");
        if (accion == QLatin1String("Quitar"))
            return QStringLiteral("Quitar el personaje");
        return QStringLiteral("Llevar el foco aquí");
    }
    void doAction(const QString& accion) override {
        FilaCasillas* fila = Fila();
        if (!fila)
            return;
        const int i = Casilla()->Indice();
        fila->setFocus(Qt::OtherFocusReason);
        fila->Enfocar(i);
        if (accion == pressAction())
            fila->Soltar(i);
        else if (accion == QLatin1String("Quitar"))
            fila->Quitar(i);
    }
};

// A widget whose children lie on top of one another, told topmost first: a
// hit test (a screen reader's mouse review) finds a slot, a photo or a
// button before the shape painted behind them all.
class AccesibleCapas : public QAccessibleWidget {
public:
    AccesibleCapas(QWidget* w, QAccessible::Role rol) : QAccessibleWidget(w, rol) {}
    QAccessibleInterface* child(int i) const override {
        return QAccessibleWidget::child(QAccessibleWidget::childCount() - 1 - i);
    }
    int indexOfChild(const QAccessibleInterface* hijo) const override {
        const int i = QAccessibleWidget::indexOfChild(hijo);
        return i < 0 ? i : QAccessibleWidget::childCount() - 1 - i;
    }
};

// The announcements' source is never on show: its name, the last
// announcement, would stay as a line of a screen reader's review.
class AccesibleAviso : public QAccessibleWidget {
public:
    explicit AccesibleAviso(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.offscreen = true;
        return s;
    }
};

QAccessibleInterface* Accesible(const QString& clase, QObject* objeto) {
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w)
        return nullptr;
    if (clase == QLatin1String("mirlavoz::CasillaRespuesta"))
        return new AccesibleCasilla(static_cast<CasillaRespuesta*>(w));
    if (clase == QLatin1String("mirlavoz::FilaCasillas"))
        return new ListaCasillas(static_cast<FilaCasillas*>(w));
    if (clase == QLatin1String("mirlavoz::Rejilla"))
        return new ListaRejilla(static_cast<Rejilla*>(w));
    if (clase == QLatin1String("mirlavoz::Rectangulo"))
        return new QAccessibleWidget(w, QAccessible::Grouping);
    if (clase == QLatin1String("mirlavoz::PanelDoblador") || clase == QLatin1String("mirlavoz::RejillaPersonajes"))
        return new AccesibleCapas(w, QAccessible::Client);
    if (clase == QLatin1String("mirlavoz::Aviso"))
        return new AccesibleAviso(w);
    return nullptr;
}

void FocoHijo(QWidget* lista, int hijo) {
    // Checked when the event is sent, not when it was requested: a deferred call may run after the
    // focus has gone elsewhere.
    if (!lista->hasFocus())
        return;
    QAccessibleEvent e(lista, QAccessible::Focus);
    e.setChild(hijo);
    QAccessible::updateAccessibility(&e);
}

}  // namespace

// Where announcements come from: a notification named after the last one.
// Before Qt had announcement events, it is shown again for each, which is
// how a screen reader hears a notification.
class Aviso : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

void InstalarAccesibilidad() {
    // The static's initialiser runs once however often this is called, so the factory is not
    // installed twice. The comma expression only supplies a value to store.
    static const bool instalada = (QAccessible::installFactory(&Accesible), true);
    Q_UNUSED(instalada);
}

void AvisarFocoHijo(QWidget* lista, int hijo, bool despues) {
    if (!despues) {
        FocoHijo(lista, hijo);
        return;
    }
    // The list's own focus event comes after its focus-in handler.
    QTimer::singleShot(0, lista, [lista, hijo] { FocoHijo(lista, hijo); });
}

// A real widget is needed as the source of the events, so it is kept to one pixel and out of the
// way of mouse and Tab. The parent owns it.
QWidget* CrearAviso(QWidget* padre) {
    auto* aviso = new Aviso(padre);
    aviso->setAttribute(Qt::WA_TransparentForMouseEvents);
    aviso->setFocusPolicy(Qt::NoFocus);
    aviso->setGeometry(0, 0, 1, 1);
    return aviso;
}

void Anunciar(QWidget* aviso, const QString& texto) {
    if (texto.isEmpty())
        return;
    // The name holds the last announcement in any case.
    aviso->setAccessibleName(texto);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent e(aviso, texto);
#else
    QAccessibleEvent e(aviso, QAccessible::ObjectShow);
#endif
    QAccessible::updateAccessibility(&e);
}

}  // namespace mirlavoz

#include "accesibilidad.moc"
