// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_help.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "geometria.h"
#include "preguntas_ventana.h"

namespace mirlavoz {

QString TextoAyuda() {
    static const char* const kParrafos[] = {
        "- El objetivo del juego es enlazar cada uno de los personajes con sus respectivos dobladores en castellano.",
        "- En la parte superior están los dobladores y en la parte inferior los personajes.",
        "- Al empezar la partida, todos los dobladores están con fondo rojo y las casillas vacías. Cada uno de estos "
        "casillas representa un personaje. Como verás, no todos tienen el mismo número de personajes, pero siempre "
        "estará entre 2 y 5.",
        "- Pulsa 'Escuchar' para oir una frase del doblador. Deberás identificar esa voz con los personajes de la "
        "parte inferior.",
        "- Cuando creas que has dado con uno, arrastra el personaje desde la parte inferior hasta las casillas vacías "
        "del doblador. El personaje seleccionado aparecerá en la casilla correspondiente. Además quedará marcado con "
        "un recuadro rojo.",
        "- IMPORTANTE: El juego no te da ningún tipo de pista acerca de si has colocado correctamente un personaje o "
        "no. Hasta que no completes correctamente TODOS los personajes de un doblador, el doblador se da por "
        "incompleto.",
        "- Una vez que completes correctamente un doblador, este cambiará a verde. También cambiará a verde el "
        "recuadro de los personajes y ya no se podrán arrastrar sobre otro doblador.",
        "- El porcentaje de completados de la parte superior, SOLO indica los dobladores rellenados completa y "
        "correctamente.",
        "- Si quieres quitar un personaje a un doblador, simplemente haz doble click sobre él.",
        "- La partida se guardará automáticamente cuando salgas del juego. Puedes reiniciarla en cualquier momento "
        "desde el menú.",
    };
    // The text opens with a line end of its own, so two paragraphs A and B would come out as CRLF,
    // A, CRLF, CRLF, B, CRLF.
    QString texto = QStringLiteral("\r\n");
    const int n = int(std::size(kParrafos));
    // The last paragraph, where i + 1 equals n, gets one line end instead of two, so no blank line
    // trails the text.
    for (int i = 0; i < n; ++i)
        texto += QString::fromUtf8(kParrafos[i]) + (i + 1 < n ? "\r\n\r\n" : "\r\n");
    return texto;
}

QString TextoTeclado() {
    static const char* const kLineas[] = {
        "Sin ratón",
        "- Tab y Mayús+Tab pasan por los tres botones, las casillas y la rejilla de personajes. Espacio o Intro "
        "pulsan el botón que tiene el foco.",
        "- En la rejilla, las flechas, Re Pág, Av Pág, Inicio y Fin mueven el recuadro amarillo por los 102 "
        "personajes. Espacio o Intro cogen el personaje (uno con recuadro verde no se puede coger).",
        "- Con un personaje cogido, las flechas eligen la casilla y Espacio o Intro lo sueltan en ella; las teclas 1 "
        "a 5 lo sueltan directamente en esa casilla. Esc lo deja donde estaba. Sigue cogido al cambiar de doblador.",
        "- Supr o Retroceso en una casilla llena preguntan si quitar el personaje, como el doble click.",
        "- F2 dice en cualquier momento el doblador que está a la vista, sus casillas llenas, si está completo y el "
        "porcentaje.",
        "- F10 o Alt abren el menú (flechas e Intro); Ctrl+N es «Reiniciar partida» y F1 «Instrucciones». Esc "
        "cierra esta ventana.",
    };
    QString texto;
    for (const char* linea : kLineas)
        texto += QString::fromUtf8(linea) + QStringLiteral("\r\n\r\n");
    texto.chop(2);
    return texto;
}

frmHelp::frmHelp(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Instrucciones"));
    if (padre)
        setWindowIcon(IconoDe(padre));
    setFixedSize(px(5970), px(5280));
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    fondo.setColor(QPalette::Button, QColor(0xE0, 0xE0, 0xE0));
    setPalette(fondo);

    txtHelp = new QPlainTextEdit(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setGeometry(Twips(90, 90, 5775, 4455));
    txtHelp->setFrameShape(QFrame::NoFrame);
    txtHelp->setReadOnly(true);
    txtHelp->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtHelp->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtHelp->setFont(QFont(QStringLiteral("Arial"), 9));
    QPalette texto = txtHelp->palette();
    texto.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    texto.setColor(QPalette::Text, Qt::black);
    txtHelp->setPalette(texto);
    // The keys come after the rules, which stay as they are.
    QString todo = TextoAyuda() + QStringLiteral("\r\n") + TextoTeclado();
    txtHelp->setPlainText(todo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    txtHelp->setAccessibleName(QStringLiteral("Instrucciones del juego"));
    txtHelp->setAccessibleDescription(QStringLiteral("Al final, «Sin ratón»: las teclas del juego (Ctrl+Fin)"));

    cmdCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    cmdCerrar->setGeometry(Twips(2213, 4710, 1545, 435));
    cmdCerrar->setDefault(true);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);
    // Esc closes through QDialog's own reject().
}

}  // namespace mirlavoz
