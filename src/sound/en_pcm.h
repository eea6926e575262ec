#pragma once

// The voice clips are Microsoft ADPCM (a quarter of 16-bit PCM's room, at a
// rate a recogniser hears well). SDL decodes them itself; a browser's
// decodeAudioData does not, so the page gets them as plain PCM.

#include <QByteArray>

namespace mirlavoz {

// The same sound as a RIFF WAVE in 16-bit PCM: MS ADPCM decoded as Windows
// and SDL decode it, PCM handed back as it is. Empty for any other encoding
// or a damaged file.
QByteArray EnPcm(const QByteArray& wav);

}  // namespace mirlavoz
