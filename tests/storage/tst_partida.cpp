// SPDX-License-Identifier: GPL-3.0-or-later
// The work folder and the saved game: format, restore, damage, restart, and
// crash safety.

#include <QFile>
#include <QThread>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "carpeta.h"
#include "catalogo_datos.h"
#include "estado.h"
#include "guardar_sin_fin.h"
#include "guardia.h"
#include "juego.h"
#include "partida.h"
#include "plantar.h"
#include "preguntas_guion.h"

using namespace mirlavoz;
using mirlavoz::test::PreguntasGuion;

namespace {
// Slot counts per dubber come from the catalogue's data, not from the code
// under test.
QByteArray ArchivoNuevo() {
    QByteArray b;
    for (int n : test::LeerCatalogo().Huecos())
        b += QByteArray("000.000.000.000.000").left(4 * n - 1) + "\r\n\r\n";
    return b;
}

// Replaces the content of line `linea` (1-based) of a CRLF file.
QByteArray ConLinea(QByteArray datos, int linea, const QByteArray& texto) {
    QList<QByteArray> lineas = datos.split('\n');
    lineas[linea - 1] = texto + '\r';
    return lineas.join('\n');
}

void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no se puede leer)");
}

constexpr char kRepuesto[] = ".Mirlavoz_Doblaje_1.ini.anterior~mirlavoz";
constexpr char kLlamada[] = ".Mirlavoz_Doblaje_1.llamada~mirlavoz";  // where a later start calls the game
constexpr char kCerrojo[] = ".Mirlavoz_Doblaje_1.cerrojo~mirlavoz";  // the one-game lock

// The files in a folder besides the saved game and the spare copy of the
// save before it.
QStringList Sobrantes(const QString& carpeta) {
    QStringList hay = QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System);
    hay.removeAll("Mirlavoz_Doblaje_1.ini");
    hay.removeAll(kRepuesto);
    return hay;
}

struct stat Lstat(const QString& ruta) {
    struct stat st {};
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}
}  // namespace

class TstPartida : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void barra_data();
    void barra();
    void carpeta();
    void carpetaInsegura_data();
    void carpetaInsegura();
    void bytesTrasUnaJugada();
    void leer_data();
    void leer();
    void cargarDelDisco_data();
    void cargarDelDisco();
    void banderaGuardadaNoCuenta();
    void falloAlGuardarSeAvisaUnaVez();
    void carpetaBorradaEnPartida();
    void carpetaRehecha_data();
    void carpetaRehecha();
    void reiniciar_data();
    void reiniciar();
    void guardarSinEsperar_data();
    void guardarSinEsperar();
    void muerteAMitadDeGuardar();
    void restosDeUnGuardadoInterrumpido();
    void repuesto_data();
    void repuesto();
    void averias_data();
    void averias();
    void carpetaHostil_data();
    void carpetaHostil();
    void xdg_data();
    void xdg();
    void migracion_data();
    void migracion();
    void migracionCortada();
    void apartadaOcupada_data();
    void apartadaOcupada();
    void ajenoQueNoSeQuita_data();
    void ajenoQueNoSeQuita();

private:
    std::unique_ptr<QTemporaryDir> mCache;
    QString cache() const { return mCache->path() + "/cache"; }
    QString datos() const { return mCache->path() + "/datos"; }
    // Where the saved game lives.
    QString carpetaEsperada() const { return datos() + "/Mirlavoz/"; }
};

void TstPartida::init() {
    mCache = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(cache()) && QDir().mkpath(datos()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(datos()));
}

void TstPartida::cleanup() { CarpetaTrabajo::PonerEnganche({}); }

void TstPartida::barra_data() {
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<bool>("quitar");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("sin barra") << "/home/ana/.cache" << false << "/home/ana/.cache/";
    QTest::newRow("con barra") << "/home/ana/.cache/" << false << "/home/ana/.cache/";
    QTest::newRow("barra invertida") << "C:\\Temp\\" << false << "C:\\Temp\\";
    QTest::newRow("quitar la barra") << "/tmp/" << true << "/tmp";
    QTest::newRow("quitar sin barra") << "/tmp" << true << "/tmp";
}

void TstPartida::barra() {
    QFETCH(QString, ruta);
    QFETCH(bool, quitar);
    QFETCH(QString, esperado);
    QCOMPARE(fstrBarra(ruta, quitar), esperado);
}

// Created once with mode 0700, then left as it is; every call agrees. The
// clips go to the cache folder, the saved game to the data folder.
void TstPartida::carpeta() {
    const QString clips = cache() + "/Mirlavoz/";
    QCOMPARE(fstrCarpeta(), clips);
    QCOMPARE(fstrCarpeta(Lugar::Cache), clips);
    QCOMPARE(fstrCarpeta(Lugar::Datos), carpetaEsperada());
    QCOMPARE(RutaPartida(), carpetaEsperada() + "Mirlavoz_Doblaje_1.ini");
    for (const QString& c : {clips, carpetaEsperada()}) {
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(c).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
    }
    Escribir(clips + "otro.txt", "dentro");
    QCOMPARE(fstrCarpeta(), clips);
    QVERIFY(QFile::exists(clips + "otro.txt"));
    // With a trailing separator in the base, the same folder.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache() + "/"));
    QCOMPARE(fstrCarpeta(), clips);
}

void TstPartida::carpetaInsegura_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("enlace a otra carpeta") << "enlace";
    QTest::newRow("un archivo en su lugar") << "archivo";
    QTest::newRow("una FIFO en su lugar") << "fifo";
    QTest::newRow("base que no se puede crear") << "base";
}

// A folder that is not our own real directory is refused: nothing is saved
// there, and the player hears of it once.
void TstPartida::carpetaInsegura() {
    QFETCH(QString, caso);
    const QString ajena = mCache->path() + "/ajena";
    const QString base = datos();
    QVERIFY(QDir().mkpath(ajena));
    // A saved game where the link points: never read, never overwritten.
    const QByteArray suya = ConLinea(ArchivoNuevo(), 3, "000.057.000");
    Escribir(ajena + "/Mirlavoz_Doblaje_1.ini", suya);
    if (caso == "enlace")
        QVERIFY(QFile::link(ajena, base + "/Mirlavoz"));
    else if (caso == "archivo")
        Escribir(base + "/Mirlavoz", "x");
    else if (caso == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(base + "/Mirlavoz").constData(), 0600), 0);  // never opened: no hang
    else {
        Escribir(base + "/base", "x");
        qputenv("XDG_DATA_HOME", QFile::encodeName(base + "/base/sub"));
    }
    QCOMPARE(fstrCarpeta(Lugar::Datos), QString());
    QCOMPARE(RutaPartida(), QString());

    PreguntasGuion preguntas;
    PartidaGuardada partida(preguntas);
    Juego juego;
    QVERIFY(!partida.GuardarPartida(juego));
    QVERIFY(!partida.fbolCargarPartida(juego));
    QCOMPARE(mirlavoz::test::Estado(juego), QString());
    QCOMPARE(QDir(ajena).entryList(QDir::Files | QDir::Hidden), QStringList{"Mirlavoz_Doblaje_1.ini"});
    QFile f(ajena + "/Mirlavoz_Doblaje_1.ini");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), suya);
    QCOMPARE(preguntas.mensajes.size(), size_t(1));
    QCOMPARE(preguntas.mensajes[0].texto, std::string("No se ha podido guardar la partida."));
}

void TstPartida::bytesTrasUnaJugada() {
    PreguntasGuion preguntas;
    PartidaGuardada partida(preguntas);
    Juego juego;
    QCOMPARE(BytesPartida(juego), ArchivoNuevo());
    juego.Colocar(2, 1, 57);
    juego.PonerAsignados(4, juego.Solucion(4));
    juego.ComprobarCompletado(4);
    QVERIFY(partida.GuardarPartida(juego));

    QFile f(carpetaEsperada() + "Mirlavoz_Doblaje_1.ini");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QByteArray esperado = ConLinea(ArchivoNuevo(), 3, "000.057.000");
    esperado = ConLinea(esperado, 7, QByteArray::fromStdString(juego.Solucion(4)));
    esperado = ConLinea(esperado, 8, "S");
    QCOMPARE(bytes, esperado);
    QCOMPARE(bytes.count("\r\n"), 80);
    QVERIFY(preguntas.mensajes.empty());
}

