// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small WAV files made on the spot, in the clips' own formats (8-bit mono
// PCM, MS ADPCM), and in the sound device's (16-bit mono at 48000 Hz), which
// plays unchanged.

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace mirlavoz::test {

inline void Anadir32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

inline void Anadir16(QByteArray& b, quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

// A RIFF WAVE file around mono PCM samples of the given width.
inline QByteArray WavPcm(const QByteArray& datos, int frecuencia, int bits) {
    const int bloque = bits / 8;
    QByteArray b("RIFF");
    Anadir32(b, quint32(36 + datos.size()));
    b += "WAVEfmt ";
    Anadir32(b, 16);
    Anadir16(b, 1);  // PCM
    Anadir16(b, 1);  // mono
    Anadir32(b, quint32(frecuencia));
    Anadir32(b, quint32(frecuencia * bloque));  // bytes per second
    Anadir16(b, quint16(bloque));               // block align
    Anadir16(b, quint16(bits));                 // bits per sample
    b += "data";
    Anadir32(b, quint32(datos.size()));
    return b + datos;
}

// 8-bit unsigned mono samples.
inline QByteArray Wav8(const QByteArray& muestras, int frecuencia) { return WavPcm(muestras, frecuencia, 8); }

// As the sample clips are stored: an odd data length gets its pad byte, and
// another chunk may follow the data (neither is sound). masTarde, when
// given, is that chunk's body.
inline QByteArray Wav8ConRelleno(const QByteArray& muestras, int frecuencia, const QByteArray& masTarde = {}) {
    QByteArray b = Wav8(muestras, frecuencia);
    if (muestras.size() % 2)
        b += char(0);
    if (!masTarde.isEmpty()) {
        b += "LIST";
        Anadir32(b, quint32(masTarde.size()));
        b += masTarde;
        if (masTarde.size() % 2)
            b += char(0);
    }
    qToLittleEndian(quint32(b.size() - 8), b.data() + 4);
    return b;
}

// A sine tone of the given length that starts and ends sounding (no ramps),
// so its length on the monitor is its length in the file.
inline QByteArray Tono(double segundos, double hz, int frecuencia = 8000, int amplitud = 100) {
    const int n = int(segundos * frecuencia);
    QByteArray m(n, char(128));
    for (int i = 0; i < n; ++i) {
        // Phase shifted a quarter turn: the first sample is already loud.
        const double v = amplitud * std::cos(2 * M_PI * hz * i / frecuencia);
        m[i] = char(quint8(128 + std::lround(v)));
    }
    return Wav8(m, frecuencia);
}

// 16-bit mono samples as played at 48000 Hz, none of them zero: a recording
// of the sink, with the silence of underruns and pauses (exact zeros) taken
// out, must hold these exact samples.
inline std::vector<qint16> Muestras16(double segundos, double hz, int amplitud = 8000) {
    std::vector<qint16> m(size_t(segundos * 48000));
    for (size_t i = 0; i < m.size(); ++i) {
        const long v = std::lround(amplitud * std::cos(2 * M_PI * hz * double(i) / 48000));
        m[i] = qint16(v == 0 ? 1 : v);
    }
    return m;
}

inline QByteArray Wav16(const std::vector<qint16>& muestras, int frecuencia = 48000) {
    QByteArray datos;
    for (qint16 v : muestras)
        Anadir16(datos, quint16(v));
    return WavPcm(datos, frecuencia, 16);
}

inline QByteArray Silencio(double segundos, int frecuencia = 8000) {
    return Wav8(QByteArray(int(segundos * frecuencia), char(128)), frecuencia);
}

// Microsoft ADPCM, as the voice clips are stored (256-byte blocks of 500
// samples, the seven standard predictors), encoded greedily: each nibble is
// the one that lands nearest the sample. Good enough for a fixture. Like
// sox, it fills the last block with silence; the fact chunk gives the length.
inline QByteArray WavMsAdpcm(std::vector<qint16> x, int frecuencia) {
    constexpr int kBloque = 256, kPorBloque = 500;
    const size_t muestras = x.size();
    x.resize((x.size() + kPorBloque - 1) / kPorBloque * kPorBloque, 0);
    static constexpr int kCoef[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    static constexpr int kAdaptacion[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
    QByteArray datos;
    for (size_t i = 0; i < x.size(); i += kPorBloque) {
        const size_t fin = std::min(x.size(), i + kPorBloque);
        int s2 = x[i], s1 = fin > i + 1 ? x[i + 1] : 0, delta = 16;
        QByteArray b(1, char(0));  // predictor 0: the last sample (steady after a sudden silence)
        Anadir16(b, quint16(delta));
        Anadir16(b, quint16(qint16(s1)));
        Anadir16(b, quint16(qint16(s2)));
        int alto = -1;
        for (size_t j = i + 2; j < fin; ++j) {
            const int prediccion = (s1 * kCoef[0][0] + s2 * kCoef[0][1]) / 256;
            int mejor = 0, error = 1 << 30, valor = 0;
            for (int n = 0; n < 16; ++n) {
                const int v = std::clamp(prediccion + delta * (n >= 8 ? n - 16 : n), -32768, 32767);
                if (std::abs(v - x[j]) < error) { error = std::abs(v - x[j]); mejor = n; valor = v; }
            }
            delta = std::max(16, delta * kAdaptacion[mejor] / 256);
            s2 = s1;
            s1 = valor;
            if (alto < 0) alto = mejor;
            else { b += char((alto << 4) | mejor); alto = -1; }
        }
        if (alto >= 0) b += char(alto << 4);
        datos += b;
    }
    QByteArray f;
    Anadir16(f, 2);  // MS ADPCM
    Anadir16(f, 1);
    Anadir32(f, quint32(frecuencia));
    Anadir32(f, quint32(frecuencia * kBloque / kPorBloque));
    Anadir16(f, kBloque);
    Anadir16(f, 4);
    Anadir16(f, 32);  // extra bytes: samples a block, the predictors
    Anadir16(f, kPorBloque);
    Anadir16(f, 7);
    for (const auto& c : kCoef) { Anadir16(f, quint16(qint16(c[0]))); Anadir16(f, quint16(qint16(c[1]))); }
    QByteArray b("RIFF");
    Anadir32(b, quint32(4 + 8 + f.size() + 12 + 8 + datos.size()));
    b += "WAVEfmt ";
    Anadir32(b, quint32(f.size()));
    b += f + "fact";
    Anadir32(b, 4);
    Anadir32(b, quint32(muestras));
    b += "data";
    Anadir32(b, quint32(datos.size()));
    return b + datos;
}

}  // namespace mirlavoz::test
