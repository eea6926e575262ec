// SPDX-License-Identifier: GPL-3.0-or-later
#include "comprobar.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <utility>
#include <vector>

#include "en_pcm.h"

namespace mirlavoz::comprobar {
namespace {

// Photo size limits; a kB here is 1000 bytes.
constexpr qsizetype kFotoMin = 2200, kFotoMax = 5500;
// The window covers pixels 13 to 60 in both directions, since 13 + 48 = 61; of the 75 that leaves
// 14 on the right and at the bottom, one more than on the left and at the top.
constexpr int kMarcoIzq = 13, kVentana = 48, kLadoMarca = 75;

quint16 Le16(const QByteArray& b, qsizetype i) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + i);
}
quint32 Le32(const QByteArray& b, qsizetype i) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + i);
}

QString Medida(const QImage& img) { return QStringLiteral("%1 × %2").arg(img.width()).arg(img.height()); }

// A failed read gives a null image, which the callers test for.
QImage Decodificar(const QByteArray& datos, const char* formato) {
    QBuffer buf;
    buf.setData(datos);
    buf.open(QIODevice::ReadOnly);
    QImageReader lector(&buf, formato);
    return lector.read();
}

}  // namespace

// `conLimites` governs only the size in bytes; the side and the colour are checked either way.
QStringList Jpeg(const QByteArray& datos, int lado, bool conLimites) {
    QStringList p;
    if (!datos.startsWith("\xFF\xD8\xFF")) return {QStringLiteral("no es un JPEG (no empieza por FF D8 FF)")};
    const QImage img = Decodificar(datos, "JPEG");
    if (img.isNull()) return {QStringLiteral("el JPEG no se puede decodificar")};
    if (img.width() != lado || img.height() != lado)
        p << QStringLiteral("mide %1 píxeles; debe medir %2 × %2").arg(Medida(img)).arg(lado);
    // One pixel is enough to count as colour, and the scan stops there. The margin of 8 lets
    // through the slight tints of JPEG rounding: (120, 126, 121) is still grey, (120, 130, 121) is
    // colour.
    bool color = false;
    if (!img.isGrayscale()) {
        for (int y = 0; y < img.height() && !color; ++y)
            for (int x = 0; x < img.width() && !color; ++x) {
                const QRgb c = img.pixel(x, y);
                color = qAbs(qRed(c) - qGreen(c)) > 8 || qAbs(qGreen(c) - qBlue(c)) > 8;
            }
    }
    if (!color) p << QStringLiteral("está en escala de grises; debe ser en color");
    if (conLimites && (datos.size() < kFotoMin || datos.size() > kFotoMax))
        p << QStringLiteral("ocupa %1 bytes; debe ocupar entre 2,2 y 5,5 kB").arg(datos.size());
    return p;
}

