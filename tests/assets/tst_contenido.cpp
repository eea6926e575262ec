// SPDX-License-Identifier: GPL-3.0-or-later
// The content check: every built-in photo, marker, clip and icon has the
// format the game relies on, and the broken fixtures show each check bites.
// Run it after replacing any file under assets/: it lists each fault by file.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTest>

#include <vector>

#include "catalogo.h"
#include "comprobar.h"
#include "recursos.h"
#include "wav.h"

using namespace mirlavoz;
using comprobar::FormatoClip;

namespace {

constexpr QRgb kVerde = qRgb(0x27, 0xCD, 0x21), kRojo = qRgb(0xB7, 0x1F, 0x21);
constexpr FormatoClip kVoz{16000, 2.6, 12.0, true};
constexpr FormatoClip kJingleDoblador{11025, 0.63, 0.67, false};
constexpr FormatoClip kJingleJuego{8000, 1.38, 1.42, false};

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Tres(int n) { return QStringLiteral("%1").arg(n, 3, 10, QChar('0')); }

// If Qt has no writer for the format the array stays empty, and fallosDetectados stops on that
// instead of checking nothing.
QByteArray Codificar(const QImage& img, const char* formato, int calidad = 90) {
    QByteArray datos;
    QBuffer buf(&datos);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, formato);
    w.setQuality(calidad);
    w.write(img);
    return datos;
}

// A friendly little picture, so only the property under test is wrong.
QImage Dibujo(int lado, QImage::Format formato = QImage::Format_RGB32) {
    // Painted in RGB32 and converted last, so the grey photo shows the same picture as the colour
    // one; the painter is ended before the pixels are read.
    QImage img(lado, lado, QImage::Format_RGB32);
    img.fill(QColor(120, 200, 240));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 200, 150));
    p.drawEllipse(QRectF(lado * 0.2, lado * 0.15, lado * 0.6, lado * 0.7));
    p.setBrush(QColor(200, 40, 60));
    p.drawEllipse(QRectF(lado * 0.4, lado * 0.6, lado * 0.2, lado * 0.1));
    p.end();
    return img.convertToFormat(formato);
}

// The fixed seed gives the same picture on each run. Noise barely compresses, which pushes the
// JPEG at quality 100 over the size limit; the shift by 8 drops the generator's low bits, which
// repeat soonest.
QImage Ruido(int lado) {
    QImage img(lado, lado, QImage::Format_RGB32);
    quint32 s = 12345;
    for (int y = 0; y < lado; ++y)
        for (int x = 0; x < lado; ++x) {
            s = s * 1664525u + 1013904223u;
            img.setPixel(x, y, s >> 8);
        }
    return img;
}

