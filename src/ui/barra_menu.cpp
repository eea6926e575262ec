// SPDX-License-Identifier: GPL-3.0-or-later
#include "barra_menu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolTip>

#include <algorithm>

namespace mirlavoz {

void BarraMenu::Activar(bool si) {
    if (si == mActiva || actions().isEmpty())
        return;
    mActiva = si;
    if (si) {
        mAnterior = QApplication::focusWidget();
        setFocus(Qt::MenuBarFocusReason);
        setActiveAction(actions().first());
    } else {
        setActiveAction(nullptr);
        if (mAnterior && hasFocus())
            mAnterior->setFocus(Qt::MenuBarFocusReason);
        mAnterior = nullptr;
    }
    update();
}

bool BarraMenu::eventFilter(QObject* objeto, QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyRelease) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Alt || tecla == Qt::Key_Meta)
            return false;
    }
    return QMenuBar::eventFilter(objeto, e);
}

bool BarraMenu::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        const auto* ayuda = static_cast<QHelpEvent*>(e);
        QAction* a = actionAt(ayuda->pos());
        if (a && !a->shortcut().isEmpty())
            QToolTip::showText(ayuda->globalPos(), a->shortcut().toString(QKeySequence::NativeText), this,
                               actionGeometry(a));
        else
            QToolTip::hideText();
        return true;
    }
    return QMenuBar::event(e);
}

void BarraMenu::keyPressEvent(QKeyEvent* e) {
    if (!mActiva) {
        QMenuBar::keyPressEvent(e);
        return;
    }
    const QList<QAction*> items = actions();
    const int i = std::max<qsizetype>(0, items.indexOf(activeAction()));
    const int n = int(items.size());
    switch (e->key()) {
    case Qt::Key_Left: setActiveAction(items[(i + n - 1) % n]); break;
    case Qt::Key_Right: setActiveAction(items[(i + 1) % n]); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        QAction* elegida = items[i];
        Activar(false);
        elegida->trigger();
        break;
    }
    case Qt::Key_Escape:
    case Qt::Key_F10: Activar(false); break;
    default: break;
    }
    e->accept();
}

void BarraMenu::focusOutEvent(QFocusEvent* e) {
    QMenuBar::focusOutEvent(e);
    if (mActiva) {
        mActiva = false;
        mAnterior = nullptr;
        setActiveAction(nullptr);
    }
}

}  // namespace mirlavoz