void TstPartida::leer_data() {
    QTest::addColumn<QByteArray>("datos");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<int>("completos");  // restored "S" flags

    const QByteArray nuevo = ArchivoNuevo();
    const QByteArray jugado = ConLinea(nuevo, 3, "000.057.000");
    QByteArray todasS = jugado;
    for (int linea = 2; linea <= 80; linea += 2)
        todasS = ConLinea(todasS, linea, "S");
    QTest::newRow("bueno") << jugado << true << "2=000.057.000" << 0;
    QTest::newRow("ultima linea sin CRLF") << ConLinea(jugado, 80, "S").chopped(2) << true << "2=000.057.000" << 0;
    QTest::newRow("sobra la 81, ignorada") << jugado + "basura\r\n" << true << "2=000.057.000" << 0;
    QTest::newRow("solo CR") << QByteArray(jugado).replace("\r\n", "\r") << true << "2=000.057.000" << 0;
    QTest::newRow("79 lineas") << jugado.chopped(2) << false << "" << 0;
    QTest::newRow("vacio") << QByteArray() << false << "" << 0;
    QTest::newRow("solo LF") << QByteArray(jugado).replace("\r\n", "\n") << false << "" << 0;
    QTest::newRow("una entrada de menos") << ConLinea(nuevo, 3, "000.057") << false << "" << 0;
    QTest::newRow("una entrada de mas") << ConLinea(nuevo, 3, "000.057.000.000") << false << "" << 0;
    QTest::newRow("seis entradas") << ConLinea(nuevo, 9, "000.000.000.000.000.000") << false << "" << 0;
    QTest::newRow("cuatro cifras") << ConLinea(nuevo, 3, "000.0057.00") << false << "" << 0;
    QTest::newRow("mayor que 102") << ConLinea(nuevo, 3, "000.103.000") << false << "" << 0;
    QTest::newRow("letras") << ConLinea(nuevo, 3, "000.05a.000") << false << "" << 0;
    QTest::newRow("signo") << ConLinea(nuevo, 3, "000.-57.000") << false << "" << 0;
    QTest::newRow("otro separador") << ConLinea(nuevo, 3, "000,057,000") << false << "" << 0;
    QTest::newRow("lista vacia") << ConLinea(nuevo, 79, "") << false << "" << 0;
    QTest::newRow("102 vale") << ConLinea(nuevo, 79, "000.000.102") << true << "40=000.000.102" << 0;
    // Damage of the kinds the fuzzer dwells on.
    QTest::newRow("NUL en una lista") << ConLinea(nuevo, 3, QByteArray("000.\0" "57.000", 11)) << false << "" << 0;
    QTest::newRow("byte alto en una lista") << ConLinea(nuevo, 3, "000.0\xE9.000") << false << "" << 0;
    QTest::newRow("espacio al final") << ConLinea(nuevo, 3, "000.057.000 ") << false << "" << 0;
    QTest::newRow("espacio delante") << ConLinea(nuevo, 3, " 000.057.000") << false << "" << 0;
    QTest::newRow("punto al final") << ConLinea(nuevo, 3, "000.057.000.") << false << "" << 0;
    QTest::newRow("punto doble") << ConLinea(nuevo, 3, "000..57.000") << false << "" << 0;
    QTest::newRow("LF dentro de una lista") << ConLinea(nuevo, 3, "000.0\n7.000") << false << "" << 0;
    QTest::newRow("LF de mas delante de una lista") << QByteArray(jugado).replace(19, 0, "\n") << false << "" << 0;
    QTest::newRow("CR doble") << QByteArray(jugado).replace(15, 0, "\r") << false << "" << 0;
    QTest::newRow("linea enorme") << ConLinea(nuevo, 3, QByteArray(100000, '0')) << false << "" << 0;
    QTest::newRow("basura enorme tras la 80") << jugado + QByteArray(100000, '\r') << true << "2=000.057.000" << 0;
    // The flags are worked out from the slot lists, whatever the file says.
    QTest::newRow("todas las banderas S") << todasS << true << "2=000.057.000" << 0;
    QTest::newRow("bandera en minuscula") << ConLinea(jugado, 4, "s") << true << "2=000.057.000" << 0;
    QTest::newRow("bandera con espacio") << ConLinea(jugado, 4, "S ") << true << "2=000.057.000" << 0;
    QTest::newRow("bandera con NUL") << ConLinea(jugado, 4, QByteArray("S\0", 2)) << true << "2=000.057.000" << 0;
    QTest::newRow("bandera con LF") << QByteArray(jugado).replace(17, 0, "S\n") << true << "2=000.057.000" << 0;
    Juego resuelto;
    const QByteArray solucion4 = QByteArray::fromStdString(resuelto.Solucion(4));
    QTest::newRow("resuelto sin bandera") << ConLinea(nuevo, 7, solucion4) << true << QString("4=" + QString::fromLatin1(solucion4)) << 1;
    QTest::newRow("resuelto con bandera") << ConLinea(ConLinea(nuevo, 7, solucion4), 8, "S") << true << QString("4=" + QString::fromLatin1(solucion4)) << 1;
    // One photo cannot stand in two slots.
    QTest::newRow("personaje repetido") << ConLinea(nuevo, 1, "057.057.000.000") << false << "" << 0;
    QTest::newRow("personaje en dos dobladores")
        << ConLinea(ConLinea(nuevo, 1, "057.000.000.000"), 79, "000.057.000") << false << "" << 0;
    QTest::newRow("102 y 1 en dos dobladores")
        << ConLinea(ConLinea(nuevo, 1, "102.000.000.001"), 79, "000.000.000") << true << "1=102.000.000.001" << 0;
}

// Either the whole file is taken, or the game is left exactly as it was.
void TstPartida::leer() {
    QFETCH(QByteArray, datos);
    QFETCH(bool, valido);
    QFETCH(QString, estado);
    QFETCH(int, completos);
    Juego juego;
    juego.PonerAsignados(7, "000.012");  // whatever the game held before
    test::Completar(juego, 9);
    const QByteArray antes = BytesPartida(juego);
    QCOMPARE(LeerPartida(datos, juego), valido);
    if (!valido) {
        QCOMPARE(BytesPartida(juego), antes);
        return;
    }
    QCOMPARE(mirlavoz::test::Estado(juego), estado);
    QCOMPARE(juego.Completados(), completos);
}

void TstPartida::cargarDelDisco_data() {
    QTest::addColumn<QString>("forma");     // what stands at the file's path
    QTest::addColumn<QByteArray>("datos");  // the file's bytes
    QTest::addColumn<QString>("estado");    // "-": damaged, reported and thrown away

    QByteArray datos = ConLinea(ArchivoNuevo(), 1, "057.000.000.000");
    QTest::newRow("linea 41 rota") << "archivo" << ConLinea(datos, 41, "000.0") << "-";
    QTest::newRow("79 lineas") << "archivo" << ArchivoNuevo().chopped(2) << "-";
    QTest::newRow("solo LF") << "archivo" << QByteArray(datos).replace("\r\n", "\n") << "-";
    QTest::newRow("NUL por todas partes") << "archivo" << QByteArray(600, '\0') << "-";
    // Only the first 64 KB are read: a long first line is cut and fails.
    QTest::newRow("primera linea de 1 MB") << "archivo" << ConLinea(datos, 1, QByteArray(1 << 20, '0')) << "-";
    QTest::newRow("buena con 1 MB detras") << "archivo" << datos + QByteArray(1 << 20, 'x') << "1=057.000.000.000";
    QTest::newRow("una carpeta vacia en su lugar") << "carpeta" << QByteArray() << "-";
    QTest::newRow("una FIFO en su lugar") << "fifo" << QByteArray() << "-";
    QTest::newRow("enlace a una FIFO") << "enlace-fifo" << QByteArray() << "-";
}

