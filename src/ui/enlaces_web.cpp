// SPDX-License-Identifier: GPL-3.0-or-later
// Links in a browser: each opens in a new tab of the player's browser.

#include "enlaces.h"

#include <emscripten.h>

namespace mirlavoz {

namespace {
// A blocked pop-up gives null: the game then shows the address to copy.
EM_JS(int, mirlavoz_abrir_pestana, (const char* url), {
    window.mirlavozEnlaces = (window.mirlavozEnlaces || []).concat([UTF8ToString(url)]);
    var w = window.open(UTF8ToString(url), "_blank");
    if (!w) return 0;
    w.opener = null;  // the new page cannot reach back into the game
    return 1;
});
}  // namespace

void AbridorEnlaces::Registrar() { TomarEsquemas(); }

void AbridorEnlaces::abrir(const QUrl& url) {
    const bool abierto = mirlavoz_abrir_pestana(url.toString(QUrl::FullyEncoded).toUtf8().constData()) != 0;
    QMetaObject::invokeMethod(this, [this, url, abierto] { emit terminado(url, abierto); }, Qt::QueuedConnection);
}

}  // namespace mirlavoz
