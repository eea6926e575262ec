// SPDX-License-Identifier: GPL-3.0-or-later
// Extraction of the clips to the work folder and the press-again-to-stop
// button, with a playback service that plays nothing.

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "plantar.h"
#include "reproductor_falso.h"
#include "sonido.h"
#include "wav.h"

using namespace mirlavoz;
using mirlavoz::test::ReproductorFalso;

namespace {
// Every clip different, so a mix-up shows.
QByteArray BytesDe(int clip) { return test::Tono(0.25, 200 + 10 * clip); }

void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(datos), datos.size());
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ino_t Inodo(const QString& ruta) {
    struct stat st {};
    return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 ? st.st_ino : 0;
}

// The immutable flag stops even root from adding files to a folder; false
// where the file system or our privileges do not allow it.
bool Inmutable(const QString& carpeta, bool activar) {
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = activar ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Runs the rest of the scope as user nobody, for the checks that root's
// privileges would hide; the saved user id brings root back.
class ComoNadie {
public:
    ComoNadie() : mOk(::geteuid() == 0 && ::setresgid(65534, 65534, 0) == 0 && ::setresuid(65534, 65534, 0) == 0) {}
    ~ComoNadie() {
        if (mOk && (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0))
            qFatal("could not become root again");
    }
    bool ok() const { return mOk; }

private:
    bool mOk;
};

// Counts the warnings the code under test gives.
int gAvisos = 0;
QtMessageHandler gAnterior = nullptr;
void ContarAvisos(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (tipo == QtWarningMsg)
        ++gAvisos;
    gAnterior(tipo, contexto, texto);
}
}  // namespace

class TstSonido : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nombreDelArchivo_data();
    void nombreDelArchivo();
    void primeraPulsacionExtraeYReproduce();
    void otraPartidaReusaElArchivo();
    void archivoDanadoSeRepara_data();
    void archivoDanadoSeRepara();
    void archivoAjenoSeReemplaza_data();
    void archivoAjenoSeReemplaza();
    void limiteDeTamanoSilencio();
    void carpetaVaciadaEnPartida();
    void pulsarDeNuevoParaYLuegoEmpieza();
    void rechazoPorOtroSonidoLoPara();
    void pararSonidoParaLoQueSuene();
    void clipInexistenteNoSuena_data();
    void clipInexistenteNoSuena();
    void sinCarpetaNoSuenaNiFalla();
    void sinEscrituraSilencioYUnAviso_data();
    void sinEscrituraSilencioYUnAviso();

private:
    QString carpeta() const { return mCache->path() + "/Mirlavoz/"; }
    QString archivo(int n) const { return carpeta() + QStringLiteral("Mirlavoz_Doblaje_1_%1.wav").arg(n, 2, 10, QChar('0')); }

    std::unique_ptr<QTemporaryDir> mCache;
    QString mInmutable;  // folder to release in cleanup, even after a failure
};

void TstSonido::init() {
    mCache = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(mCache->path()));
    gAvisos = 0;
    gAnterior = qInstallMessageHandler(ContarAvisos);
}

void TstSonido::cleanup() {
    qInstallMessageHandler(gAnterior);
    if (!mInmutable.isEmpty())
        Inmutable(mInmutable, false);
    mInmutable.clear();
    rlimit sin {RLIM_INFINITY, RLIM_INFINITY};
    ::getrlimit(RLIMIT_FSIZE, &sin);
    sin.rlim_cur = sin.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &sin);
    mCache.reset();
}

void TstSonido::nombreDelArchivo_data() {
    QTest::addColumn<int>("clip");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("primer doblador") << 1 << "Mirlavoz_Doblaje_1_01.wav";
    QTest::newRow("doblador 7") << 7 << "Mirlavoz_Doblaje_1_07.wav";
    QTest::newRow("doblador 40") << 40 << "Mirlavoz_Doblaje_1_40.wav";
    QTest::newRow("sintonía de doblador") << 41 << "Mirlavoz_Doblaje_1_41.wav";
    QTest::newRow("sintonía final") << 42 << "Mirlavoz_Doblaje_1_42.wav";
}

// The file name carries the clip id with two digits, in the work folder.
void TstSonido::nombreDelArchivo() {
    QFETCH(int, clip);
    QFETCH(QString, nombre);
    ReproductorFalso reproductor;
    Sonido sonido(reproductor, BytesDe);
    sonido.ReproducirSonido(clip);
    QCOMPARE(reproductor.registro, QStringList{"play " + nombre});
    QCOMPARE(QDir(carpeta()).entryList(QDir::Files), QStringList{nombre});
}