// A damaged file is reported once and set aside beside the saved game,
// bytes intact (an older one set aside before is replaced); the good lines
// before the damage are not kept: the game starts from fresh slot lists.
// What the game did not write itself is removed, a link's target untouched.
void TstPartida::cargarDelDisco() {
    QFETCH(QString, forma);
    QFETCH(QByteArray, datos);
    QFETCH(QString, estado);
    QVERIFY(!fstrCarpeta(Lugar::Datos).isEmpty());
    const QByteArray ruta = QFile::encodeName(RutaPartida());
    const QString apartado = carpetaEsperada() + QString::fromUtf8(kArchivoDanado);
    const QByteArray fifo = QFile::encodeName(mCache->path() + "/fifo");
    Escribir(apartado, "una partida dañada de antes");
    if (forma == "archivo")
        Escribir(RutaPartida(), datos);
    else if (forma == "carpeta")
        QVERIFY(QDir().mkpath(RutaPartida()));
    else if (forma == "fifo")
        QCOMPARE(::mkfifo(ruta.constData(), 0600), 0);
    else
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0 && ::symlink(fifo.constData(), ruta.constData()) == 0);

    PreguntasGuion preguntas;
    PartidaGuardada partida(preguntas);
    Juego juego;
    juego.PonerAsignados(3, "000.000.000.010");
    const bool danada = estado == "-";
    QCOMPARE(partida.fbolNuevaPartida(juego), !danada);
    QCOMPARE(mirlavoz::test::Estado(juego), danada ? QString() : estado);
    if (!danada) {
        QVERIFY(preguntas.mensajes.empty());
        return;
    }
    QCOMPARE(preguntas.mensajes.size(), size_t(1));
    QCOMPARE(preguntas.mensajes[0].tipo, 'a');
    QCOMPARE(preguntas.mensajes[0].texto, std::string("Se ha producido algún problema con la partida guardada."));
    struct stat st {};
    QCOMPARE(::lstat(ruta.constData(), &st), -1);  // the name is free for the next save
    QFile f(apartado);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), forma == "archivo" ? datos : QByteArray("una partida dañada de antes"));
    if (forma == "enlace-fifo") {
        QCOMPARE(::lstat(fifo.constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }
    QVERIFY(partida.GuardarPartida(juego));
}

// A stored "S" is not believed: a dubber whose slots are not its solution
// neither counts nor keeps its characters from being dragged.
void TstPartida::banderaGuardadaNoCuenta() {
    fstrCarpeta(Lugar::Datos);
    Escribir(RutaPartida(), ConLinea(ConLinea(ArchivoNuevo(), 3, "000.057.000"), 4, "S"));
    PreguntasGuion preguntas;
    PartidaGuardada partida(preguntas);
    Juego juego;
    QVERIFY(partida.fbolNuevaPartida(juego));
    QCOMPARE(mirlavoz::test::Estado(juego), QString("2=000.057.000"));
    QCOMPARE(juego.Completado(2), std::string());
    QCOMPARE(juego.Porcentaje(), 0);
    QVERIFY(!juego.fbolCompletado(57));
    QVERIFY(preguntas.mensajes.empty());
    QVERIFY(QFile::exists(RutaPartida()));
}

void TstPartida::falloAlGuardarSeAvisaUnaVez() {
    PreguntasGuion preguntas;
    PartidaGuardada partida(preguntas);
    Juego juego;
    const QString buena = datos();
    const QString mala = mCache->path() + "/no-es-carpeta";
    Escribir(mala, "x");

    qputenv("XDG_DATA_HOME", QFile::encodeName(mala));
    QVERIFY(!partida.GuardarPartida(juego));
    QVERIFY(!partida.GuardarPartida(juego));
    QCOMPARE(preguntas.mensajes.size(), size_t(1));
    qputenv("XDG_DATA_HOME", QFile::encodeName(buena));
    QVERIFY(partida.GuardarPartida(juego));
    qputenv("XDG_DATA_HOME", QFile::encodeName(mala));
    QVERIFY(!partida.GuardarPartida(juego));
    QCOMPARE(preguntas.mensajes.size(), size_t(2));
    QCOMPARE(preguntas.mensajes[1].tipo, 'a');
    QCOMPARE(preguntas.mensajes[1].texto, std::string("No se ha podido guardar la partida."));
}

// The data folder removed while the game runs: the next save makes it again
// instead of writing into the removed one.
void TstPartida::carpetaBorradaEnPartida() {
    PreguntasGuion preguntas;
    PartidaGuardada partida(preguntas);
    Juego juego;
    juego.Colocar(2, 1, 57);
    QVERIFY(partida.GuardarPartida(juego));
    QVERIFY(QDir(carpetaEsperada()).removeRecursively());
    juego.Colocar(3, 0, 58);
    QVERIFY(partida.GuardarPartida(juego));
    QCOMPARE(Leer(RutaPartida()), BytesPartida(juego));
    QCOMPARE(Lstat(carpetaEsperada()).st_mode & 07777, mode_t(0700));
    QVERIFY(preguntas.mensajes.empty());
}

// The folder goes while a guarded game runs (a clean-up, a backup moving it
// away): the folder the game makes or finds at its place gets at once the
// saved game it last read or wrote, never over one already there, and not
// the one a restart threw away.
void TstPartida::carpetaRehecha_data() {
    QTest::addColumn<QString>("antes");    // what the game did before the folder went
    QTest::addColumn<QString>("despues");  // the saved game in the new folder; "-" none
    QTest::newRow("guardada") << "guardar" << "2=057.000.000";
    QTest::newRow("cargada, sin jugar") << "cargar" << "2=057.000.000";
    QTest::newRow("reiniciada") << "reiniciar" << "-";
    QTest::newRow("la nueva ya tiene otra") << "otra" << "3=000.000.000.058";
}

void TstPartida::carpetaRehecha() {
    QFETCH(QString, antes);
    QFETCH(QString, despues);
    Guardia guardia;
    QVERIFY(guardia.Tomar());
    PreguntasGuion preguntas({true});
    Juego juego;
    mirlavoz::test::PonerEstado(juego, "2=057.000.000");
    if (antes == "cargar")
        Escribir(carpetaEsperada() + kArchivoPartida, BytesPartida(juego));
    {
        PartidaGuardada partida(preguntas);
        if (antes == "cargar") {
            QVERIFY(partida.fbolNuevaPartida(juego));
        } else {
            QVERIFY(partida.GuardarPartida(juego));
            if (antes == "reiniciar")
                QVERIFY(partida.Reiniciar(juego));
        }
    }
    QVERIFY(QDir().rename(fstrBarra(carpetaEsperada(), true), datos() + "/apartada"));
    if (antes == "otra") {
        Juego otra;
        mirlavoz::test::PonerEstado(otra, "3=000.000.000.058");
        QVERIFY(QDir().mkpath(carpetaEsperada()));
        Escribir(carpetaEsperada() + kArchivoPartida, BytesPartida(otra));
    }
    CarpetaTrabajo nueva(Lugar::Datos);  // as the guard does when it sees the folder go
    QVERIFY(nueva.Abrir());
    Juego leido;
    const QString ruta = carpetaEsperada() + kArchivoPartida;
    QCOMPARE(QFileInfo::exists(ruta) ? (LeerPartida(Leer(ruta), leido) ? mirlavoz::test::Estado(leido) : "dañada") : "-",
             despues);
}

void TstPartida::reiniciar_data() {
    QTest::addColumn<bool>("respuesta");
    QTest::newRow("si") << true;
    QTest::newRow("no") << false;
}

void TstPartida::reiniciar() {
    QFETCH(bool, respuesta);
    PreguntasGuion preguntas({respuesta});
    PartidaGuardada partida(preguntas);
    Juego juego;
    juego.Colocar(2, 0, 57);
    QVERIFY(partida.GuardarPartida(juego));
    // A first release's game left at the old place would come back at the
    // next start: a restart takes it too.
    const QString vieja = fstrCarpeta(Lugar::Cache) + "Mirlavoz_Doblaje_1.ini";
    Escribir(vieja, ArchivoNuevo());
    QCOMPARE(partida.Reiniciar(juego), respuesta);
    QCOMPARE(QFile::exists(vieja), !respuesta);
    QCOMPARE(preguntas.mensajes.size(), size_t(1));
    QCOMPARE(preguntas.mensajes[0].tipo, 'n');  // No is the default
    QCOMPARE(preguntas.mensajes[0].texto, std::string("¿Estás seguro de que quieres reiniciar la partida?"));
    QCOMPARE(QFile::exists(RutaPartida()), !respuesta);
    QCOMPARE(QFile::exists(carpetaEsperada() + kRepuesto), false);  // nor the game before it
    QCOMPARE(mirlavoz::test::Estado(juego), respuesta ? QString() : QString("2=057.000.000"));
}

// Killed at random points of a loop of saves, the file on disk always holds
// the last save that finished or the one under way, never an older one and
// never a mixture.
void TstPartida::muerteAMitadDeGuardar() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CACHE_HOME", cache());
    env.insert("XDG_DATA_HOME", datos());
    auto* azar = QRandomGenerator::global();
    for (int vez = 0; vez < 200; ++vez) {
        QProcess hijo;
        hijo.setProcessEnvironment(env);
        hijo.start(GUARDAR_SIN_FIN);
        QVERIFY(hijo.waitForStarted());
        const int guardados = 1 + int(azar->bounded(20));
        QByteArray salida;
        while (salida.count('\n') < guardados && hijo.waitForReadyRead(5000))
            salida += hijo.readAllStandardOutput();
        hijo.kill();  // SIGKILL, most likely in the middle of the next save
        QVERIFY(hijo.waitForFinished());
        salida += hijo.readAllStandardOutput();
        const QList<QByteArray> numeros = salida.trimmed().split('\n');
        const long ultimo = numeros.last().toLong();
        QVERIFY(ultimo >= guardados);

        PreguntasGuion preguntas;
        PartidaGuardada partida(preguntas);
        Juego juego;
        QVERIFY2(partida.fbolNuevaPartida(juego), qPrintable(QString("vez %1").arg(vez)));
        const QString estado = mirlavoz::test::Estado(juego);
        QVERIFY2(estado == EstadoDelGuardado(ultimo) || estado == EstadoDelGuardado(ultimo + 1),
                 qPrintable(QString("vez %1: guardado %2 terminado, el archivo trae %3").arg(vez).arg(ultimo).arg(estado)));
        QVERIFY(preguntas.mensajes.empty());
    }
    // Nothing but the saved game and its spare is left behind once a game
    // has started.
    QVERIFY(QFile::exists(RutaPartida()));
    QCOMPARE(Sobrantes(carpetaEsperada()), QStringList());
}