// A RIFF WAVE written by hand: header fields exactly as given.
QByteArray Wav(int canales, int tasa, int bits, const QByteArray& muestras, int formato = 1) {
    QByteArray b;
    // RIFF stores numbers low byte first whatever the machine, so the bytes are written one at a
    // time.
    auto le16 = [&](int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto le32 = [&](quint32 v) { le16(int(v & 0xFFFF)); le16(int(v >> 16)); };
    // Bytes per moment of sound over all channels: mono at 16 bits and stereo at 8 bits both give
    // 2.
    const int alineacion = canales * bits / 8;
    b.append("RIFF");
    // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data header make 36.
    le32(quint32(36 + muestras.size()));
    b.append("WAVEfmt ");
    le32(16);
    le16(formato);
    le16(canales);
    le32(quint32(tasa));
    le32(quint32(tasa * alineacion));
    le16(alineacion);
    le16(bits);
    b.append("data");
    le32(quint32(muestras.size()));
    b.append(muestras);
    return b;
}

// A tone of the given length in bytes, starting after `silencio` bytes of silence.
QByteArray Tono(qsizetype bytes, int amplitud = 60, qsizetype silencio = 0) {
    // Silence in 8-bit WAVE is 128, since its samples are unsigned.
    QByteArray m(bytes, char(128));
    // The level flips every 8 bytes, a square wave of 500 Hz at 8000 bytes per second. Amplitude
    // 60 gives 68 and 188; 127 gives 1 and 255, the top of the range, for the clipped fixture.
    for (qsizetype i = silencio; i < bytes; ++i) m[i] = char(128 + ((i / 8) % 2 ? amplitud : -amplitud));
    return m;
}

// A voice's samples: a square wave of the given loudness, after silencio seconds of silence.
std::vector<qint16> Voz(double segundos, int amplitud = 12000, double silencio = 0) {
    std::vector<qint16> x(size_t(segundos * 16000));
    for (size_t i = size_t(silencio * 16000); i < x.size(); ++i) x[i] = qint16((i / 16) % 2 ? amplitud : -amplitud);
    return x;
}

// The real marker with its graphic control extension changed.
QByteArray GifCambiado(bool transparente, int indice) {
    QByteArray gif = Leer(QStringLiteral(":/mirlavoz/markers/hecho.gif"));
    const qsizetype i = gif.indexOf("\x21\xF9\x04");
    if (i < 0) return {};
    // Counted from the block's start, byte 3 holds the flags, whose lowest bit says a transparent
    // colour exists, and byte 6 its palette index. Writing the whole flags byte also clears the
    // disposal bits.
    gif[i + 3] = char(transparente ? 1 : 0);
    gif[i + 6] = char(indice);
    return gif;
}

// The clue table the clips are made from; MIRLAVOZ_PISTAS names another
// copy to check.
QByteArray Tabla() {
    // The environment variable and the macro share a name: the variable wins if it is not empty,
    // otherwise the path compiled in is read. The fixtures edit the same table, so another copy
    // must contain the texts they replace.
    const QString otra = qEnvironmentVariable("MIRLAVOZ_PISTAS");
    return Leer(otra.isEmpty() ? QStringLiteral(MIRLAVOZ_PISTAS) : otra);
}

// The real table with one row's text replaced.
QByteArray Cambiada(const QByteArray& de, const QByteArray& a) {
    // The first match is replaced. "\n60|" starts with the line break so that it finds the row and
    // not digits inside another. Text that is not found gives an empty array, which fails the row
    // rather than passing an unchanged table.
    QByteArray t = Tabla();
    const qsizetype i = t.indexOf(de);
    return i < 0 ? QByteArray() : t.replace(i, de.size(), a);
}

enum class Tipo { Foto, Voz, Sintonia, Marca, Pistas, Ritmo };

}  // namespace

// Lets QTest's data table carry a Tipo; the macro has to stand outside the namespace.
Q_DECLARE_METATYPE(Tipo)

class TstContenido : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this once before the tests and their data functions, which also read embedded
    // files.
    void initTestCase() { recursos::Inicializar(); }
    void todoElContenido();
    void pistas();
    void cuentasDelCatalogo();
    void busqueda();
    void fotosComoSusJpeg();
    void fallosDetectados_data();
    void fallosDetectados();
};

