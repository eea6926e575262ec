// SPDX-License-Identifier: GPL-3.0-or-later
#include "en_pcm.h"

#include <QtEndian>

#include <algorithm>
#include <optional>

namespace mirlavoz {

namespace {

quint16 Le16(const QByteArray& d, qsizetype i) { return qFromLittleEndian<quint16>(d.constData() + i); }
quint32 Le32(const QByteArray& d, qsizetype i) { return qFromLittleEndian<quint32>(d.constData() + i); }

struct Trozos {
    QByteArray fmt, data;
    std::optional<quint32> fact;  // frames, when the file says
};

std::optional<Trozos> Trocear(const QByteArray& wav) {
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return std::nullopt;
    Trozos t;
    for (qsizetype i = 12; i + 8 <= wav.size();) {
        const QByteArray id = wav.mid(i, 4);
        const qsizetype largo = std::min<qsizetype>(Le32(wav, i + 4), wav.size() - i - 8);
        const QByteArray cuerpo = wav.mid(i + 8, largo);
        if (id == "fmt ")
            t.fmt = cuerpo;
        else if (id == "data")
            t.data = cuerpo;
        else if (id == "fact" && largo >= 4)
            t.fact = Le32(cuerpo, 0);
        i += 8 + largo + (largo & 1);
    }
    if (t.fmt.size() < 16)
        return std::nullopt;
    return t;
}

void Poner16(QByteArray& s, qsizetype i, quint16 v) { qToLittleEndian<quint16>(v, s.data() + i); }
void Poner32(QByteArray& s, qsizetype i, quint32 v) { qToLittleEndian<quint32>(v, s.data() + i); }

QByteArray Cabecera(int canales, quint32 tasa, qsizetype bytes) {
    QByteArray s(44, '\0');
    s.replace(0, 4, "RIFF").replace(8, 8, "WAVEfmt ").replace(36, 4, "data");
    Poner32(s, 4, quint32(36 + bytes));
    Poner32(s, 16, 16);
    Poner16(s, 20, 1);
    Poner16(s, 22, quint16(canales));
    Poner32(s, 24, tasa);
    Poner32(s, 28, tasa * canales * 2);
    Poner16(s, 32, quint16(canales * 2));
    Poner16(s, 34, 16);
    Poner32(s, 40, quint32(bytes));
    return s;
}

struct Canal {
    int c1 = 0, c2 = 0, delta = 0, s1 = 0, s2 = 0;

    qint16 Nibble(int n) {
        static constexpr std::array<int, 16> kAdaptacion{230, 230, 230, 230, 307, 409, 512, 614,
                                                         768, 614, 512, 409, 307, 230, 230, 230};
        // Integer division, as Microsoft's decoder rounds (toward zero).
        int v = (s1 * c1 + s2 * c2) / 256 + delta * (n >= 8 ? n - 16 : n);
        v = std::clamp(v, -32768, 32767);
        delta = std::max(16, delta * kAdaptacion[n] / 256);
        s2 = s1;
        s1 = v;
        return qint16(v);
    }
};

}  // namespace

bool LectorAdpcm::Abrir(const QByteArray& wav) {
    *this = {};
    const auto t = Trocear(wav);
    if (!t || Le16(t->fmt, 0) != 2 || t->fmt.size() < 22)
        return false;
    const QByteArray& f = t->fmt;
    const int canales = Le16(f, 2), bloque = Le16(f, 12), porBloque = Le16(f, 18), nCoef = Le16(f, 20);
    const int cabeza = 7 * canales;
    if (canales < 1 || canales > 2 || Le32(f, 4) == 0 || Le16(f, 14) != 4 || bloque <= cabeza ||
        porBloque != (bloque - cabeza) * 2 / canales + 2 || nCoef < 1 || f.size() < 22 + 4 * nCoef)
        return false;
    for (int p = 0; p < nCoef; ++p)
        mCoef.push_back({qint16(Le16(f, 22 + 4 * p)), qint16(Le16(f, 24 + 4 * p))});
    // Every block's predictors are checked now, so that a clip fails before
    // it sounds, not halfway.
    qsizetype marcos = 0;
    for (qsizetype i = 0; i + cabeza <= t->data.size(); i += bloque) {
        for (int k = 0; k < canales; ++k)
            if (uchar(t->data[i + k]) >= nCoef)
                return false;
        marcos += 2 + (std::min<qsizetype>(i + bloque, t->data.size()) - i - cabeza) * 2 / canales;
    }
    mDatos = t->data;
    mCanales = canales;
    mTasa = Le32(f, 4);
    mBloque = bloque;
    mMarcos = t->fact ? std::min<qsizetype>(marcos, *t->fact) : marcos;
    return mMarcos > 0;
}

void LectorAdpcm::Decodificar(qsizetype i) {
    mMuestras.clear();
    const qsizetype fin = std::min<qsizetype>(i + mBloque, mDatos.size());
    std::array<Canal, 2> c;
    for (int k = 0; k < mCanales; ++k) {
        const auto& coef = mCoef[uchar(mDatos[i + k])];
        c[k].c1 = coef[0];
        c[k].c2 = coef[1];
        c[k].delta = qint16(Le16(mDatos, i + mCanales + 2 * k));
        c[k].s1 = qint16(Le16(mDatos, i + 3 * mCanales + 2 * k));
        c[k].s2 = qint16(Le16(mDatos, i + 5 * mCanales + 2 * k));
    }
    // A block starts with its two oldest samples.
    for (int k = 0; k < mCanales; ++k)
        mMuestras.push_back(qint16(c[k].s2));
    for (int k = 0; k < mCanales; ++k)
        mMuestras.push_back(qint16(c[k].s1));
    int k = 0;
    for (qsizetype j = i + 7 * mCanales; j < fin; ++j) {
        const int byte = uchar(mDatos[j]);
        for (int n : {byte >> 4, byte & 0xf}) {
            mMuestras.push_back(c[k].Nibble(n));
            k = (k + 1) % mCanales;
        }
    }
    mMuestras.resize(mMuestras.size() / size_t(mCanales) * size_t(mCanales));
}

QByteArray LectorAdpcm::Siguiente(qsizetype cuantos) {
    QByteArray salida;
    cuantos = std::min(cuantos, mMarcos - mDado);
    salida.reserve(cuantos * mCanales * 2);
    while (cuantos > 0) {
        if (mEnBloque >= qsizetype(mMuestras.size())) {
            Decodificar(mSiguienteBloque);
            mSiguienteBloque += mBloque;
            mEnBloque = 0;
        }
        const qsizetype n = std::min<qsizetype>(cuantos, (qsizetype(mMuestras.size()) - mEnBloque) / mCanales);
        if (n <= 0)
            break;
        for (qsizetype j = 0; j < n * mCanales; ++j) {
            const quint16 v = quint16(mMuestras[size_t(mEnBloque + j)]);
            salida.append(char(v & 0xff)).append(char(v >> 8));
        }
        mEnBloque += n * mCanales;
        mDado += n;
        cuantos -= n;
    }
    return salida;
}

QByteArray EnPcm(const QByteArray& wav) {
    const auto t = Trocear(wav);
    if (!t)
        return {};
    if (Le16(t->fmt, 0) == 1)
        return wav;
    LectorAdpcm lector;
    if (!lector.Abrir(wav))
        return {};
    const QByteArray muestras = lector.Siguiente(lector.Marcos());
    return Cabecera(lector.Canales(), quint32(lector.Tasa()), muestras.size()) + muestras;
}

}  // namespace mirlavoz