// A save killed before its rename leaves its temporary file behind; the
// next start clears it and nothing else: the files a player keeps beside the
// saved game stay, however they are named.
void TstPartida::restosDeUnGuardadoInterrumpido() {
    fstrCarpeta(Lugar::Datos);
    const QByteArray jugado = ConLinea(ArchivoNuevo(), 3, "000.057.000");
    Escribir(RutaPartida(), jugado);
    Escribir(carpetaEsperada() + ".Mirlavoz_Doblaje_1.ini.Xq3bZ9~mirlavoz", ArchivoNuevo());
    const QStringList suyos = {"Mirlavoz_Doblaje_1.ini.Xq3bZ9", "Mirlavoz_Doblaje_1.ini.backup",
                               "Mirlavoz_Doblaje_1.ini.bak", "Mirlavoz_Doblaje_1.ini.copia1",
                               "Mirlavoz_Doblaje_1_07.wav", "mirlavoz~"};
    for (const QString& nombre : suyos)
        Escribir(carpetaEsperada() + nombre, "del jugador");
    PreguntasGuion preguntas;
    PartidaGuardada partida(preguntas);
    Juego juego;
    QVERIFY(partida.fbolNuevaPartida(juego));
    QCOMPARE(mirlavoz::test::Estado(juego), QString("2=000.057.000"));
    QStringList hay = QDir(carpetaEsperada()).entryList(QDir::Files | QDir::Hidden);
    QStringList esperado = suyos + QStringList{"Mirlavoz_Doblaje_1.ini"};
    hay.sort();
    esperado.sort();
    QCOMPARE(hay, esperado);
    QVERIFY(preguntas.mensajes.empty());
}

// Each save writes over the copy of the save before the last and swaps the
// two names. Whatever stands at the spare's name, or shares the saved
// game's file, is never written through, and every save reads back whole.
void TstPartida::repuesto_data() {
    QTest::addColumn<QString>("forma");
    for (const char* forma : {"nada", "largo", "enlace", "roto", "fifo", "socket", "enlace-duro", "carpeta",
                              "carpeta-llena", "partida-enlazada"})
        QTest::newRow(forma) << forma;
}

void TstPartida::repuesto() {
    QFETCH(QString, forma);
    const QString carpeta = fstrCarpeta(Lugar::Datos);
    QVERIFY(!carpeta.isEmpty());
    const QString repuesto = carpeta + kRepuesto;
    const QByteArray r = QFile::encodeName(repuesto);
    const QString victima = mCache->path() + "/victima";
    const QString copia = mCache->path() + "/copia.ini";
    Escribir(victima, "de otro");
    if (test::EsEspecial(forma))
        QVERIFY(test::Plantar(forma, r, QFile::encodeName(victima), QFile::encodeName(mCache->path() + "/no-existe")));
    else if (forma == "largo")
        Escribir(repuesto, QByteArray(20000, 'x'));  // longer than any save: nothing of it may stay
    else if (forma == "enlace-duro")
        QCOMPARE(::link(QFile::encodeName(victima).constData(), r.constData()), 0);
    else if (forma == "carpeta")
        QVERIFY(QDir().mkdir(repuesto));
    else if (forma == "carpeta-llena")
        QVERIFY(QDir().mkpath(repuesto + "/dentro"));
    else if (forma == "partida-enlazada") {
        // The player keeps a hard link to the saved game: theirs stays as it was.
        Escribir(RutaPartida(), ArchivoNuevo());
        QCOMPARE(::link(QFile::encodeName(RutaPartida()).constData(), QFile::encodeName(copia).constData()), 0);
    }

    PreguntasGuion preguntas;
    PartidaGuardada partida(preguntas);
    Juego juego;
    for (int vez = 1; vez <= 4; ++vez) {
        juego.Colocar(2, vez % 3, 56 + vez);
        QVERIFY2(partida.GuardarPartida(juego), qPrintable(QString("guardado %1").arg(vez)));
        QCOMPARE(Leer(RutaPartida()), BytesPartida(juego));
    }
    QVERIFY(preguntas.mensajes.empty());
    QCOMPARE(Leer(victima), QByteArray("de otro"));
    if (forma == "partida-enlazada")
        QCOMPARE(Leer(copia), ArchivoNuevo());
    const struct stat st = Lstat(RutaPartida());
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    QCOMPARE(st.st_nlink, nlink_t(1));
    if (forma != "carpeta-llena") {
        const struct stat sr = Lstat(repuesto);
        QVERIFY(S_ISREG(sr.st_mode));
        QCOMPARE(sr.st_nlink, nlink_t(1));
    }
    QCOMPARE(Sobrantes(carpeta), QStringList());
}

