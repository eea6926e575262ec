// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader is told beyond each control's own name: the roles of
// the game's controls, the focused item inside the slot row and the grid,
// and one announcement per move.

class QString;
class QWidget;

namespace mirlavoz {

// Fixed roles for screen readers: answer slots are items of a list that is
// the slot row, whether or not they hold a photo (a label's role would flip
// between text and image), so a reader counts them; the grid is a list of
// all the characters, each with its state; the dubber panel is a group. The
// panel and the grid tell their children topmost first, for hit tests; the
// announcements' source is never on show. Installed once.
void InstalarAccesibilidad();

// Child `hijo` of the list `lista` (the slot row or the grid) has the focus
// now. With `despues`, told once the list's own focus has been told.
void AvisarFocoHijo(QWidget* lista, int hijo, bool despues = false);

// One short announcement, through a notification object made once per
// window (Qt's announcement event where Qt has it).
QWidget* CrearAviso(QWidget* padre);
void Anunciar(QWidget* aviso, const QString& texto);

}  // namespace mirlavoz
