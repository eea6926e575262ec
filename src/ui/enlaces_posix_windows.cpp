// SPDX-License-Identifier: GPL-3.0-or-later
#include "enlaces.h"

#include <QProcess>
#include <QStandardPaths>

#include "bus_sesion.h"

namespace mirlavoz {

namespace {
QString XdgOpen() { return QStandardPaths::findExecutable(QStringLiteral("xdg-open")); }
}  // namespace

void AbridorEnlaces::Registrar() {
    if (!XdgOpen().isEmpty())
        TomarEsquemas();
}

void AbridorEnlaces::abrir(const QUrl& url) {
    const QString xdg = XdgOpen();
    if (xdg.isEmpty()) {
        QMetaObject::invokeMethod(this, [this, url] { emit terminado(url, false); }, Qt::QueuedConnection);
        return;
    }
    // Through a shell that waits for it: when the game closes first, only the
    // shell ends, and the browser xdg-open may still be running stays open.
    auto* proceso = new QProcess(this);
    proceso->setProgram(QStringLiteral("/bin/sh"));
    proceso->setArguments({QStringLiteral("-c"), QStringLiteral("\"$0\" \"$1\" </dev/null >/dev/null 2>&1 & wait $!"),
                           xdg, url.toString(QUrl::FullyEncoded)});
    proceso->setProcessEnvironment(EntornoHijos());
    proceso->setStandardInputFile(QProcess::nullDevice());
    connect(proceso, &QProcess::finished, this, [this, proceso, url](int codigo, QProcess::ExitStatus estado) {
        emit terminado(url, estado == QProcess::NormalExit && codigo == 0);
        proceso->deleteLater();
    });
    connect(proceso, &QProcess::errorOccurred, this, [this, proceso, url](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        emit terminado(url, false);
        proceso->deleteLater();
    });
    proceso->start();
}

}  // namespace mirlavoz
