#include "en_pcm.h"

#include <QtEndian>

#include <algorithm>
#include <array>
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

QByteArray MsAdpcm(const Trozos& t) {
    const QByteArray& f = t.fmt;
    const int canales = Le16(f, 2);
    const quint32 tasa = Le32(f, 4);
    const int bloque = Le16(f, 12);
    if (canales < 1 || canales > 2 || tasa == 0 || Le16(f, 14) != 4 || f.size() < 22)
        return {};
    const int porBloque = Le16(f, 18);
    const int nCoef = Le16(f, 20);
    const int cabeza = 7 * canales;
    if (bloque <= cabeza || porBloque != (bloque - cabeza) * 2 / canales + 2 || nCoef < 1 || f.size() < 22 + 4 * nCoef)
        return {};

    QByteArray muestras;
    muestras.reserve((t.data.size() / bloque + 1) * porBloque * canales * 2);
    auto salir = [&](qint16 v) {
        const char b[2] = {char(quint16(v) & 0xff), char(quint16(v) >> 8)};
        muestras.append(b, 2);
    };
    for (qsizetype i = 0; i + cabeza <= t.data.size(); i += bloque) {
        const qsizetype fin = std::min<qsizetype>(i + bloque, t.data.size());
        std::array<Canal, 2> c;
        for (int k = 0; k < canales; ++k) {
            const int p = uchar(t.data[i + k]);
            if (p >= nCoef)
                return {};
            c[k].c1 = qint16(Le16(f, 22 + 4 * p));
            c[k].c2 = qint16(Le16(f, 24 + 4 * p));
            c[k].delta = qint16(Le16(t.data, i + canales + 2 * k));
            c[k].s1 = qint16(Le16(t.data, i + 3 * canales + 2 * k));
            c[k].s2 = qint16(Le16(t.data, i + 5 * canales + 2 * k));
        }
        // A block starts with its two oldest samples.
        for (int k = 0; k < canales; ++k)
            salir(qint16(c[k].s2));
        for (int k = 0; k < canales; ++k)
            salir(qint16(c[k].s1));
        int k = 0;
        for (qsizetype j = i + cabeza; j < fin; ++j) {
            const int byte = uchar(t.data[j]);
            for (int n : {byte >> 4, byte & 0xf}) {
                salir(c[k].Nibble(n));
                k = (k + 1) % canales;
            }
        }
    }
    const qsizetype marco = 2 * canales;
    qsizetype bytes = muestras.size() / marco * marco;
    if (t.fact)
        bytes = std::min<qsizetype>(bytes, qsizetype(*t.fact) * marco);
    muestras.truncate(bytes);
    return Cabecera(canales, tasa, bytes) + muestras;
}

}  // namespace

QByteArray EnPcm(const QByteArray& wav) {
    const auto t = Trocear(wav);
    if (!t)
        return {};
    switch (Le16(t->fmt, 0)) {
    case 1:
        return wav;
    case 2:
        return MsAdpcm(*t);
    default:
        return {};
    }
}

}  // namespace mirlavoz