void TstPartida::averias_data() {
    QTest::addColumn<QString>("preparar");  // what the folder holds before, for another user
    QTest::addColumn<QStringList>("ordenes");
    QTest::addColumn<QStringList>("salida");
    QTest::addColumn<QString>("enDisco");  // what the file restores to afterwards; "-" none, "*" not seen

    const QString a = "2=057.000.000";
    const QString noGuardada = "aviso a No se ha podido guardar la partida.";
    QTest::newRow("disco lleno (tmpfs)")
        << "" << QStringList{"tmpfs=16384", "guardar=" + a, "llenar", "guardar=2=000.058.000", "guardar=2=000.000.059",
                             "cargar", "vaciar", "guardar=2=060.000.000", "cargar"}
        << QStringList{"montado 1", "guardar 1", "lleno", "guardar 0", "guardar 0", "cargar 1 " + a, "vaciado 1",
                       "guardar 1", "cargar 1 2=060.000.000", noGuardada}
        << "*";
    QTest::newRow("limite de tamano a mitad del archivo")
        << "" << QStringList{"guardar=" + a, "limite=300", "guardar=2=000.058.000", "guardar=2=000.000.059", "cargar"}
        << QStringList{"guardar 1", "limite 1", "guardar 0", "guardar 0", "cargar 1 " + a, noGuardada} << a;
    QTest::newRow("limite de tamano cero")
        << "" << QStringList{"guardar=" + a, "limite=0", "guardar=2=000.058.000", "cargar"}
        << QStringList{"guardar 1", "limite 1", "guardar 0", "cargar 1 " + a, noGuardada} << a;
    QTest::newRow("sistema de archivos de solo lectura")
        << "" << QStringList{"enlazar", "guardar=" + a, "solo-lectura", "guardar=2=000.058.000", "guardar=2=000.000.059", "cargar"}
        << QStringList{"montado 1", "guardar 1", "montado 1", "guardar 0", "guardar 0", "cargar 1 " + a, noGuardada} << a;
    // The folder is the player's own: its mode is put back to 0700.
    QTest::newRow("otro usuario, carpeta de solo lectura")
        << "carpeta-0500" << QStringList{"cargar", "guardar=2=000.058.000", "cargar"}
        << QStringList{"cargar 1 " + a, "guardar 1", "cargar 1 2=000.058.000"} << "2=000.058.000";
    // The save is replaced by a rename in the player's own folder, which a
    // read-only file does not stop.
    QTest::newRow("otro usuario, partida de solo lectura")
        << "archivo-0400" << QStringList{"cargar", "guardar=2=000.058.000", "guardar=2=000.000.059", "cargar"}
        << QStringList{"cargar 1 " + a, "guardar 1", "guardar 1", "cargar 1 2=000.000.059"} << "2=000.000.059";
    QTest::newRow("otro usuario, base sin permiso de escritura")
        << "base-ajena" << QStringList{"guardar=2=000.058.000", "cargar"}
        << QStringList{"guardar 0", "cargar 0", noGuardada} << "-";
    QTest::newRow("otro usuario, carpeta de otro dueno")
        << "carpeta-ajena" << QStringList{"cargar", "guardar=2=000.058.000", "guardar=2=000.000.059"}
        << QStringList{"cargar 0", "guardar 0", "guardar 0", noGuardada} << a;
    QTest::newRow("otro usuario, partida ilegible")
        << "archivo-ilegible" << QStringList{"cargar", "guardar=2=000.058.000", "cargar"}
        << QStringList{"cargar 0", "guardar 1", "cargar 1 2=000.058.000",
                       "aviso a Se ha producido algún problema con la partida guardada."}
        << "2=000.058.000";
}

// Disks fill up, file systems turn read-only, folders and files end up with
// the wrong owner or mode. The game never crashes, says "No se ha podido
// guardar la partida." once, and the game saved before stays on disk whole.
void TstPartida::averias() {
    QFETCH(QString, preparar);
    QFETCH(QStringList, ordenes);
    QFETCH(QStringList, salida);
    QFETCH(QString, enDisco);

    const QString base = mCache->path() + "/base";
    const QString carpeta = base + "/Mirlavoz";
    const QString archivo = carpeta + "/Mirlavoz_Doblaje_1.ini";
    QVERIFY(QDir().mkpath(base));
    QStringList programa{PARTIDA_EN_APUROS};
    if (!preparar.isEmpty()) {
        // As root, modes do not stop a write: the writer runs as nobody.
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (::geteuid() != 0 || setpriv.isEmpty())
            QSKIP("hace falta ser root y tener setpriv para escribir como otro usuario");
        programa = QStringList{setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", "--"} + programa;
        QVERIFY(::chmod(QFile::encodeName(mCache->path()).constData(), 0755) == 0);
        const auto ajustar = [](const QString& ruta, uid_t dueno, mode_t modo) {
            const QByteArray r = QFile::encodeName(ruta);
            return ::chown(r.constData(), dueno, dueno) == 0 && ::chmod(r.constData(), modo) == 0;
        };
        const uid_t nadie = 65534;
        QVERIFY(ajustar(base, preparar == "base-ajena" ? 0 : nadie, 0755));
        if (preparar != "base-ajena") {
            QVERIFY(QDir().mkpath(carpeta));
            Juego juego;
            mirlavoz::test::PonerEstado(juego, "2=057.000.000");
            Escribir(archivo, BytesPartida(juego));
            const bool carpetaSuya = preparar != "carpeta-ajena";
            const bool archivoSuyo = carpetaSuya && preparar != "archivo-ilegible";
            QVERIFY(ajustar(archivo, archivoSuyo ? nadie : 0, preparar == "archivo-0400" ? 0400 : 0600));
            QVERIFY(ajustar(carpeta, carpetaSuya ? nadie : 0, preparar == "carpeta-0500" ? 0500 : 0700));
        }
    }

    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CACHE_HOME", base);
    env.insert("XDG_DATA_HOME", base);
    hijo.setProcessEnvironment(env);
    const QString ejecutable = programa.takeFirst();
    hijo.start(ejecutable, programa + ordenes);
    QVERIFY(hijo.waitForFinished(30000));
    const QByteArray errores = hijo.readAllStandardError();
    QStringList lineas;
    for (const QByteArray& l : hijo.readAllStandardOutput().split('\n'))
        if (!l.trimmed().isEmpty())
            lineas << QString::fromUtf8(l.trimmed());
    if (lineas.contains("montado 0"))
        QSKIP("aquí no se puede montar un sistema de archivos (hace falta CAP_SYS_ADMIN)");
    QCOMPARE(hijo.exitStatus(), QProcess::NormalExit);  // no crash
    QVERIFY2(hijo.exitCode() == 0, errores.constData());
    QCOMPARE(lineas, salida);

    if (enDisco == "*")
        return;
    QCOMPARE(QFile::exists(archivo), enDisco != "-");
    if (enDisco != "-") {
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        Juego juego;
        QVERIFY(LeerPartida(f.readAll(), juego));
        QCOMPARE(mirlavoz::test::Estado(juego), enDisco);
        // A failed save leaves no temporary file behind.
        QCOMPARE(Sobrantes(carpeta), QStringList());
    }
}

void TstPartida::carpetaHostil_data() {
    QTest::addColumn<QString>("nombre");  // the game's file: "partida", "clip" or "llamada"
    QTest::addColumn<QString>("forma");   // what someone left there
    for (const char* nombre : {"partida", "clip", "llamada"}) {
        for (const char* forma : {"enlace", "roto", "fifo", "socket", "ajeno", "carpeta-0777", "cambiada"})
            QTest::newRow(qPrintable(QString("%1, %2").arg(nombre, forma))) << nombre << forma;
    }
}

// Someone else's hand in the work folder: a link to a victim file at one of
// the game's names, a dangling link, a FIFO, a socket, another user's file
// (a hard link to the victim), a folder left open to all with things planted
// in it, or the folder swapped for a link to another folder once the game
// has checked it. The victim keeps its bytes and mode, nothing is made where
// a link points, and the game's own file comes out right.
void TstPartida::carpetaHostil() {
    QFETCH(QString, nombre);
    QFETCH(QString, forma);
    const bool comoRoot = ::geteuid() == 0;
    if ((forma == "ajeno" || forma == "carpeta-0777") && !comoRoot)
        QSKIP("hace falta ser root para dejar archivos de otro usuario");
    const QString base = nombre == "clip" ? cache() : datos();
    const QString carpeta = base + "/Mirlavoz/";
    const QString archivo = nombre == "partida" ? "Mirlavoz_Doblaje_1.ini"
                            : nombre == "clip"  ? "Mirlavoz_Doblaje_1_07.wav"
                                                : kLlamada;
    const QByteArray ruta = QFile::encodeName(carpeta + archivo);
    const QString victima = mCache->path() + "/victima";
    const QByteArray contenidoVictima = ConLinea(ArchivoNuevo(), 3, "000.057.000");  // a file the game would take
    const QString roto = mCache->path() + "/no-existe";
    Escribir(victima, contenidoVictima);
    QVERIFY(::chmod(QFile::encodeName(victima).constData(), 0640) == 0);
    QVERIFY(!fstrCarpeta(nombre == "clip" ? Lugar::Cache : Lugar::Datos).isEmpty());

    QString real = carpeta;  // where the game's folder ends up
    const QString otra = mCache->path() + "/otra";
    if (test::EsEspecial(forma))
        QVERIFY(test::Plantar(forma, ruta, QFile::encodeName(victima), QFile::encodeName(roto)));
    else if (forma == "ajeno") {
        QVERIFY(::chown(QFile::encodeName(victima).constData(), 65534, 65534) == 0);
        QCOMPARE(::link(QFile::encodeName(victima).constData(), ruta.constData()), 0);
    } else if (forma == "carpeta-0777") {
        const QByteArray c = QFile::encodeName(carpeta);
        QCOMPARE(::chmod(c.constData(), 0777), 0);
        QCOMPARE(::symlink(QFile::encodeName(victima).constData(), ruta.constData()), 0);
        QCOMPARE(::symlink(QFile::encodeName(victima).constData(), (c + "Mirlavoz_Doblaje_1_01.wav").constData()), 0);
        QCOMPARE(::lchown((c + "Mirlavoz_Doblaje_1_01.wav").constData(), 65534, 65534), 0);
        QCOMPARE(::mkfifo((c + "tubo").constData(), 0666), 0);
        Escribir(carpeta + "plantado.txt", "de otro");
        QCOMPARE(::chown((c + "plantado.txt").constData(), 65534, 65534), 0);
        Escribir(carpeta + "nota.txt", "del jugador");
    } else {
        // Between the check and the first use, the folder goes and a link to
        // another folder, holding a victim at the game's name, takes its place.
        QVERIFY(QDir().mkpath(otra));
        QCOMPARE(::symlink(QFile::encodeName(victima).constData(), QFile::encodeName(otra + "/" + archivo).constData()), 0);
        real = base + "/Mirlavoz-movida/";
        auto hecho = std::make_shared<bool>(false);
        CarpetaTrabajo::PonerEnganche([=](const QString& ruta) {
            if (*hecho || ruta != carpeta)
                return;
            *hecho = true;
            QVERIFY(QDir().rename(carpeta, real));
            QVERIFY(QFile::link(otra, fstrBarra(carpeta, true)));
        });
    }

    QByteArray esperado;
    PreguntasGuion preguntas;
    std::unique_ptr<Guardia> guardia;
    if (nombre == "partida") {
        PartidaGuardada partida(preguntas);
        Juego juego;
        QVERIFY(!partida.fbolNuevaPartida(juego));  // nothing of ours to restore
        QCOMPARE(mirlavoz::test::Estado(juego), QString());
        juego.Colocar(2, 1, 58);
        QVERIFY(partida.GuardarPartida(juego));
        juego.Colocar(2, 2, 59);
        QVERIFY(partida.GuardarPartida(juego));
        esperado = BytesPartida(juego);
    } else if (nombre == "clip") {
        // What the clip store does: use the file if it is ours and right,
        // else write it afresh.
        CarpetaTrabajo clips(Lugar::Cache);
        QVERIFY(clips.Abrir());
        QByteArray hay;
        QVERIFY(clips.Leer(archivo, 1 << 20, hay) != CarpetaTrabajo::Lectura::Leida);
        esperado = "RIFF....WAVE";
        QVERIFY(clips.Escribir(archivo, esperado, false));
    } else {
        // The game's own socket, in the game's own folder, which it holds
        // locked (a swapped folder is refused outright).
        guardia = std::make_unique<Guardia>();
        QVERIFY(guardia->Tomar());
        const int fd = ::open(QFile::encodeName(real + kCerrojo).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), -1);
        QCOMPARE(errno, EWOULDBLOCK);
        ::close(fd);
    }

    QCOMPARE(Leer(victima), contenidoVictima);
    struct stat st = Lstat(victima);
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(st.st_nlink, nlink_t(1));  // the hard link at the game's name is gone
    QVERIFY(!QFileInfo::exists(roto));
    st = Lstat(real + archivo);
    QVERIFY(nombre == "llamada" ? S_ISSOCK(st.st_mode) : S_ISREG(st.st_mode));
    QCOMPARE(st.st_uid, ::geteuid());
    if (!esperado.isEmpty())
        QCOMPARE(Leer(real + archivo), esperado);
    QCOMPARE(Lstat(real).st_mode & 07777, mode_t(0700));
    if (forma == "carpeta-0777") {
        QStringList hay = QDir(real).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        hay.removeAll(archivo);
        hay.removeAll(kRepuesto);
        hay.removeAll(kCerrojo);
        QCOMPARE(hay, QStringList{"nota.txt"});
    }
    if (forma == "cambiada")
        QVERIFY(QFileInfo(otra + "/" + archivo).isSymLink());
}