void TstSonido::primeraPulsacionExtraeYReproduce() {
    ReproductorFalso reproductor;
    Sonido sonido(reproductor, BytesDe);
    QVERIFY(!QFile::exists(archivo(7)));
    sonido.ReproducirSonido(7);
    QCOMPARE(Leer(archivo(7)), BytesDe(7));
    QCOMPARE(reproductor.peticiones.size(), size_t(1));
    // Handed over through the folder the game checked, by the clip's name.
    QCOMPARE(QFileInfo(reproductor.peticiones[0].ruta).fileName(), QString("Mirlavoz_Doblaje_1_07.wav"));
    QCOMPARE(reproductor.peticiones[0].contenido, BytesDe(7));
    // Only the clip asked for is written.
    QCOMPARE(QDir(carpeta()).entryList(QDir::Files), QStringList{"Mirlavoz_Doblaje_1_07.wav"});
}

// A later run finds the file intact and uses it as it is, without rewriting it.
void TstSonido::otraPartidaReusaElArchivo() {
    {
        ReproductorFalso reproductor;
        Sonido sonido(reproductor, BytesDe);
        sonido.ReproducirSonido(7);
    }
    QFile f(archivo(7));
    QVERIFY(f.open(QIODevice::ReadWrite));
    const QDateTime antigua(QDate(2001, 2, 3), QTime(4, 5, 6));
    QVERIFY(f.setFileTime(antigua, QFileDevice::FileModificationTime));
    f.close();
    const ino_t inodo = Inodo(archivo(7));

    ReproductorFalso reproductor;
    Sonido sonido(reproductor, BytesDe);
    sonido.ReproducirSonido(7);
    QCOMPARE(reproductor.peticiones.size(), size_t(1));
    QCOMPARE(reproductor.peticiones[0].contenido, BytesDe(7));
    QCOMPARE(Inodo(archivo(7)), inodo);
    QCOMPARE(QFileInfo(archivo(7)).lastModified(), antigua);
}

void TstSonido::archivoDanadoSeRepara_data() {
    QTest::addColumn<QString>("dano");
    QTest::newRow("un byte cambiado") << "byte";
    QTest::newRow("recortado") << "corto";
    QTest::newRow("vacío") << "vacio";
    QTest::newRow("con bytes de más") << "largo";
    QTest::newRow("otro clip") << "otro";
    QTest::newRow("carpeta vacía en su lugar") << "carpeta";
}

// A file damaged after it was written is put right before it plays, instead
// of keeping that clip silent for ever.
void TstSonido::archivoDanadoSeRepara() {
    QFETCH(QString, dano);
    {
        ReproductorFalso reproductor;
        Sonido sonido(reproductor, BytesDe);
        sonido.ReproducirSonido(7);
    }
    QByteArray danado = BytesDe(7);
    if (dano == "byte")
        danado[danado.size() / 2] = char(danado[danado.size() / 2] ^ 0x55);
    else if (dano == "corto")
        danado.chop(100);
    else if (dano == "vacio")
        danado.clear();
    else if (dano == "largo")
        danado += "basura";
    else if (dano == "otro")
        danado = BytesDe(8);
    if (dano == "carpeta") {
        QVERIFY(QFile::remove(archivo(7)));
        QVERIFY(QDir().mkdir(archivo(7)));
    } else {
        Escribir(archivo(7), danado);
    }

    ReproductorFalso reproductor;
    Sonido sonido(reproductor, BytesDe);
    sonido.ReproducirSonido(7);
    QCOMPARE(Leer(archivo(7)), BytesDe(7));
    QCOMPARE(reproductor.peticiones.size(), size_t(1));
    QCOMPARE(reproductor.peticiones[0].contenido, BytesDe(7));
    QCOMPARE(gAvisos, 0);
}

void TstSonido::archivoAjenoSeReemplaza_data() {
    QTest::addColumn<QString>("forma");  // what stands at the clip's name
    QTest::newRow("enlace a un archivo ajeno") << "enlace";
    QTest::newRow("enlace roto") << "roto";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("socket") << "socket";
    QTest::newRow("archivo de otro usuario") << "ajeno";
    QTest::newRow("archivo propio de modo 000") << "000";
}