// Every built-in file passes its check; the faults are printed file by file.
void TstContenido::todoElContenido() {
    QStringList faltas;
    auto revisar = [&](const QString& nombre, const QStringList& problemas) {
        for (const QString& p : problemas) faltas << nombre + QStringLiteral(": ") + p;
    };
    auto archivo = [](const QString& nombre) { return Leer(QStringLiteral(":/mirlavoz/") + nombre); };
    auto existe = [&](const QString& nombre, auto&& comprobacion) {
        const QByteArray datos = archivo(nombre);
        if (datos.isEmpty())
            faltas << nombre + QStringLiteral(": falta o está vacío");
        else
            revisar(nombre, comprobacion(datos));
    };

    for (int n = 1; n <= kNumPersonajes; ++n) {
        existe(QStringLiteral("photos/%1.jpg").arg(Tres(n)), [](const QByteArray& d) { return comprobar::Jpeg(d, 75, true); });
        existe(QStringLiteral("photos/%1@2x.jpg").arg(Tres(n)), [](const QByteArray& d) { return comprobar::Jpeg(d, 150, false); });
    }
    existe(QStringLiteral("decor/decorativa.jpg"), [](const QByteArray& d) { return comprobar::Jpeg(d, 50, false); });
    existe(QStringLiteral("markers/hecho.gif"), [](const QByteArray& d) { return comprobar::Marca(d, kVerde); });
    existe(QStringLiteral("markers/usado.gif"), [](const QByteArray& d) { return comprobar::Marca(d, kRojo); });
    for (int n = 1; n <= kNumDobladores; ++n)
        existe(QStringLiteral("clips/%1.wav").arg(n + 100), [](const QByteArray& d) { return comprobar::Clip(d, kVoz); });
    existe(QStringLiteral("clips/%1.wav").arg(kNumDobladores + 101), [](const QByteArray& d) { return comprobar::Clip(d, kJingleDoblador); });
    existe(QStringLiteral("clips/%1.wav").arg(kNumDobladores + 102), [](const QByteArray& d) { return comprobar::Clip(d, kJingleJuego); });
    for (int lado : {16, 24, 32, 48})
        existe(QStringLiteral("icon/%1.png").arg(lado), [lado](const QByteArray& d) { return comprobar::Png(d, lado); });

    for (const QString& f : faltas) qWarning().noquote() << f;
    QVERIFY2(faltas.isEmpty(), qPrintable(QStringLiteral("%1 faltas en el contenido (arriba, una por línea)").arg(faltas.size())));
}

// Every character has one line in its dubber's clip that points at it alone,
// and each clip says its lines slowly enough to be followed.
void TstContenido::pistas() {
    const QByteArray tabla = Tabla();
    // Stops here because an empty table would give a fault for each character and hide the cause.
    QVERIFY2(!tabla.isEmpty(), "no se puede leer la tabla de pistas");
    QStringList faltas = comprobar::Pistas(tabla);
    const QList<int> palabras = comprobar::PalabrasPorDoblador(tabla);
    for (int d = 1; d <= kNumDobladores; ++d) {
        const QString nombre = QStringLiteral("clips/%1.wav").arg(d + 100);
        // A missing clip reads as empty bytes, Duracion turns that into a negative length, and
        // Ritmo reports that it lasts nothing.
        for (const QString& f : comprobar::Ritmo(palabras[d], comprobar::Duracion(Leer(QStringLiteral(":/mirlavoz/") + nombre))))
            faltas << nombre + QStringLiteral(": ") + f;
    }
    for (const QString& f : faltas) qWarning().noquote() << f;
    QVERIFY2(faltas.isEmpty(), qPrintable(QStringLiteral("%1 faltas en las pistas (arriba, una por línea)").arg(faltas.size())));
}

// The embedded folders hold exactly one photo (and its 2x render) per
// character and one clip per dubber plus the two jingles, nothing more.
void TstContenido::cuentasDelCatalogo() {
    QStringList fotos, clips;
    for (int n = 1; n <= kNumPersonajes; ++n) fotos << Tres(n) + QStringLiteral(".jpg") << Tres(n) + QStringLiteral("@2x.jpg");
    for (int n = 101; n <= kNumDobladores + 102; ++n) clips << QStringLiteral("%1.wav").arg(n);
    // Both sides are sorted the same way, because QDir's name order need not match QStringList's.
    // Comparing whole lists finds an extra file as well as a missing one.
    fotos.sort();
    clips.sort();
    QStringList hayFotos = QDir(QStringLiteral(":/mirlavoz/photos")).entryList(QDir::Files, QDir::Name);
    QStringList hayClips = QDir(QStringLiteral(":/mirlavoz/clips")).entryList(QDir::Files, QDir::Name);
    hayFotos.sort();
    hayClips.sort();
    QCOMPARE(hayFotos, fotos);
    QCOMPARE(hayClips, clips);
}

