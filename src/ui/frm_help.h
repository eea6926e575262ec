#pragma once

// The instructions window: the rules as read-only, selectable text.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace mirlavoz {

// The rules, each paragraph after an empty first line, lines ended by CRLF.
QString TextoAyuda();

class frmHelp : public QDialog {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* padre);

    QPlainTextEdit* txtHelp;
    QPushButton* cmdCerrar;
};

}  // namespace mirlavoz
