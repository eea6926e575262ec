// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The voice clips are Microsoft ADPCM (a quarter of 16-bit PCM's room, at a
// rate a recogniser hears well). The desktop player decodes them a block at
// a time, so a clip never lies decoded whole in memory; a browser's
// decodeAudioData does not read them, so the page gets them as plain PCM.

#include <QByteArray>

#include <array>
#include <vector>

namespace mirlavoz {

class LectorAdpcm {
public:
    // False unless wav is MS ADPCM, mono or stereo, with every block readable.
    bool Abrir(const QByteArray& wav);
    int Canales() const { return mCanales; }
    int Tasa() const { return int(mTasa); }
    // Frames in the file: as many as its fact chunk says, at most the blocks'.
    qsizetype Marcos() const { return mMarcos; }
    // The next frames, at most `cuantos`, as 16-bit little-endian PCM
    // (interleaved); empty at the end.
    QByteArray Siguiente(qsizetype cuantos);

private:
    void Decodificar(qsizetype bloque);

    QByteArray mDatos;  // the data chunk
    std::vector<std::array<qint16, 2>> mCoef;
    int mCanales = 0, mBloque = 0;
    quint32 mTasa = 0;
    qsizetype mMarcos = 0, mDado = 0;
    std::vector<qint16> mMuestras;  // the block being read, decoded
    qsizetype mEnBloque = 0, mSiguienteBloque = 0;
};

// The same sound as a RIFF WAVE in 16-bit PCM: MS ADPCM decoded as Windows
// and SDL decode it, PCM handed back as it is. Empty for any other encoding
// or a damaged file.
QByteArray EnPcm(const QByteArray& wav);

}  // namespace mirlavoz