// The lookup the window and the sound code call.
void TstContenido::busqueda() {
    const QPixmap foto = recursos::Foto(1);
    QCOMPARE(foto.size(), QSize(75, 75));
    QCOMPARE(foto.devicePixelRatio(), 1.0);
    QCOMPARE(recursos::Foto(1).toImage(), foto.toImage());
    // Ratio 2.0 gives 150 real pixels that still cover 75 units on screen.
    const QPixmap nitida = recursos::Foto(kNumPersonajes, 2.0);
    QCOMPARE(nitida.size(), QSize(150, 150));
    QCOMPARE(nitida.deviceIndependentSize(), QSizeF(75, 75));
    // Equal cache keys mean that both pixmaps share one set of pixels, which equal images alone
    // would not show.
    QCOMPARE(recursos::Foto(kNumPersonajes, 2.0).cacheKey(), nitida.cacheKey());  // decoded once
    // The same photo at both ratios must stay two pictures, so a cache has to tell the ratios
    // apart.
    QVERIFY(recursos::Foto(kNumPersonajes).toImage() != nitida.toImage());
    QVERIFY(recursos::Foto(0).isNull());
    QVERIFY(recursos::Foto(kNumPersonajes + 1).isNull());
    QVERIFY(recursos::Foto(-3, 2.0).isNull());

    QCOMPARE(recursos::MarcaHecho().size(), QSize(75, 75));
    QVERIFY(recursos::MarcaHecho().hasAlpha());
    QCOMPARE(recursos::MarcaUsado().toImage().pixel(0, 0), kRojo | 0xFF000000u);
    QCOMPARE(recursos::Decorativa().size(), QSize(50, 50));
    const QList<QSize> tamanos = recursos::Icono().availableSizes();
    for (int lado : {16, 24, 32, 48}) QVERIFY2(tamanos.contains(QSize(lado, lado)), qPrintable(QString::number(lado)));

    QVERIFY(recursos::Sonido(1).startsWith("RIFF"));
    // Sound n is file 100 + n, so kNumDobladores + 2 is 142 while there are 40 dubbers; a change
    // in their number needs this name changed.
    QCOMPARE(recursos::Sonido(kNumDobladores + 2), Leer(QStringLiteral(":/mirlavoz/clips/142.wav")));
    QCOMPARE(recursos::Sonido(1), Leer(QStringLiteral(":/mirlavoz/clips/101.wav")));  // after its pages went
    QVERIFY(recursos::Sonido(0).isEmpty());
    QVERIFY(recursos::Sonido(kNumDobladores + 3).isEmpty());
}

