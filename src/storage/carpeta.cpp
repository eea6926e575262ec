#include "carpeta.h"

#include <QDir>
#include <QFileDevice>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mirlavoz {

namespace {
bool terminaEnBarra(const QString& s) { return s.endsWith('/') || s.endsWith('\\'); }

#ifdef Q_OS_UNIX
// The folder holds the saved game: it must be ours alone, and not a link
// that someone else placed to redirect our writes.
bool carpetaSegura(const QString& ruta) {
    const QByteArray nativa = QFile::encodeName(ruta);
    struct stat st {};
    if (::lstat(nativa.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 07777) != 0700 && ::chmod(nativa.constData(), 0700) != 0)
        return false;
    return true;
}
#endif
}  // namespace

QString fstrBarra(const QString& pstrPath, bool pbolQuitarBarra) {
    if (pbolQuitarBarra)
        return terminaEnBarra(pstrPath) ? pstrPath.chopped(1) : pstrPath;
    return terminaEnBarra(pstrPath) ? pstrPath : pstrPath + '/';
}

QString fstrCarpeta() {
#ifdef Q_OS_WIN
    const QString base = QDir::tempPath();
#else
    // /tmp is shared between users; the cache folder is the user's own.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
#endif
    if (base.isEmpty())
        return {};
    const QString carpeta = fstrBarra(base, false) + QStringLiteral("Mirlavoz");
#ifdef Q_OS_UNIX
    if (!QDir().mkpath(base))
        return {};
    ::mkdir(QFile::encodeName(carpeta).constData(), 0700);  // EEXIST is checked below
    if (!carpetaSegura(carpeta))
        return {};
#else
    if (!QDir().mkpath(carpeta))
        return {};
#endif
    return fstrBarra(carpeta, false);
}

bool fbolAlDisco(QFileDevice& archivo) {
#ifdef Q_OS_UNIX
    return ::fsync(archivo.handle()) == 0;
#else
    return archivo.flush();
#endif
}

}  // namespace mirlavoz
