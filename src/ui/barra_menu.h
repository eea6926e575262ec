// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The menu bar, whose items show their shortcut under the mouse (the
// captions stay as they are), with a keyboard mode of its own: F10 or a lone
// Alt highlights the first item, the arrows move, Return or Space chooses,
// Esc leaves it.

#include <QMenuBar>
#include <QPointer>

namespace mirlavoz {

class BarraMenu : public QMenuBar {
public:
    using QMenuBar::QMenuBar;

    bool Activa() const { return mActiva; }
    void Activar(bool si);

    // The style's own handling of a lone Alt stays out: the window's is the
    // same for every style, and F10 shares it.
    bool eventFilter(QObject* objeto, QEvent* e) override;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool mActiva = false;
    QPointer<QWidget> mAnterior;
};

}  // namespace mirlavoz