// The photos the game copies out of its build-time decode are, pixel for
// pixel, what decoding their JPEG gives, each under its own number; the slot
// render is the sharper photo scaled smoothly to the slot, at any size.
void TstContenido::fotosComoSusJpeg() {
    for (int n = 1; n <= kNumPersonajes; ++n) {
        const QString base = QStringLiteral(":/mirlavoz/photos/") + Tres(n);
        // Both sides go to RGB32, so the comparison is about colours and not storage format.
        const QImage jpeg = QImage(base + QStringLiteral(".jpg")).convertToFormat(QImage::Format_RGB32);
        const QImage nitida(base + QStringLiteral("@2x.jpg"));
        QVERIFY2(recursos::Foto(n).toImage().convertToFormat(QImage::Format_RGB32) == jpeg, qPrintable(base));
        // One size above and one below 75, both reduced from the 150-pixel photo.
        for (int lado : {77, 60}) {
            const QPixmap casilla = recursos::FotoCasilla(n, lado, 1.0);
            const QImage esperada = nitida.scaled(lado, lado, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QVERIFY2(casilla.toImage().convertToFormat(QImage::Format_RGB32) ==
                         esperada.convertToFormat(QImage::Format_RGB32),
                     qPrintable(base + QStringLiteral(" casilla ") + QString::number(lado)));
        }
    }
    // The size is in real pixels: 154 at ratio 2.0 covers 77 units.
    const QPixmap doble = recursos::FotoCasilla(7, 154, 2.0);
    QCOMPARE(doble.size(), QSize(154, 154));
    QCOMPARE(doble.deviceIndependentSize(), QSizeF(77, 77));
    QVERIFY(recursos::FotoCasilla(0, 77, 1.0).isNull());
    QVERIFY(recursos::FotoCasilla(kNumPersonajes + 1, 77, 1.0).isNull());
    QVERIFY(recursos::FotoCasilla(5, 0, 1.0).isNull());
}

// Broken files, made here in memory: each fault gives its own clear line.
void TstContenido::fallosDetectados_data() {
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QByteArray>("datos");
    QTest::addColumn<QString>("linea");

    QTest::newRow("foto de 74 píxeles") << Tipo::Foto << Codificar(Dibujo(74), "JPEG")
                                         << QStringLiteral("mide 74 × 74 píxeles; debe medir 75 × 75");
    QTest::newRow("foto en gris") << Tipo::Foto << Codificar(Dibujo(75, QImage::Format_Grayscale8), "JPEG")
                                  << QStringLiteral("está en escala de grises");
    QTest::newRow("foto demasiado pesada") << Tipo::Foto << Codificar(Ruido(75), "JPEG", 100)
                                           << QStringLiteral("debe ocupar entre 2,2 y 5,5 kB");
    QTest::newRow("foto en PNG") << Tipo::Foto << Codificar(Dibujo(75), "PNG") << QStringLiteral("no es un JPEG");

    QTest::newRow("voz en PCM") << Tipo::Voz << Wav(1, 16000, 8, Tono(64000)) << QStringLiteral("debe ser MS ADPCM (2)");
    QTest::newRow("voz estéreo") << Tipo::Voz << Wav(2, 16000, 4, Tono(64000), 2) << QStringLiteral("tiene 2 canales; debe ser mono");
    QTest::newRow("voz a 22050") << Tipo::Voz << test::WavMsAdpcm(Voz(4), 22050)
                                 << QStringLiteral("va a 22050 muestras por segundo; debe ir a 16000");
    QTest::newRow("voz corta") << Tipo::Voz << test::WavMsAdpcm(Voz(1), 16000) << QStringLiteral("dura 1.000 s");
    QTest::newRow("voz larga") << Tipo::Voz << test::WavMsAdpcm(Voz(13), 16000) << QStringLiteral("dura 13.000 s");
    QTest::newRow("voz recortada") << Tipo::Voz << test::WavMsAdpcm(Voz(4, 32767), 16000) << QStringLiteral("recorta");
    QTest::newRow("voz con silencio delante") << Tipo::Voz << test::WavMsAdpcm(Voz(4, 12000, 0.5), 16000)
                                              << QStringLiteral("empieza con 0.50 s de silencio");
    QTest::newRow("voz cortada") << Tipo::Voz << test::WavMsAdpcm(Voz(4), 16000).left(2000) << QStringLiteral("está cortado");
    QByteArray predictor = test::WavMsAdpcm(Voz(4), 16000);
    predictor[predictor.indexOf("data") + 8] = char(9);
    QTest::newRow("voz que no se decodifica") << Tipo::Voz << predictor << QStringLiteral("no se pueden decodificar");
    QTest::newRow("sintonía comprimida") << Tipo::Sintonia << Wav(1, 8000, 8, Tono(11200), 2) << QStringLiteral("debe ser PCM");
    QTest::newRow("sintonía de 16 bits") << Tipo::Sintonia << Wav(1, 8000, 16, Tono(22400))
                                         << QStringLiteral("tiene 16 bits por muestra; debe tener 8");
    QTest::newRow("sintonía recortada") << Tipo::Sintonia << Wav(1, 8000, 8, Tono(11200, 127)) << QStringLiteral("recorta");
    QTest::newRow("basura") << Tipo::Voz << QByteArray("esto no es sonido") << QStringLiteral("no es un archivo RIFF WAVE");

    QTest::newRow("gif sin transparencia") << Tipo::Marca << GifCambiado(false, 0)
                                           << QStringLiteral("el GIF no declara color transparente");
    QTest::newRow("gif transparente en el índice 1") << Tipo::Marca << GifCambiado(true, 1)
                                                     << QStringLiteral("el color transparente es el índice 1");
    QTest::newRow("gif cortado") << Tipo::Marca << Leer(QStringLiteral(":/mirlavoz/markers/hecho.gif")).left(40)
                                 << QStringLiteral("el GIF no contiene ninguna imagen");
    QTest::newRow("marca roja donde va la verde") << Tipo::Marca << Leer(QStringLiteral(":/mirlavoz/markers/usado.gif"))
                                                  << QStringLiteral("no son RGB 27CD21 opaco");

    // The cook's line given to the cadet: one dubber short, the other one over.
    QTest::newRow("frase movida a otro doblador")
        << Tipo::Pistas << Cambiada("\n60|", "\n76|") << QStringLiteral("el doblador 22 (Julián Porcel) tiene 1 frase para 2 personajes");
    QTest::newRow("enlace que encaja con otro doblador")
        << Tipo::Pistas << Cambiada("|capitan, neblina|", "|capitan|") << QStringLiteral("también encajan con 5 Capitán Orsini");
    QTest::newRow("enlace que encaja con uno del mismo doblador")
        << Tipo::Pistas << Cambiada("|hermana, lluvia|", "|hermana|") << QStringLiteral("encajan con 8 Luna Trueno (Los hermanos Trueno), del doblador 3");
    QTest::newRow("dos personajes con el mismo enlace")
        << Tipo::Pistas << Cambiada("|mapache, lazo|", "|mapache, pandilla|") << QStringLiteral("tienen las mismas palabras de enlace (mapache, pandilla)");
    QTest::newRow("enlace que no está en la frase")
        << Tipo::Pistas << Cambiada("|fuego|", "|fuego, cueva|") << QStringLiteral("«cueva» no está en la frase");
    QTest::newRow("enlace ajeno al personaje")
        << Tipo::Pistas << Cambiada("|vaca|", "|vaca, leche, granja, oro|") << QStringLiteral("«oro» no es de su nombre");
    QTest::newRow("frase que dice el nombre")
        << Tipo::Pistas << Cambiada("Inclinaos ante vuestra reina del hielo.", "Soy la Reina Escarcha.")
        << QStringLiteral("dice el nombre del personaje");
    QTest::newRow("frase que nombra a otro")
        << Tipo::Pistas << Cambiada("otro cacharro loco", "otra máquina loca") << QStringLiteral("«maquina» nombra a 20 Maquinista Bruno");
    QTest::newRow("fila sin foto") << Tipo::Pistas << Cambiada("\n99|", "\nx|") << QStringLiteral("debe ser foto|matiz|rasgos|enlace|frase");
    QTest::newRow("34 palabras en 12 s") << Tipo::Ritmo << Wav(1, 8000, 8, Tono(8000 * 12))
                                         << QStringLiteral("170 por minuto; deben ser como mucho 165");
}

void TstContenido::fallosDetectados() {
    QFETCH(Tipo, tipo);
    QFETCH(QByteArray, datos);
    QFETCH(QString, linea);
    QVERIFY(!datos.isEmpty());
    QStringList problemas;
    switch (tipo) {
    case Tipo::Foto: problemas = comprobar::Jpeg(datos, 75, true); break;
    case Tipo::Voz: problemas = comprobar::Clip(datos, kVoz); break;
    case Tipo::Sintonia: problemas = comprobar::Clip(datos, kJingleJuego); break;
    case Tipo::Marca: problemas = comprobar::Marca(datos, kVerde); break;
    case Tipo::Pistas: problemas = comprobar::Pistas(datos); break;
    case Tipo::Ritmo: problemas = comprobar::Ritmo(34, comprobar::Duracion(datos)); break;
    }
    qInfo().noquote() << problemas.join(QStringLiteral(" | "));
    bool encontrada = false;
    for (const QString& p : problemas) encontrada |= p.contains(linea);
    QVERIFY2(encontrada, qPrintable(QStringLiteral("esperaba «%1», dio: %2").arg(linea, problemas.join(QStringLiteral(" | ")))));
}

// The tests use pixmaps, which need the GUI application QTEST_MAIN sets up; the moc file below is
// included because the Q_OBJECT class is in a .cpp.
QTEST_MAIN(TstContenido)
#include "tst_contenido.moc"
