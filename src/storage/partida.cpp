#include "partida.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <string>

#include "carpeta.h"
#include "juego.h"
#include "jugadas.h"
#include "numberlist.h"

namespace mirlavoz {

namespace {
constexpr int kLineas = 2 * kNumDobladores;
// Far more than 80 lines of at most 19 characters: a file larger than this
// cannot be one of ours and is not read in full.
constexpr qint64 kMaxBytes = 64 * 1024;

bool fbolListaValida(std::string_view lista, int entradas) {
    if (lista.size() != static_cast<size_t>(4 * entradas - 1))
        return false;
    for (int i = 0; i < entradas; ++i) {
        const std::string_view e = lista.substr(static_cast<size_t>(4 * i), 3);
        if (i > 0 && lista[static_cast<size_t>(4 * i - 1)] != '.')
            return false;
        for (char c : e)
            if (c < '0' || c > '9')
                return false;
        if (fintValor(e) > kNumPersonajes)
            return false;
    }
    return true;
}

// A save killed between QSaveFile's link to a named temporary file and its
// rename leaves "<file>.XXXXXX" behind; nothing else uses those names.
void BorrarRestos(const QString& ruta) {
    const QFileInfo info(ruta);
    QDir carpeta = info.dir();
    for (const QString& resto : carpeta.entryList({info.fileName() + ".??????"}, QDir::Files | QDir::Hidden | QDir::System))
        carpeta.remove(resto);
}
}  // namespace

QString fstrArchivoPartida() {
    const QString carpeta = fstrCarpeta();
    return carpeta.isEmpty() ? QString() : carpeta + QStringLiteral("Mirlavoz_Doblaje_1.ini");
}

QByteArray fbytPartida(const Juego& juego) {
    QByteArray datos;
    for (int i = 1; i <= kNumDobladores; ++i) {
        datos += juego.Asignados(i).c_str();
        datos += "\r\n";
        datos += juego.Completado(i).c_str();
        datos += "\r\n";
    }
    return datos;
}

bool fbolLeerPartida(const QByteArray& datos, Juego& juego) {
    // A line ends at a CR; an LF right after it is skipped. Lines past the
    // 80th are never looked at.
    std::array<std::string, kLineas> lineas;
    qsizetype pos = 0;
    for (int n = 0; n < kLineas; ++n) {
        if (pos >= datos.size())
            return false;
        const qsizetype cr = datos.indexOf('\r', pos);
        const qsizetype fin = cr < 0 ? datos.size() : cr;
        lineas[static_cast<size_t>(n)] = datos.sliced(pos, fin - pos).toStdString();
        pos = fin + 1;
        if (cr >= 0 && pos < datos.size() && datos[pos] == '\n')
            ++pos;
    }
    for (int i = 1; i <= kNumDobladores; ++i)
        if (!fbolListaValida(lineas[static_cast<size_t>(2 * i - 2)], juego.fintRespuestas(i)))
            return false;
    for (int i = 1; i <= kNumDobladores; ++i) {
        juego.PonerAsignados(i, lineas[static_cast<size_t>(2 * i - 2)]);
        // Only "S" counts as complete; anything else reads as the empty flag.
        juego.PonerCompletado(i, lineas[static_cast<size_t>(2 * i - 1)] == "S" ? "S" : "");
    }
    return true;
}

bool PartidaGuardada::GuardarPartida(const Juego& juego) {
    const QString ruta = fstrArchivoPartida();
    bool ok = false;
    if (!ruta.isEmpty()) {
        // Through a temporary file and a rename: the file on disk is always
        // the whole old game or the whole new one. Unbuffered, because a
        // buffered write that fails on a full disk only fails in commit()'s
        // flush, and Qt 6.4 renames the short file over the good one anyway.
        const QByteArray datos = fbytPartida(juego);
        QSaveFile archivo(ruta);
        ok = archivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && archivo.write(datos) == datos.size() &&
             fbolAlDisco(archivo) && archivo.commit();
    }
    if (ok)
        mbolFalloAvisado = false;
    else if (!mbolFalloAvisado) {
        mbolFalloAvisado = true;
        mPreguntas.advertir(kMensajeNoGuardada);
    }
    return ok;
}

bool PartidaGuardada::fbolCargarPartida(Juego& juego) {
    const QString ruta = fstrArchivoPartida();
    if (ruta.isEmpty())
        return false;
    BorrarRestos(ruta);
    if (!QFile::exists(ruta))
        return false;
    // Only a regular file: opening a FIFO left in its place would hang the start.
    QFile archivo(ruta);
    if (QFileInfo(ruta).isFile() && archivo.open(QIODevice::ReadOnly) &&
        fbolLeerPartida(archivo.read(kMaxBytes), juego))
        return true;
    archivo.close();
    mPreguntas.advertir(kMensajePartidaDanada);
    QFile::remove(ruta);
    return false;
}

bool PartidaGuardada::fbolNuevaPartida(Juego& juego) {
    juego.NuevasListas();
    return fbolCargarPartida(juego);
}

bool PartidaGuardada::Reiniciar(Juego& juego) {
    if (!mPreguntas.preguntar(kPreguntaReiniciar, true))
        return false;
    const QString ruta = fstrArchivoPartida();
    if (!ruta.isEmpty() && QFile::exists(ruta))
        QFile::remove(ruta);
    fbolNuevaPartida(juego);
    return true;
}

}  // namespace mirlavoz