void TstPartida::xdg_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("valor");       // "~" stands for the test's folder
    QTest::addColumn<QByteArray>("esperado");    // the folder made, relative to the test's folder
    QTest::newRow("datos absoluto") << QByteArray("XDG_DATA_HOME") << QByteArray("~/d") << QByteArray("d/Mirlavoz");
    QTest::newRow("datos con barra final") << QByteArray("XDG_DATA_HOME") << QByteArray("~/d/") << QByteArray("d/Mirlavoz");
    QTest::newRow("datos vacio") << QByteArray("XDG_DATA_HOME") << QByteArray("") << QByteArray("casa/.local/share/Mirlavoz");
    QTest::newRow("datos relativo, ignorado") << QByteArray("XDG_DATA_HOME") << QByteArray("rel") << QByteArray("casa/.local/share/Mirlavoz");
    QTest::newRow("datos con barra invertida") << QByteArray("XDG_DATA_HOME") << QByteArray("~/d\\") << QByteArray("d\\/Mirlavoz");
    QTest::newRow("datos no UTF-8") << QByteArray("XDG_DATA_HOME") << QByteArray("~/d\xff\xfe") << QByteArray("d\xff\xfe/Mirlavoz");
    QTest::newRow("cache relativo, ignorado") << QByteArray("XDG_CACHE_HOME") << QByteArray("./c") << QByteArray("casa/.cache/Mirlavoz");
    QTest::newRow("cache con barra invertida") << QByteArray("XDG_CACHE_HOME") << QByteArray("~/c\\") << QByteArray("c\\/Mirlavoz");
    QTest::newRow("cache no UTF-8") << QByteArray("XDG_CACHE_HOME") << QByteArray("~/c\xe9") << QByteArray("c\xe9/Mirlavoz");
}