// Works in two passes: the raw blocks give the palette size and the transparent index, which the
// decoded image no longer tells; the decoded pixels then show whether frame and window are painted
// as they should be.
QStringList Marca(const QByteArray& datos, QRgb marco) {
    QStringList p;
    if (datos.size() < 13 + 12 || !datos.startsWith("GIF89a")) return {QStringLiteral("no es un GIF89a")};
    if (Le16(datos, 6) != kLadoMarca || Le16(datos, 8) != kLadoMarca)
        p << QStringLiteral("la pantalla lógica mide %1 × %2; debe medir 75 × 75").arg(Le16(datos, 6)).arg(Le16(datos, 8));
    const uchar empaquetado = uchar(datos[10]);
    const bool tablaGlobal = empaquetado & 0x80;
    // The low three bits hold n for a table of 2^(n+1) colours, so 1 means 4. At three bytes each,
    // that table takes 12 bytes and the blocks start at byte 25.
    const int colores = 1 << ((empaquetado & 7) + 1);
    if (!tablaGlobal || colores != 4)
        p << QStringLiteral("la paleta tiene %1 colores; debe tener 4").arg(tablaGlobal ? colores : 0);
    // Walk the blocks up to the first image, looking for the transparency.
    qsizetype i = 13 + (tablaGlobal ? 3 * colores : 0);
    // Stays -1 until an extension declares a transparent colour, which keeps "none" apart from
    // index 0.
    int transparente = -1;
    bool imagen = false;
    while (i < datos.size() && !imagen) {
        const uchar tipo = uchar(datos[i]);
        if (tipo == 0x21 && i + 1 < datos.size()) {
            const uchar etiqueta = uchar(datos[i + 1]);
            // In a graphic control extension the flags are at i + 3, with bit 0 for transparency,
            // and the colour index is at i + 6.
            if (etiqueta == 0xF9 && i + 6 < datos.size() && (uchar(datos[i + 3]) & 1))
                transparente = uchar(datos[i + 6]);
            // Skips the extension's sub-blocks, each a length byte and that many data bytes, up to
            // the zero that ends them: a length of 4 moves on 5 bytes.
            i += 2;
            while (i < datos.size() && datos[i] != 0) i += 1 + uchar(datos[i]);
            ++i;
        } else if (tipo == 0x2C && i + 9 < datos.size()) {
            imagen = true;
            if (Le16(datos, i + 5) != kLadoMarca || Le16(datos, i + 7) != kLadoMarca)
                p << QStringLiteral("la imagen mide %1 × %2; debe medir 75 × 75").arg(Le16(datos, i + 5)).arg(Le16(datos, i + 7));
        } else {
            // The trailer or an unknown byte ends the walk, and `imagen` stays false.
            break;
        }
    }
    if (!imagen) p << QStringLiteral("el GIF no contiene ninguna imagen");
    if (transparente < 0)
        p << QStringLiteral("el GIF no declara color transparente; el índice 0 debe serlo");
    else if (transparente != 0)
        p << QStringLiteral("el color transparente es el índice %1; debe ser el 0").arg(transparente);

    // Converting a null image gives another null one, so the test below still catches a failed
    // decode.
    const QImage img = Decodificar(datos, "GIF").convertToFormat(QImage::Format_ARGB32);
    if (img.isNull()) return p << QStringLiteral("el GIF no se puede decodificar");
    // The loop below reads a fixed 75 × 75, so any other size has to leave here.
    if (img.size() != QSize(kLadoMarca, kLadoMarca)) return p << QStringLiteral("decodificado mide %1").arg(Medida(img));
    int malMarco = 0, malVentana = 0;
    for (int y = 0; y < kLadoMarca; ++y)
        for (int x = 0; x < kLadoMarca; ++x) {
            const bool ventana = x >= kMarcoIzq && x < kMarcoIzq + kVentana && y >= kMarcoIzq && y < kMarcoIzq + kVentana;
            const QRgb c = img.pixel(x, y);
            if (ventana && qAlpha(c) != 0) ++malVentana;
            // A frame pixel must be fully opaque and match exactly; the alpha in `marco` is masked
            // out.
            if (!ventana && (qAlpha(c) != 255 || (c & 0xFFFFFF) != (marco & 0xFFFFFF))) ++malMarco;
        }
    if (malMarco)
        p << QStringLiteral("%1 píxeles del marco (13 a la izquierda y arriba, 14 a la derecha y abajo) "
                            "no son RGB %2 opaco").arg(malMarco).arg(QString::number(marco & 0xFFFFFF, 16).rightJustified(6, '0').toUpper());
    if (malVentana) p << QStringLiteral("%1 píxeles de la ventana central de 48 × 48 no son transparentes").arg(malVentana);
    return p;
}

namespace {

// `formato` at -1 means no format chunk was read, and `hayDatos` tells an empty data chunk from an
// absent one.
struct Wav {
    int formato = -1, canales = 0, bits = 0;
    quint32 tasa = 0, bytesPorSegundo = 0, alineacion = 0;
    QByteArray muestras;
    bool hayDatos = false;
};

// The chunks of a RIFF WAVE; faults in its framing go to p.
Wav Trocear(const QByteArray& datos, QStringList& p) {
    Wav w;
    // The RIFF size leaves out its own first 8 bytes. Only a file shorter than announced is a
    // fault; extra bytes at the end are not.
    if (qsizetype(Le32(datos, 4)) + 8 > datos.size())
        p << QStringLiteral("la cabecera RIFF anuncia %1 bytes y el archivo tiene %2").arg(Le32(datos, 4) + 8).arg(datos.size());
    for (qsizetype i = 12; i + 8 <= datos.size();) {
        const QByteArray id = datos.mid(i, 4);
        const quint32 largo = Le32(datos, i + 4);
        const qsizetype cuerpo = i + 8;
        // A cut chunk ends the walk, as there is no next one to find, but a cut data chunk still
        // hands over the samples it has.
        if (largo > quint32(datos.size() - cuerpo)) {
            p << QStringLiteral("el bloque «%1» está cortado").arg(QString::fromLatin1(id));
            if (id == "data") { w.muestras = datos.mid(cuerpo); w.hayDatos = true; }
            break;
        }
        if (id == "fmt " && largo >= 16) {
            w.formato = Le16(datos, cuerpo);
            w.canales = Le16(datos, cuerpo + 2);
            w.tasa = Le32(datos, cuerpo + 4);
            w.bytesPorSegundo = Le32(datos, cuerpo + 8);
            w.alineacion = Le16(datos, cuerpo + 12);
            w.bits = Le16(datos, cuerpo + 14);
        } else if (id == "data") {
            w.muestras = datos.mid(cuerpo, largo);
            w.hayDatos = true;
        }
        // Chunks are padded to an even length: one of 5 bytes moves on 6. Without this the next id
        // would be read a byte early.
        i = cuerpo + largo + (largo & 1);
    }
    return w;
}

// The 12 bytes required here are what lets `Trocear` read the size at byte 4 without a check of
// its own.
bool EsWav(const QByteArray& datos) { return datos.size() >= 12 && datos.startsWith("RIFF") && datos.mid(8, 4) == "WAVE"; }

// The samples as 16-bit values: 8-bit PCM moved up, MS ADPCM decoded as the
// game's own decoder does; empty when they cannot be read.
std::vector<int> Muestras(const QByteArray& datos, const Wav& w) {
    std::vector<int> s;
    if (w.formato == 1 && w.bits == 8) {
        for (char c : w.muestras) s.push_back((int(uchar(c)) - 128) * 256);
    } else if (w.formato == 2) {
        const QByteArray pcm = EnPcm(datos);
        for (qsizetype i = 44; i + 2 <= pcm.size(); i += 2) s.push_back(qint16(Le16(pcm, i)));
    }
    return s;
}

}  // namespace

