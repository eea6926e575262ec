// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The instructions window: the rules, then the keys, as read-only,
// selectable text.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace mirlavoz {

// The rules, each paragraph after an empty first line, lines ended by CRLF.
QString TextoAyuda();
// The keys, shown after the rules in the same text: "Sin ratón" and a line
// for each way of playing without the mouse, lines ended by CRLF.
QString TextoTeclado();

class frmHelp : public QDialog {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* padre);

    QPlainTextEdit* txtHelp;
    QPushButton* cmdCerrar;
};

}  // namespace mirlavoz