// The base folders follow the XDG rules: a relative value is ignored, a
// backslash is an ordinary character, and the bytes are taken as they are.
// A saved game written there is found again by the next start.
void TstPartida::xdg() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, valor);
    QFETCH(QByteArray, esperado);
    const QByteArray raiz = QFile::encodeName(mCache->path());
    qputenv("HOME", raiz + "/casa");
    qputenv(variable.constData(), valor.replace('~', raiz));
    // The current folder is where a relative value would land.
    const QString antes = QDir::currentPath();
    QVERIFY(QDir::setCurrent(mCache->path()));
    const auto volver = qScopeGuard([&] { QDir::setCurrent(antes); });

    const QByteArray carpeta = raiz + '/' + esperado;
    const bool datosJuego = variable == "XDG_DATA_HOME";
    QVERIFY(!fstrCarpeta(datosJuego ? Lugar::Datos : Lugar::Cache).isEmpty());
    struct stat st {};
    QCOMPARE(::lstat(carpeta.constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QVERIFY(!QFileInfo::exists(mCache->path() + "/rel") && !QFileInfo::exists(mCache->path() + "/c"));
    if (!datosJuego)
        return;
    PreguntasGuion preguntas;
    Juego juego;
    juego.Colocar(2, 1, 57);
    QVERIFY(PartidaGuardada(preguntas).GuardarPartida(juego));
    QCOMPARE(::lstat((carpeta + "/Mirlavoz_Doblaje_1.ini").constData(), &st), 0);
    Juego otro;
    QVERIFY(PartidaGuardada(preguntas).fbolNuevaPartida(otro));
    QCOMPARE(mirlavoz::test::Estado(otro), QString("2=000.057.000"));
    QVERIFY(preguntas.mensajes.empty());
}

void TstPartida::migracion_data() {
    QTest::addColumn<QString>("antigua");  // saved game at the old place: "" none
    QTest::addColumn<QString>("nueva");    // and at the new one
    QTest::addColumn<QString>("estado");   // what the start restores
    QTest::newRow("solo en el sitio antiguo") << "2=000.057.000" << "" << "2=000.057.000";
    QTest::newRow("en ninguno") << "" << "" << "";
    QTest::newRow("en los dos: vale la nueva") << "2=000.057.000" << "3=000.000.000.058" << "3=000.000.000.058";
    // What a move cut short between its copy and the removal leaves.
    QTest::newRow("en los dos, la misma") << "3=000.000.000.058" << "3=000.000.000.058" << "3=000.000.000.058";
    QTest::newRow("antigua dañada") << "-" << "" << "";
    QTest::newRow("enlace en el sitio antiguo") << "enlace" << "" << "";
}

// A saved game of the first release, in the cache folder, moves once to the
// data folder, bytes unchanged; it never replaces a saved game there, and
// once one is there it never comes back: the same bytes left at the old
// place go, other bytes are set aside beside them.
void TstPartida::migracion() {
    QFETCH(QString, antigua);
    QFETCH(QString, nueva);
    QFETCH(QString, estado);
    const QString vieja = fstrCarpeta(Lugar::Cache) + "Mirlavoz_Doblaje_1.ini";
    const QString victima = mCache->path() + "/victima";
    QByteArray bytesAntiguos;
    if (antigua == "enlace") {
        Escribir(victima, "otra cosa");
        QVERIFY(QFile::link(victima, vieja));
    } else if (!antigua.isEmpty()) {
        Juego j;
        mirlavoz::test::PonerEstado(j, antigua == "-" ? "" : antigua);
        // As the first release wrote it, stale flag and all; as this one
        // wrote it, for the copy a cut move left.
        bytesAntiguos = antigua == "-"     ? ArchivoNuevo().chopped(4)
                        : antigua == nueva ? BytesPartida(j)
                                           : ConLinea(BytesPartida(j), 80, "S");
        Escribir(vieja, bytesAntiguos);
    }
    QByteArray bytesNuevos;
    if (!nueva.isEmpty()) {
        Juego j;
        mirlavoz::test::PonerEstado(j, nueva);
        bytesNuevos = BytesPartida(j);
        Escribir(RutaPartida(), bytesNuevos);
    }

    PreguntasGuion preguntas;
    PartidaGuardada partida(preguntas);
    Juego juego;
    QCOMPARE(partida.fbolNuevaPartida(juego), !estado.isEmpty());
    QCOMPARE(mirlavoz::test::Estado(juego), estado);
    if (antigua == "enlace") {
        QCOMPARE(Leer(victima), QByteArray("otra cosa"));
        QVERIFY(!QFileInfo::exists(RutaPartida()));
    } else if (!nueva.isEmpty()) {
        QCOMPARE(Leer(RutaPartida()), bytesNuevos);
        QVERIFY(!QFileInfo::exists(vieja));
        const QString apartada = fstrCarpeta(Lugar::Cache) + kArchivoAntiguo;
        QCOMPARE(QFileInfo::exists(apartada), antigua != nueva);
        if (antigua != nueva)
            QCOMPARE(Leer(apartada), bytesAntiguos);
    } else if (antigua == "-") {
        QVERIFY(!QFileInfo::exists(vieja));
        QCOMPARE(Leer(carpetaEsperada() + QString::fromUtf8(kArchivoDanado)), bytesAntiguos);
    } else if (!antigua.isEmpty()) {
        QVERIFY(!QFileInfo::exists(vieja));
        QCOMPARE(Leer(RutaPartida()), bytesAntiguos);
    }
    QCOMPARE(preguntas.mensajes.size(), size_t(antigua == "-" ? 1 : 0));
    // A second start finds the same.
    Juego otra;
    QCOMPARE(PartidaGuardada(preguntas).fbolNuevaPartida(otra), !estado.isEmpty());
    QCOMPARE(mirlavoz::test::Estado(otra), estado);
    // Starting afresh as the README says, by deleting the saved game: no
    // older game comes back.
    QFile::remove(RutaPartida());
    Juego tercera;
    QVERIFY(!PartidaGuardada(preguntas).fbolNuevaPartida(tercera));
}

// The move from the old place killed just before each of its writes,
// renames, links, removals and syncs: the next start finishes it, the game
// is there once, whole, and once it is deleted to start afresh nothing
// brings it back.
void TstPartida::migracionCortada() {
    const QString vieja = fstrCarpeta(Lugar::Cache) + kArchivoPartida;
    Juego j;
    mirlavoz::test::PonerEstado(j, "2=000.057.000");
    const QByteArray bytes = ConLinea(BytesPartida(j), 80, "S");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CACHE_HOME", cache());
    env.insert("XDG_DATA_HOME", datos());
    const auto arrancar = [&](const QString& matar) {
        QProcess hijo;
        QProcessEnvironment e = env;
        if (!matar.isEmpty()) {
            e.insert("LD_PRELOAD", MATAR_EN);
            e.insert("MIRLAVOZ_MATAR", matar);
            e.insert("ASAN_OPTIONS", e.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        }
        hijo.setProcessEnvironment(e);
        hijo.start(PARTIDA_EN_APUROS, {"cargar"});
        hijo.waitForFinished(30000);
        const bool muerto = hijo.exitStatus() == QProcess::CrashExit;
        return std::make_pair(muerto, QString::fromLatin1(hijo.readAllStandardOutput().trimmed()));
    };
    int muertes = 0;
    for (const char* llamada : {"write", "fsync", "renameat", "renameat2", "linkat", "unlinkat"}) {
        for (int vez = 1;; ++vez) {
            QVERIFY(QDir(carpetaEsperada()).removeRecursively());
            Escribir(vieja, bytes);
            const QString donde = QString("%1 %2").arg(llamada).arg(vez);
            const auto [muerto, salida] = arrancar(donde);
            if (!muerto) {
                QCOMPARE(salida, QString("cargar 1 2=000.057.000"));
                break;
            }
            ++muertes;
            QCOMPARE(arrancar({}).second, QString("cargar 1 2=000.057.000"));
            QVERIFY2(!QFileInfo::exists(vieja), qPrintable(donde));
            QVERIFY2(!QFileInfo::exists(fstrCarpeta(Lugar::Cache) + kArchivoAntiguo), qPrintable(donde));
            QCOMPARE(Leer(RutaPartida()), bytes);
            QCOMPARE(Sobrantes(carpetaEsperada()), QStringList());
            QVERIFY(QFile::remove(RutaPartida()));
            QCOMPARE(arrancar({}).second, QString("cargar 0"));
        }
    }
    qInfo() << "cortes" << muertes;
    QVERIFY(muertes >= 6);  // the copy, its sync, the rename, the folder's sync, the two removals
}

// A damaged file is set aside at the next free name when something that
// cannot be removed stands at kArchivoDanado; when no name is free it stays
// where it is, and no save writes over it. Its bytes are never lost.
void TstPartida::apartadaOcupada_data() {
    QTest::addColumn<int>("ocupados");  // kArchivoDanado, then .1, .2...: non-empty folders
    QTest::addColumn<QString>("donde");  // where the bytes end up
    QTest::newRow("carpeta llena en .dañada") << 1 << "Mirlavoz_Doblaje_1.ini.dañada.1";
    QTest::newRow(".dañada y .dañada.1 ocupados") << 2 << "Mirlavoz_Doblaje_1.ini.dañada.2";
    QTest::newRow("todos los nombres ocupados") << 100 << "Mirlavoz_Doblaje_1.ini";
}

void TstPartida::apartadaOcupada() {
    QFETCH(int, ocupados);
    QFETCH(QString, donde);
    QVERIFY(!fstrCarpeta(Lugar::Datos).isEmpty());
    const QString danada = carpetaEsperada() + QString::fromUtf8(kArchivoDanado);
    for (int n = 0; n < ocupados; ++n)
        QVERIFY(QDir().mkpath((n == 0 ? danada : danada + "." + QString::number(n)) + "/dentro"));
    const QByteArray bytes = ConLinea(ArchivoNuevo(), 41, "000.0");
    Escribir(RutaPartida(), bytes);

    PreguntasGuion preguntas;
    PartidaGuardada partida(preguntas);
    Juego juego;
    QVERIFY(!partida.fbolNuevaPartida(juego));
    for (int vez = 1; vez <= 3; ++vez) {
        juego.Colocar(2, vez % 3, 56 + vez);
        QCOMPARE(partida.GuardarPartida(juego), ocupados < 100);
    }
    QCOMPARE(Leer(carpetaEsperada() + donde), bytes);
    QCOMPARE(preguntas.mensajes.size(), size_t(ocupados < 100 ? 1 : 2));
    QCOMPARE(preguntas.mensajes[0].texto, std::string(kMensajePartidaDanada));
    if (ocupados == 100)
        QCOMPARE(preguntas.mensajes[1].texto, std::string(kMensajeNoGuardada));
    else
        QCOMPARE(Leer(RutaPartida()), BytesPartida(juego));
    QVERIFY(QFileInfo::exists(danada + "/dentro"));
}

// Something foreign at one of the game's names that cannot be removed: a
// folder with things in it, the player's own or, in a folder left open to
// all, another user's. The player is told once, with its path; it is never
// called damaged, and it stays as it was.
void TstPartida::ajenoQueNoSeQuita_data() {
    QTest::addColumn<QString>("nombre");  // "partida", "llamada" or "cerrojo antiguo"
    QTest::addColumn<bool>("deOtro");     // another user's, in a folder left 0777
    QTest::newRow("partida, carpeta del jugador") << "partida" << false;
    QTest::newRow("partida, carpeta de otro en carpeta abierta") << "partida" << true;
    QTest::newRow("llamada, carpeta del jugador") << "llamada" << false;
    QTest::newRow("llamada, carpeta de otro en carpeta abierta") << "llamada" << true;
    QTest::newRow("cerrojo antiguo, carpeta de otro en carpeta abierta") << "cerrojo antiguo" << true;
}

void TstPartida::ajenoQueNoSeQuita() {
    QFETCH(QString, nombre);
    QFETCH(bool, deOtro);
    if (deOtro && ::geteuid() != 0)
        QSKIP("hace falta ser root para dejar carpetas de otro usuario");
    QVERIFY(!fstrCarpeta(Lugar::Datos).isEmpty());
    const QString archivo = nombre == "partida" ? kArchivoPartida : nombre == "llamada" ? kLlamada : "Mirlavoz_Doblaje_1.lock";
    const QString ruta = carpetaEsperada() + archivo;
    QVERIFY(QDir().mkpath(ruta));
    Escribir(ruta + "/dentro", "suyo");
    if (deOtro) {
        for (const QString& r : {ruta + "/dentro", ruta})
            QCOMPARE(::chown(QFile::encodeName(r).constData(), 65534, 65534), 0);
        QCOMPARE(::chmod(QFile::encodeName(ruta).constData(), 0700), 0);
        QCOMPARE(::chmod(QFile::encodeName(carpetaEsperada()).constData(), 0777), 0);
    }

    PreguntasGuion preguntas;
    if (nombre == "partida") {
        PartidaGuardada partida(preguntas);
        Juego juego;
        QVERIFY(!partida.fbolNuevaPartida(juego));
        juego.Colocar(2, 1, 58);
        QVERIFY(!partida.GuardarPartida(juego));
        QVERIFY(!partida.GuardarPartida(juego));
        QCOMPARE(preguntas.mensajes.size(), size_t(1));
        QCOMPARE(preguntas.mensajes[0].tipo, 'a');
        QCOMPARE(QString::fromStdString(preguntas.mensajes[0].texto), QString::fromUtf8(kMensajePartidaOcupada).arg(ruta));
    } else {
        Guardia guardia;
        QSignalSpy sinLlamada(&guardia, &Guardia::sinLlamada);
        QVERIFY(guardia.Tomar());
        guardia.Escuchar();
        QCOMPARE(sinLlamada.size(), nombre == "llamada" ? 1 : 0);
        if (nombre == "llamada") {
            QCOMPARE(sinLlamada[0][0].value<Guardia::Estorbo>(), Guardia::Estorbo::Ocupada);
            QCOMPARE(sinLlamada[0][1].toString(), ruta);
        }
        // Nothing at another name takes the lock off.
        const int fd = ::open(QFile::encodeName(carpetaEsperada() + kCerrojo).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), -1);
        ::close(fd);
    }
    QCOMPARE(Leer(ruta + "/dentro"), QByteArray("suyo"));
    QCOMPARE(Lstat(carpetaEsperada()).st_mode & 07777, mode_t(0700));
}

// Saves handed to the writer thread: in order, the newest wins, a failure is
// told once on this thread, and a restart or the end waits for them.
void TstPartida::guardarSinEsperar_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("la ultima gana") << "orden";
    QTest::newRow("fallo una vez") << "fallo";
    QTest::newRow("reiniciar espera") << "reiniciar";
    QTest::newRow("el final espera") << "final";
}

