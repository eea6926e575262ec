// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For the tests that start games as child processes on one data folder.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <csignal>

#include <sys/stat.h>

#include "estado.h"
#include "juego.h"
#include "partida.h"

namespace mirlavoz::test {

// A child process whose stdout is read line by line.
class Hijo {
public:
    Hijo(const QString& programa, const QStringList& argumentos, const QProcessEnvironment& env) {
        mProceso.setProcessEnvironment(env);
        mProceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProceso.start(programa, argumentos);
    }
    ~Hijo() {
        if (mProceso.state() != QProcess::NotRunning) {
            mProceso.kill();
            mProceso.waitForFinished();
        }
    }
    // Waits (30 s at most) for a line that reads exactly linea.
    bool Esperar(const QByteArray& linea) {
        const QDeadlineTimer plazo(30000);
        for (;;) {
            while (mProceso.canReadLine()) {
                const QByteArray l = mProceso.readLine().trimmed();
                mLineas << l;
                if (l == linea)
                    return true;
            }
            if (plazo.hasExpired() || (!mProceso.waitForReadyRead(int(plazo.remainingTime())) && !mProceso.canReadLine()))
                return false;
        }
    }
    void Decir(const QByteArray& orden) { mProceso.write(orden + '\n'); }
    // True when senal went to the child. Only while it has not been reaped:
    // after that its pid may be another process's (another run's stopped
    // game, say), and the pid QProcess then gives, 0, is the whole group.
    bool Senal(int senal) {
        return mProceso.state() != QProcess::NotRunning && mProceso.processId() > 0 &&
               ::kill(pid_t(mProceso.processId()), senal) == 0;
    }
    // True while the kernel has the child stopped (SIGSTOP): anyone's
    // SIGCONT, not only the test's, wakes it.
    bool Detenido() {
        if (mProceso.state() == QProcess::NotRunning || mProceso.processId() <= 0)
            return false;
        QFile f(QStringLiteral("/proc/%1/stat").arg(mProceso.processId()));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray estado = f.readAll();
        const qsizetype fin = estado.lastIndexOf(')');  // the name may hold anything
        return fin >= 0 && estado.mid(fin + 1).trimmed().startsWith('T');
    }
    bool Terminar() { return mProceso.waitForFinished(30000); }
    QProcess& proceso() { return mProceso; }
    QList<QByteArray> Lineas() {
        mLineas += mProceso.readAllStandardOutput().trimmed().split('\n');
        return mLineas;
    }

private:
    QProcess mProceso;
    QList<QByteArray> mLineas;
};

// Every entry of the folder with its bytes' digest and its change time: a
// start that writes anything, even the same bytes, shows.
inline QStringList Huella(const QString& carpeta) {
    QStringList huella;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString ruta = it.next();
        struct stat st {};
        ::lstat(QFile::encodeName(ruta).constData(), &st);
        QFile f(ruta);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        huella << QString("%1 %2 %3.%4 %5")
                      .arg(it.fileName())
                      .arg(st.st_mode, 0, 8)
                      .arg(st.st_ctim.tv_sec)
                      .arg(st.st_ctim.tv_nsec)
                      .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
    }
    huella.sort();
    return huella;
}

// The environment for child games: their own data, cache and runtime
// folders under base, no display and no sound. False when the runtime
// folder cannot be made.
inline bool PrepararEntorno(const QString& base, QProcessEnvironment& env) {
    env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", base + "/datos");
    env.insert("XDG_CACHE_HOME", base + "/cache");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.insert("XDG_RUNTIME_DIR", base + "/run");
    return QDir().mkpath(base + "/run") &&
           QFile::setPermissions(base + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The stand-in that holds the game plays "3=000.000.000.058" and ends; then
// the state its saved file holds, or what went wrong.
inline QString JugarYTerminar(Hijo& primera, const QString& carpeta) {
    primera.Decir("jugar 3=000.000.000.058");
    if (!primera.Esperar("guardado 1"))
        return QStringLiteral("no guardó");
    primera.Decir("fin");
    if (!primera.Terminar())
        return QStringLiteral("no terminó");
    QFile f(carpeta + "/" + kArchivoPartida);
    Juego juego;
    if (!f.open(QIODevice::ReadOnly) || !LeerPartida(f.readAll(), juego))
        return QStringLiteral("partida ilegible");
    return Estado(juego);
}

}  // namespace mirlavoz::test
