// SPDX-License-Identifier: GPL-3.0-or-later
// The ADPCM decoder the browser build plays the voice clips through: the
// same samples SDL gives on the desktop, and no crash on a damaged file.

#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <vector>

#include "en_pcm.h"
#include "recursos.h"
#include "sdl_dinamico.h"
#include "wav.h"

using namespace mirlavoz;

namespace {

std::vector<qint16> Pcm16(const QByteArray& wav) {
    std::vector<qint16> s;
    for (qsizetype i = 44; i + 2 <= wav.size(); i += 2)
        s.push_back(qFromLittleEndian<qint16>(wav.constData() + i));
    return s;
}

// SDL's own decoding of the file, as the desktop player gets it.
std::vector<qint16> ComoSdl(const FuncionesSdl& sdl, const QByteArray& wav) {
    SDL_AudioSpec formato{};
    Uint8* datos = nullptr;
    Uint32 largo = 0;
    if (!sdl.LoadWAV_RW(sdl.RWFromConstMem(wav.constData(), int(wav.size())), 1, &formato, &datos, &largo))
        return {};
    std::vector<qint16> s(largo / 2);
    memcpy(s.data(), datos, s.size() * 2);
    sdl.FreeWAV(datos);
    return formato.format == AUDIO_S16SYS && formato.channels == 1 ? s : std::vector<qint16>{};
}

std::vector<qint16> Tono(int n, int hz, int tasa) {
    std::vector<qint16> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[size_t(i)] = qint16(std::lround(12000 * std::sin(2 * M_PI * hz * i / tasa)));
    return x;
}

// A field of the fmt chunk (offset from the chunk's body) overwritten.
QByteArray ConCampo(QByteArray wav, int desplazamiento, quint16 valor) {
    qToLittleEndian<quint16>(valor, wav.data() + 20 + desplazamiento);
    return wav;
}

}  // namespace

class TstEnPcm : public QObject {
    Q_OBJECT
private slots:
    void mismasMuestrasQueSdl_data();
    void mismasMuestrasQueSdl();
    void archivoDanado_data();
    void archivoDanado();
};

void TstEnPcm::mismasMuestrasQueSdl_data() {
    QTest::addColumn<QByteArray>("wav");
    for (int d = 1; d <= 40; ++d)
        QTest::newRow(qPrintable(QStringLiteral("clip %1").arg(d + 100))) << recursos::Sonido(d);
    // 1234 samples: the rest of the last block is not sound.
    QTest::newRow("bloque final a medias") << test::WavMsAdpcm(Tono(1234, 440, 16000), 16000);
}

void TstEnPcm::mismasMuestrasQueSdl() {
    QFETCH(QByteArray, wav);
    QString error;
    const FuncionesSdl* sdl = CargarSdl(&error);
    QVERIFY2(sdl, qPrintable(error));
    const QByteArray pcm = EnPcm(wav);
    QVERIFY(!pcm.isEmpty());
    QCOMPARE(qFromLittleEndian<quint16>(pcm.constData() + 20), quint16(1));   // PCM
    QCOMPARE(qFromLittleEndian<quint16>(pcm.constData() + 34), quint16(16));  // bits
    QCOMPARE(qFromLittleEndian<quint32>(pcm.constData() + 24), qFromLittleEndian<quint32>(wav.constData() + 24));
    const std::vector<qint16> nuestras = Pcm16(pcm), suyas = ComoSdl(*sdl, wav);
    // SDL plays whole blocks, the silence after the length the file gives too.
    QVERIFY(nuestras.size() > 1000);
    QVERIFY2(suyas.size() >= nuestras.size() && suyas.size() < nuestras.size() + 500,
             qPrintable(QStringLiteral("%1 samples, SDL %2").arg(nuestras.size()).arg(suyas.size())));
    QVERIFY(std::equal(nuestras.begin(), nuestras.end(), suyas.begin()));
    // What a PCM file gives back is itself.
    QCOMPARE(EnPcm(pcm), pcm);
}

// Damaged files are refused (empty), never read past their end; a cut one
// gives the sound it still holds.
void TstEnPcm::archivoDanado_data() {
    const QByteArray bueno = test::WavMsAdpcm(Tono(4000, 440, 16000), 16000);
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<int>("muestras");  // -1: refused
    QTest::newRow("basura") << QByteArray("esto no es sonido") << -1;
    QTest::newRow("sin fmt") << bueno.left(12) << -1;
    QTest::newRow("fmt cortado") << bueno.left(30) << -1;
    QTest::newRow("MP3 en WAV") << ConCampo(bueno, 0, 0x55) << -1;
    QTest::newRow("3 bits") << ConCampo(bueno, 14, 3) << -1;
    QTest::newRow("tres canales") << ConCampo(bueno, 2, 3) << -1;
    QTest::newRow("bloque de 5 bytes") << ConCampo(bueno, 12, 5) << -1;
    QTest::newRow("muestras por bloque que no cuadran") << ConCampo(bueno, 18, 499) << -1;
    QTest::newRow("más predictores de los que trae") << ConCampo(bueno, 20, 200) << -1;
    QByteArray predictor = bueno;
    predictor[predictor.indexOf("data") + 8] = char(7);  // only 0 to 6 exist
    QTest::newRow("predictor que no existe") << predictor << -1;
    // Cut in the fourth block: three whole blocks and 100 bytes (2 + 186 samples).
    QTest::newRow("cortado") << bueno.left(bueno.indexOf("data") + 8 + 3 * 256 + 100) << 3 * 500 + 2 + 186;
    QTest::newRow("cortado en una cabecera de bloque") << bueno.left(bueno.indexOf("data") + 8 + 256 + 5) << 500;
}

void TstEnPcm::archivoDanado() {
    QFETCH(QByteArray, wav);
    QFETCH(int, muestras);
    const QByteArray pcm = EnPcm(wav);
    if (muestras < 0)
        QVERIFY(pcm.isEmpty());
    else
        QCOMPARE(qsizetype(Pcm16(pcm).size()), qsizetype(muestras));
}

QTEST_GUILESS_MAIN(TstEnPcm)
#include "tst_en_pcm.moc"