void TstPartida::guardarSinEsperar() {
    QFETCH(QString, caso);
    // Records the thread each message is told on.
    struct Hilos : PreguntasGuion {
        using PreguntasGuion::PreguntasGuion;
        void advertir(const std::string& texto) override {
            PreguntasGuion::advertir(texto);
            enVentana.push_back(QThread::currentThread() == qApp->thread());
        }
        std::vector<bool> enVentana;
    } preguntas({true});
    Juego juego;
    if (caso == "final") {
        {
            PartidaGuardada partida(preguntas);
            juego.Colocar(2, 0, 57);
            partida.GuardarSinEsperar(juego);
        }
        QCOMPARE(Leer(RutaPartida()), BytesPartida(juego));
        QVERIFY(preguntas.mensajes.empty());
        return;
    }
    PartidaGuardada partida(preguntas);
    if (caso == "orden") {
        for (int k = 1; k <= 20; ++k) {
            juego.Colocar(1 + k % 3, k % 2, k);
            partida.GuardarSinEsperar(juego);
        }
        QVERIFY(partida.EsperarGuardado());
        QCOMPARE(Leer(RutaPartida()), BytesPartida(juego));
        QVERIFY(preguntas.mensajes.empty());
    } else if (caso == "fallo") {
        const QString buena = datos();
        const QString mala = mCache->path() + "/no-es-carpeta";
        Escribir(mala, "x");
        qputenv("XDG_DATA_HOME", QFile::encodeName(mala));
        partida.GuardarSinEsperar(juego);
        // Told through the event loop, with no wait asked for.
        QTRY_COMPARE(preguntas.mensajes.size(), size_t(1));
        partida.GuardarSinEsperar(juego);
        QVERIFY(!partida.EsperarGuardado());
        QCOMPARE(preguntas.mensajes.size(), size_t(1));
        qputenv("XDG_DATA_HOME", QFile::encodeName(buena));
        partida.GuardarSinEsperar(juego);
        QVERIFY(partida.EsperarGuardado());
        qputenv("XDG_DATA_HOME", QFile::encodeName(mala));
        partida.GuardarSinEsperar(juego);
        QVERIFY(!partida.EsperarGuardado());
        QCOMPARE(preguntas.mensajes.size(), size_t(2));
        QCOMPARE(preguntas.mensajes[1].texto, std::string("No se ha podido guardar la partida."));
        QCOMPARE(preguntas.enVentana, (std::vector<bool>{true, true}));
        qputenv("XDG_DATA_HOME", QFile::encodeName(buena));
    } else {
        juego.Colocar(2, 0, 57);
        partida.GuardarSinEsperar(juego);
        QVERIFY(partida.Reiniciar(juego));
        QVERIFY(partida.EsperarGuardado());
        QVERIFY(!QFile::exists(RutaPartida()));
        QCOMPARE(mirlavoz::test::Estado(juego), QString());
    }
}

QTEST_GUILESS_MAIN(TstPartida)
#include "tst_partida.moc"