// Whatever stands at a clip's name that the game cannot use as its own is
// replaced by the real clip, which plays; a link's target is never touched.
void TstSonido::archivoAjenoSeReemplaza() {
    QFETCH(QString, forma);
    const QString victima = mCache->path() + "/victima";
    Escribir(victima, "no es del juego");
    QVERIFY(::chmod(QFile::encodeName(victima).constData(), 0640) == 0);
    const QByteArray clip = QFile::encodeName(archivo(7));
    const QByteArray roto = QFile::encodeName(mCache->path() + "/no-existe");
    std::unique_ptr<ComoNadie> nadie;
    QCOMPARE(fstrCarpeta(Lugar::Cache), carpeta());
    if (test::EsEspecial(forma))
        QVERIFY(test::Plantar(forma, clip, QFile::encodeName(victima), roto));
    else if (forma == "ajeno") {
        Escribir(archivo(7), BytesDe(7));  // the right bytes, but not ours
        if (::chown(clip.constData(), 65534, 65534) != 0)
            QSKIP("hace falta ser root para dar un archivo a otro usuario");
    } else {
        // As root a mode does not stop a read: the game runs as nobody here.
        if (::geteuid() == 0) {
            const QByteArray raiz = QFile::encodeName(mCache->path());
            if (::chown(raiz.constData(), 65534, 65534) != 0 ||
                ::chown(QFile::encodeName(carpeta()).constData(), 65534, 65534) != 0)
                QSKIP("root sin el usuario 65534 (un espacio de nombres sin él): nadie a quien un modo 000 impida leer");
            QVERIFY(::chmod(raiz.constData(), 0700) == 0);
            nadie = std::make_unique<ComoNadie>();
            if (!nadie->ok())
                QSKIP("root que no puede hacerse el usuario 65534: nadie a quien un modo 000 impida leer");
        }
        Escribir(archivo(7), BytesDe(7));
        QVERIFY(::chmod(clip.constData(), 0) == 0);
        if (QFile(archivo(7)).open(QIODevice::ReadOnly))
            QSKIP("este usuario lee un archivo de modo 000 (CAP_DAC_OVERRIDE): el caso no se da");
    }

    ReproductorFalso reproductor;
    Sonido sonido(reproductor, BytesDe);
    sonido.ReproducirSonido(7);
    QCOMPARE(reproductor.peticiones.size(), size_t(1));
    QCOMPARE(reproductor.peticiones[0].contenido, BytesDe(7));
    struct stat st {};
    QCOMPARE(::lstat(clip.constData(), &st), 0);
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(st.st_uid, ::geteuid());
    QCOMPARE(Leer(archivo(7)), BytesDe(7));
    nadie.reset();
    QCOMPARE(Leer(victima), QByteArray("no es del juego"));
    QCOMPARE(::stat(QFile::encodeName(victima).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QVERIFY(!QFileInfo::exists(QFile::decodeName(roto)));
    QCOMPARE(gAvisos, 0);
}

// Past a file-size limit the clip cannot be written: silence and one
// warning, never SIGXFSZ, whose default action would end the game.
void TstSonido::limiteDeTamanoSilencio() {
    QCOMPARE(fstrCarpeta(Lugar::Cache), carpeta());
    rlimit limite {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limite), 0);
    limite.rlim_cur = 1000;  // the clip is larger; cleanup() lifts it again
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    ReproductorFalso reproductor;
    Sonido sonido(reproductor, BytesDe);
    sonido.ReproducirSonido(7);
    sonido.ReproducirSonido(7);
    QVERIFY(reproductor.peticiones.empty());
    QCOMPARE(gAvisos, 1);
    QVERIFY(QDir(carpeta()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}

// A cache cleaner empties the folder while the game runs: the next press
// makes it again and the clip plays.
void TstSonido::carpetaVaciadaEnPartida() {
    ReproductorFalso reproductor;
    Sonido sonido(reproductor, BytesDe);
    sonido.ReproducirSonido(7);
    reproductor.Terminar();
    QVERIFY(QDir(carpeta()).removeRecursively());
    sonido.ReproducirSonido(7);
    QCOMPARE(reproductor.peticiones.size(), size_t(2));
    QCOMPARE(reproductor.peticiones[1].contenido, BytesDe(7));
    QCOMPARE(Leer(archivo(7)), BytesDe(7));
    QCOMPARE(gAvisos, 0);
}

// Press, press again while it plays, press once more: play, stop, play.
void TstSonido::pulsarDeNuevoParaYLuegoEmpieza() {
    ReproductorFalso reproductor;
    Sonido sonido(reproductor, BytesDe);
    sonido.ReproducirSonido(7);
    QVERIFY(reproductor.Sonando());
    sonido.ReproducirSonido(7);
    QVERIFY(!reproductor.Sonando());
    QCOMPARE(reproductor.peticiones.size(), size_t(1));
    QCOMPARE(reproductor.paradas, 1);
    sonido.ReproducirSonido(7);
    QVERIFY(reproductor.Sonando());
    QCOMPARE(reproductor.peticiones.size(), size_t(2));
    // Once a clip has ended by itself the next press plays, it does not stop.
    reproductor.Terminar();
    sonido.ReproducirSonido(7);
    QCOMPARE(reproductor.peticiones.size(), size_t(3));
    QCOMPARE(reproductor.paradas, 1);
}

// When the service refuses because a sound started in between, that sound is
// stopped, as a second press would.
void TstSonido::rechazoPorOtroSonidoLoPara() {
    ReproductorFalso reproductor;
    Sonido sonido(reproductor, BytesDe);
    reproductor.rechazarSiguiente = true;
    sonido.ReproducirSonido(7);
    QCOMPARE(reproductor.rechazos, 1);
    QCOMPARE(reproductor.paradas, 1);
    QVERIFY(reproductor.peticiones.empty());
}

void TstSonido::pararSonidoParaLoQueSuene() {
    ReproductorFalso reproductor;
    Sonido sonido(reproductor, BytesDe);
    sonido.ReproducirSonido(41);
    sonido.PararSonido();
    QVERIFY(!reproductor.Sonando());
    QCOMPARE(reproductor.paradas, 1);
    // A jingle asked for while a voice plays: the panel stops first, then plays.
    sonido.ReproducirSonido(7);
    sonido.PararSonido();
    sonido.ReproducirSonido(41);
    QCOMPARE(reproductor.peticiones.size(), size_t(3));
    QCOMPARE(reproductor.peticiones[2].contenido, BytesDe(41));
}

void TstSonido::clipInexistenteNoSuena_data() {
    QTest::addColumn<int>("clip");
    QTest::addColumn<bool>("vacio");
    QTest::newRow("cero") << 0 << false;
    QTest::newRow("negativo") << -3 << false;
    QTest::newRow("43") << 43 << false;
    QTest::newRow("sin bytes") << 12 << true;
}

void TstSonido::clipInexistenteNoSuena() {
    QFETCH(int, clip);
    QFETCH(bool, vacio);
    ReproductorFalso reproductor;
    Sonido sonido(reproductor, [vacio](int n) { return vacio ? QByteArray() : BytesDe(n); });
    sonido.ReproducirSonido(clip);
    QVERIFY(reproductor.peticiones.empty());
    QVERIFY(!QDir(carpeta()).exists() || QDir(carpeta()).isEmpty());
}

// No work folder: nothing plays, nothing breaks, and the player is not told
// about it on every press.
void TstSonido::sinCarpetaNoSuenaNiFalla() {
    Escribir(mCache->path() + "/base", "x");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(mCache->path() + "/base/sub"));
    QCOMPARE(fstrCarpeta(Lugar::Cache), QString());
    ReproductorFalso reproductor;
    Sonido sonido(reproductor, BytesDe);
    for (int i = 0; i < 3; ++i)
        sonido.ReproducirSonido(7);
    sonido.PararSonido();
    QVERIFY(reproductor.peticiones.empty());
    QVERIFY(!reproductor.Sonando());
    QVERIFY(gAvisos <= 1);
}

void TstSonido::sinEscrituraSilencioYUnAviso_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("suena");
    QTest::newRow("carpeta llena en el lugar del archivo") << "carpeta" << false;
    QTest::newRow("solo lectura, sin archivo") << "ro-nada" << false;
    QTest::newRow("solo lectura, archivo dañado") << "ro-danado" << false;
    QTest::newRow("solo lectura, archivo bueno") << "ro-bueno" << true;
}

// A clip file that cannot be written gives silence, without a crash and with
// one warning at most; a good file in a read-only folder still plays.
void TstSonido::sinEscrituraSilencioYUnAviso() {
    QFETCH(QString, caso);
    QFETCH(bool, suena);
    QCOMPARE(fstrCarpeta(Lugar::Cache), carpeta());  // makes the folder
    if (caso == "carpeta") {
        QVERIFY(QDir().mkpath(archivo(7) + "/dentro"));
    } else {
        if (caso == "ro-danado")
            Escribir(archivo(7), "RIFF");
        else if (caso == "ro-bueno")
            Escribir(archivo(7), BytesDe(7));
        if (!Inmutable(carpeta(), true))
            QSKIP("The immutable flag needs root (CAP_LINUX_IMMUTABLE) and a file system that has it");
        mInmutable = carpeta();
        QVERIFY(!QFile(carpeta() + "prueba").open(QIODevice::WriteOnly));
    }
    const QByteArray antes = Leer(archivo(7));

    ReproductorFalso reproductor;
    Sonido sonido(reproductor, BytesDe);
    for (int i = 0; i < 3; ++i) {
        sonido.ReproducirSonido(7);
        reproductor.Terminar();
    }
    QCOMPARE(reproductor.peticiones.size(), size_t(suena ? 3 : 0));
    QCOMPARE(gAvisos, suena ? 0 : 1);
    QCOMPARE(Leer(archivo(7)), antes);
    if (caso == "carpeta")
        QVERIFY(QFileInfo(archivo(7) + "/dentro").isDir());
}

QTEST_GUILESS_MAIN(TstSonido)
#include "tst_sonido.moc"
