// SPDX-License-Identifier: GPL-3.0-or-later
#include "partida.h"

#include <QObject>

#include <array>
#include <bitset>
#include <string>

#include "carpeta.h"
#include "juego.h"
#include "jugadas.h"
#include "lista_numeros.h"

namespace mirlavoz {

namespace {
constexpr int kLineas = 2 * kNumDobladores;
// Far more than 80 lines of at most 19 characters: a file larger than this
// cannot be one of ours and is not read in full.
constexpr qint64 kMaxBytes = 64 * 1024;

bool ListaValida(std::string_view lista, int entradas) {
    if (lista.size() != static_cast<size_t>(4 * entradas - 1))
        return false;
    for (int i = 0; i < entradas; ++i) {
        const std::string_view e = lista.substr(static_cast<size_t>(4 * i), 3);
        if (i > 0 && lista[static_cast<size_t>(4 * i - 1)] != '.')
            return false;
        for (char c : e)
            if (c < '0' || c > '9')
                return false;
        if (ValorEntrada(e) > kNumPersonajes)
            return false;
    }
    return true;
}

}  // namespace

QString RutaPartida() {
    const QString carpeta = fstrCarpeta(Lugar::Datos);
    return carpeta.isEmpty() ? QString() : carpeta + kArchivoPartida;
}

QByteArray BytesPartida(const Juego& juego) {
    QByteArray datos;
    for (int i = 1; i <= kNumDobladores; ++i) {
        datos += juego.Asignados(i).c_str();
        datos += "\r\n";
        datos += juego.Completado(i).c_str();
        datos += "\r\n";
    }
    return datos;
}

bool LeerPartida(const QByteArray& datos, Juego& juego) {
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
    std::bitset<kNumPersonajes + 1> visto;
    for (int i = 1; i <= kNumDobladores; ++i) {
        const std::string& lista = lineas[static_cast<size_t>(2 * i - 2)];
        if (!ListaValida(lista, juego.NumeroCasillas(i)))
            return false;
        // One photo cannot stand in two slots.
        for (size_t e = 0; e < lista.size(); e += 4) {
            const int k = ValorEntrada(std::string_view(lista).substr(e, 3));
            if (k != 0 && visto.test(static_cast<size_t>(k)))
                return false;
            visto.set(static_cast<size_t>(k));
        }
    }
    for (int i = 1; i <= kNumDobladores; ++i) {
        juego.PonerAsignados(i, lineas[static_cast<size_t>(2 * i - 2)]);
        juego.ComprobarCompletado(i);
    }
    return true;
}

PartidaGuardada::PartidaGuardada(Preguntas& preguntas)
    : mPreguntas(preguntas),
      mCarpeta(std::make_unique<CarpetaTrabajo>(Lugar::Datos)),
      mContexto(std::make_unique<QObject>()) {}

PartidaGuardada::~PartidaGuardada() {
    {
        std::lock_guard l(mMutex);
        mFin = true;
    }
    mCambio.notify_all();
    if (mHilo.joinable())
        mHilo.join();
}

bool PartidaGuardada::Grabar(const QByteArray& datos) {
    // The spare file written over and swapped with the saved game (a new
    // file renamed over it on Windows): the file on disk is always the whole
    // old game or the whole new one.
    return !mSinGuardar && mCarpeta->Abrir() && mCarpeta->Escribir(kArchivoPartida, datos, true);
}

void PartidaGuardada::Avisar(const std::vector<bool>& resultados) {
    if (resultados.empty())
        return;
    // The flag is settled before the box opens: its event loop may run the
    // next outcomes.
    bool decir = false;
    for (const bool ok : resultados) {
        if (ok)
            mFalloAvisado = false;
        else if (!mFalloAvisado)
            mFalloAvisado = decir = true;
    }
    mUltimaBien = resultados.back();
    if (decir)
        mPreguntas.advertir(kMensajeNoGuardada);
}

bool PartidaGuardada::GuardarPartida(const Juego& juego) {
    // Never before, nor beside, a save handed over earlier.
    EsperarGuardado();
    const bool ok = Grabar(BytesPartida(juego));
    Avisar({ok});
    return ok;
}

void PartidaGuardada::GuardarSinEsperar(const Juego& juego) {
    if (!MIRLAVOZ_ESCRITOR_EN_HILO) {  // a build without threads (the browser's)
        GuardarPartida(juego);
        return;
    }
    QByteArray datos = BytesPartida(juego);
    {
        std::lock_guard l(mMutex);
        mPendiente = std::move(datos);
        if (!mHilo.joinable())
            mHilo = std::thread(&PartidaGuardada::Escritor, this);
    }
    mCambio.notify_all();
}

void PartidaGuardada::Escritor() {
    std::unique_lock l(mMutex);
    for (;;) {
        mCambio.wait(l, [this] { return mPendiente || mFin; });
        if (!mPendiente)
            return;
        const QByteArray datos = std::move(*mPendiente);
        mPendiente.reset();
        mEscribiendo = true;
        l.unlock();
        const bool ok = Grabar(datos);
        l.lock();
        mEscribiendo = false;
        mResultados.push_back(ok);
        // One call is queued for all the outcomes that pile up before it runs.
        if (mResultados.size() == 1 && !mFin)
            QMetaObject::invokeMethod(mContexto.get(), [this] { TratarResultados(); }, Qt::QueuedConnection);
        mCambio.notify_all();
    }
}

void PartidaGuardada::TratarResultados() {
    std::vector<bool> resultados;
    {
        std::lock_guard l(mMutex);
        resultados.swap(mResultados);
    }
    Avisar(resultados);
}

bool PartidaGuardada::EsperarGuardado() {
    {
        std::unique_lock l(mMutex);
        mCambio.wait(l, [this] { return !mPendiente && !mEscribiendo; });
    }
    TratarResultados();
    return mUltimaBien;
}

bool PartidaGuardada::fbolCargarPartida(Juego& juego) {
    EsperarGuardado();
    mSinGuardar = false;
    if (!mCarpeta->Abrir())
        return false;
    mCarpeta->BorrarRestos();
    CarpetaTrabajo antigua(Lugar::Antiguo);
    const bool hayAntigua = antigua.Abrir() && !mCarpeta->Misma(antigua);
    if (hayAntigua)
        mCarpeta->Traer(antigua, kArchivoPartida);
    QByteArray datos;
    const CarpetaTrabajo::Lectura lectura = mCarpeta->Leer(kArchivoPartida, kMaxBytes, datos);
    if (lectura == CarpetaTrabajo::Lectura::Leida && hayAntigua)
        AcabarMudanza(antigua, datos);
    if (lectura == CarpetaTrabajo::Lectura::NoHay)
        return false;
    if (lectura == CarpetaTrabajo::Lectura::Leida && LeerPartida(datos, juego))
        return true;
    if (lectura == CarpetaTrabajo::Lectura::Ocupada) {
        // Never read, so not "damaged": the player is told where it is, and
        // the saves that fail until it goes are not told again.
        mFalloAvisado = true;
        mPreguntas.advertir(QString::fromUtf8(kMensajePartidaOcupada)
                                .arg(mCarpeta->Ruta() + kArchivoPartida)
                                .toStdString());
        return false;
    }
    mPreguntas.advertir(kMensajePartidaDanada);
    // Set aside rather than destroyed: the player may want it back. What we
    // did not write ourselves is gone already.
    if (lectura != CarpetaTrabajo::Lectura::Ajena &&
        !mCarpeta->Apartar(kArchivoPartida, QString::fromUtf8(kArchivoDanado)))
        mSinGuardar = true;  // a save would swap its bytes into the spare, and the next one write over them
    return false;
}

void PartidaGuardada::AcabarMudanza(CarpetaTrabajo& antigua, const QByteArray& aqui) {
    // A move from the first release's place cut short leaves the same bytes
    // in both; other bytes there are an older game, which must never come
    // back once this one is deleted.
    QByteArray alli;
    if (antigua.Leer(kArchivoPartida, kMaxBytes, alli) != CarpetaTrabajo::Lectura::Leida)
        return;
    if (alli == aqui)
        antigua.Borrar(kArchivoPartida);
    else
        antigua.Apartar(kArchivoPartida, kArchivoAntiguo);
}

bool PartidaGuardada::fbolNuevaPartida(Juego& juego) {
    juego.NuevasListas();
    return fbolCargarPartida(juego);
}

bool PartidaGuardada::Reiniciar(Juego& juego) {
    if (!mPreguntas.preguntar(kPreguntaReiniciar, true))
        return false;
    // Or a late save would bring the game back after the delete.
    EsperarGuardado();
    if (mCarpeta->Abrir())
        mCarpeta->Borrar(kArchivoPartida);
    // Or the next start would bring the older game back from there.
    CarpetaTrabajo antigua(Lugar::Antiguo);
    if (antigua.Abrir())
        antigua.Borrar(kArchivoPartida);
    fbolNuevaPartida(juego);
    return true;
}

}  // namespace mirlavoz