double Duracion(const QByteArray& datos) {
    QStringList nada;
    if (!EsWav(datos)) return -1;
    const Wav w = Trocear(datos, nada);
    if (w.formato == 2) return w.tasa ? double(Muestras(datos, w).size()) / w.tasa : -1;
    return w.bytesPorSegundo ? double(w.muestras.size()) / w.bytesPorSegundo : -1;
}

QStringList Clip(const QByteArray& datos, const FormatoClip& f) {
    QStringList p;
    if (!EsWav(datos)) return {QStringLiteral("no es un archivo RIFF WAVE")};
    const Wav w = Trocear(datos, p);
    const auto& [formato, canales, bits, tasa, bytesPorSegundo, alineacion, muestras, hayDatos] = w;
    if (formato < 0) return p << QStringLiteral("falta el bloque «fmt »");
    if (!hayDatos) return p << QStringLiteral("falta el bloque «data»");
    // A voice is MS ADPCM, 4 bits; a jingle 8-bit PCM.
    const int bitsDebidos = f.voz ? 4 : 8;
    if (formato != (f.voz ? 2 : 1))
        p << (f.voz ? QStringLiteral("el formato es %1; debe ser MS ADPCM (2)") : QStringLiteral("el formato es %1; debe ser PCM (1)")).arg(formato);
    if (canales != 1) p << QStringLiteral("tiene %1 canales; debe ser mono").arg(canales);
    if (bits != bitsDebidos) p << QStringLiteral("tiene %1 bits por muestra; debe tener %2").arg(bits).arg(bitsDebidos);
    if (int(tasa) != f.muestrasPorSegundo)
        p << QStringLiteral("va a %1 muestras por segundo; debe ir a %2").arg(tasa).arg(f.muestrasPorSegundo);
    if (!f.voz && canales >= 1 && bits >= 1 && (alineacion != quint32(canales * bits / 8) || bytesPorSegundo != tasa * alineacion))
        p << QStringLiteral("la cabecera no cuadra (alineación %1, %2 bytes por segundo)").arg(alineacion).arg(bytesPorSegundo);
    if (!p.isEmpty() || tasa == 0) return p;
    const std::vector<int> s = Muestras(datos, w);
    if (s.empty()) return p << QStringLiteral("sus muestras no se pueden decodificar");

    const double segundos = double(s.size()) / tasa;
    if (segundos < f.minimo - 1e-9 || segundos > f.maximo + 1e-9)
        p << QStringLiteral("dura %1 s; debe durar entre %2 y %3 s").arg(segundos, 0, 'f', 3).arg(f.minimo).arg(f.maximo);
    // Full scale: 0 or 255 in 8 bits, -32768 or 32767 in 16.
    const int tope = f.voz ? 32767 : 127 * 256;
    int recortes = 0;
    qsizetype primera = -1;
    for (qsizetype i = 0; i < qsizetype(s.size()); ++i) {
        if (s[i] <= -32768 || s[i] >= tope) ++recortes;
        if (primera < 0 && qAbs(s[i]) >= 2048) primera = i;
    }
    if (recortes) p << QStringLiteral("recorta: %1 muestras tocan el extremo").arg(recortes);
    if (primera < 0)
        p << QStringLiteral("está en silencio");
    else if (f.voz && primera > qsizetype(tasa / 10))
        p << QStringLiteral("empieza con %1 s de silencio; la voz debe empezar en seguida").arg(double(primera) / tasa, 0, 'f', 2);
    return p;
}

QStringList Png(const QByteArray& datos, int lado) {
    if (!datos.startsWith("\x89PNG\r\n\x1A\n")) return {QStringLiteral("no es un PNG")};
    const QImage img = Decodificar(datos, "PNG");
    if (img.isNull()) return {QStringLiteral("el PNG no se puede decodificar")};
    QStringList p;
    if (img.width() != lado || img.height() != lado) p << QStringLiteral("mide %1 píxeles; debe medir %2 × %2").arg(Medida(img)).arg(lado);
    // This asks whether the pixel format carries alpha, not whether any pixel is transparent.
    if (!img.hasAlphaChannel()) p << QStringLiteral("no tiene canal alfa");
    return p;
}

}  // namespace mirlavoz::comprobar
