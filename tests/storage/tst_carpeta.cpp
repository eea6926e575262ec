// SPDX-License-Identifier: GPL-3.0-or-later
// The work folder's contract, one row per operation and state of the name it
// works on: what each operation returns, and what stands at the name after.
// The same table runs on Linux and, under Wine, on Windows.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "carpeta.h"

#if defined(Q_OS_UNIX)
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace mirlavoz;

namespace {
#if defined(Q_OS_WIN)
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

constexpr char kNombre[] = "nombre.dat";
constexpr char kFuente[] = "fuente.dat";          // what a rename renames
constexpr char kAparte[] = "nombre.dat.1";        // where a set-aside goes when the name cannot be freed
constexpr char kAparte2[] = "nombre.dat.2";       // and when that is taken too
constexpr char kRepuesto[] = ".nombre.dat.anterior~mirlavoz";  // a durable write's spare (Unix)

// What stands at ruta, in the table's words: "nada", "archivo <bytes>",
// "enlace", "carpeta", "carpeta llena", or "especial" (a FIFO).
QString Forma(const QString& ruta) {
    const QFileInfo info(ruta);
    if (info.isSymLink())
        return "enlace";
    if (!info.exists())
        return "nada";
    if (info.isDir())
        return QDir(ruta).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) ? "carpeta"
                                                                                                        : "carpeta llena";
    if (!info.isFile())
        return "especial";
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? "archivo " + QString::fromLatin1(f.readAll()) : "archivo ilegible";
}

bool EscribirArchivo(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
}

// Puts estado at ruta: "nada", "archivo" (bytes "viejo"), "enlace" (to
// victima), "fifo", "carpeta", "carpeta llena". For "cerrada" the folder is
// made unwritable later; "cerrada con archivo" holds the file too.
bool Plantar(const QString& estado, const QString& ruta, const QString& victima) {
    if (estado == "nada" || estado == "cerrada")
        return true;
    if (estado == "archivo" || estado == "cerrada con archivo")
        return EscribirArchivo(ruta, "viejo");
    if (estado == "carpeta")
        return QDir().mkdir(ruta);
    if (estado == "carpeta llena")
        return QDir().mkdir(ruta) && EscribirArchivo(ruta + "/dentro", "dentro");
#if defined(Q_OS_UNIX)
    if (estado == "enlace")
        return ::symlink(QFile::encodeName(victima).constData(), QFile::encodeName(ruta).constData()) == 0;
    if (estado == "fifo")
        return ::mkfifo(QFile::encodeName(ruta).constData(), 0600) == 0;
#else
    Q_UNUSED(victima);
#endif
    return false;
}

QString Lectura(CarpetaTrabajo::Lectura l) {
    switch (l) {
    case CarpetaTrabajo::Lectura::NoHay: return "NoHay";
    case CarpetaTrabajo::Lectura::Leida: return "Leida";
    case CarpetaTrabajo::Lectura::Ajena: return "Ajena";
    case CarpetaTrabajo::Lectura::Ilegible: return "Ilegible";
    case CarpetaTrabajo::Lectura::Ocupada: return "Ocupada";
    }
    return "?";
}
}  // namespace

class TstCarpeta : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void operaciones_data();
    void operaciones();

private:
    // Why estado cannot be made on this platform, or empty.
    static QString SinEstado(const QString& estado);
    // Makes the folder at ruta unwritable, after it was opened (a mode) or
    // before (a read-only mount, for root); false when this machine cannot.
    bool Cerrar(const QString& ruta, bool abierta);

    std::unique_ptr<QTemporaryDir> mDir;
    QString mMontada;  // a read-only mount to undo
};

void TstCarpeta::init() {
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    // Windows has no such variables: under Wine each case has a fresh profile.
    QVERIFY(QDir().mkpath(mDir->path() + "/datos") && QDir().mkpath(mDir->path() + "/cache"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(mDir->path() + "/datos"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(mDir->path() + "/cache"));
}

void TstCarpeta::cleanup() {
#if defined(Q_OS_LINUX)
    if (!mMontada.isEmpty())
        ::umount2(QFile::encodeName(mMontada).constData(), MNT_DETACH);
#endif
    mMontada.clear();
    // A folder closed by its mode, opened again so that it can go.
    const QString carpeta = mDir->path() + "/datos/Mirlavoz";
    if (QFileInfo(carpeta).isDir() && !QFileInfo(carpeta).isSymLink())
        QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Windows has one data folder per profile, not one per case: the names
    // of this test go, and nothing else there.
    for (const QString& en : {fstrCarpeta(Lugar::Datos), fstrCarpeta(Lugar::Antiguo)}) {
        for (const char* nombre : {kNombre, kFuente, kRepuesto, kAparte, kAparte2}) {
            const QString ruta = en + nombre;
            if (QFileInfo(ruta).isDir() && !QFileInfo(ruta).isSymLink())
                QDir(ruta).removeRecursively();
            else
                QFile::remove(ruta);
        }
    }
}

QString TstCarpeta::SinEstado(const QString& estado) {
    if (!kWindows)
        return {};
    if (estado == "enlace")
        return "a link takes a privilege a player's account lacks (SeCreateSymbolicLinkPrivilege)";
    if (estado == "fifo")
        return "Windows has no FIFO in the file system";
    if (estado.startsWith("cerrada"))
        return "a read-only attribute does not stop Windows from making files in a folder; only an ACL would";
    return {};
}

bool TstCarpeta::Cerrar(const QString& ruta, bool abierta) {
#if defined(Q_OS_LINUX)
    const QByteArray r = QFile::encodeName(ruta);
    if (::geteuid() != 0)
        return !abierta || ::chmod(r.constData(), 0500) == 0;
    // As root a mode does not stop a write: a read-only bind mount, in a
    // mount namespace of this thread's own, made before the folder opens.
    if (abierta)
        return true;
    static const bool aislado =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!aislado || ::mount(r.constData(), r.constData(), nullptr, MS_BIND, nullptr) != 0)
        return false;
    mMontada = ruta;
    return ::mount(nullptr, r.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
#else
    Q_UNUSED(ruta);
    Q_UNUSED(abierta);
    return false;
#endif
}

void TstCarpeta::operaciones_data() {
    QTest::addColumn<QString>("operacion");
    QTest::addColumn<QString>("estado");     // at the name, or for "traer" at the old place
    QTest::addColumn<QString>("resultado");  // "si" / "no", or the Lectura
    QTest::addColumn<QString>("queda");      // what stands at the name after, as Forma() says
    QTest::addColumn<QString>("origen");     // what stands at the rename's source or the old place after; "*" unchecked
    QTest::addColumn<QString>("aparte");     // what stands at kAparte after

    const auto fila = [](const char* op, const char* estado, const char* resultado, const char* queda,
                         const char* origen = "*", const char* aparte = "nada") {
        QTest::newRow(qPrintable(QString("%1, %2").arg(op, estado)))
            << QString(op) << QString(estado) << QString(resultado) << QString(queda) << QString(origen)
            << QString(aparte);
    };
    // Anything that is not a regular file of ours is removed unread.
    fila("leer", "nada", "NoHay", "nada");
    fila("leer", "archivo", "Leida", "archivo viejo");
    fila("leer", "enlace", "Ajena", "nada");
    fila("leer", "fifo", "Ajena", "nada");
    fila("leer", "carpeta", "Ajena", "nada");
    fila("leer", "carpeta llena", "Ocupada", "carpeta llena");
    fila("leer", "cerrada con archivo", "Leida", "archivo viejo");
    // A write replaces whatever stands at the name (a link itself, never its
    // target); only a folder with something in it stays in the way.
    for (const char* op : {"escribir", "escribir duradero"}) {
        fila(op, "nada", "si", "archivo nuevo");
        fila(op, "archivo", "si", "archivo nuevo");
        fila(op, "enlace", "si", "archivo nuevo");
        fila(op, "fifo", "si", "archivo nuevo");
        fila(op, "carpeta", "si", "archivo nuevo");
        fila(op, "carpeta llena", "no", "carpeta llena");
        fila(op, "cerrada", "no", "nada");
        fila(op, "cerrada con archivo", "no", "archivo viejo");
    }
    // True when nothing is left at the name.
    fila("borrar", "nada", "si", "nada");
    fila("borrar", "archivo", "si", "nada");
    fila("borrar", "enlace", "si", "nada");
    fila("borrar", "fifo", "si", "nada");
    fila("borrar", "carpeta", "si", "nada");
    fila("borrar", "carpeta llena", "no", "carpeta llena");
    fila("borrar", "cerrada con archivo", "no", "archivo viejo");
    // The source holds "nuevo"; the state is at the name renamed to.
    fila("renombrar", "nada", "si", "archivo nuevo", "nada");
    fila("renombrar", "archivo", "si", "archivo nuevo", "nada");
    fila("renombrar", "enlace", "si", "archivo nuevo", "nada");
    fila("renombrar", "fifo", "si", "archivo nuevo", "nada");
    // POSIX rename puts no file over a folder; on Windows an empty one is
    // cleared first.
    if (kWindows)
        fila("renombrar", "carpeta", "si", "archivo nuevo", "nada");
    else
        fila("renombrar", "carpeta", "no", "carpeta", "archivo nuevo");
    fila("renombrar", "carpeta llena", "no", "carpeta llena", "archivo nuevo");
    fila("renombrar", "cerrada con archivo", "no", "archivo viejo", "archivo nuevo");
    fila("renombrar sin fuente", "nada", "no", "nada", "nada");
    // Only to a name where nothing stands.
    fila("renombrar sin pisar", "nada", "si", "archivo nuevo", "nada");
    fila("renombrar sin pisar", "archivo", "no", "archivo viejo", "archivo nuevo");
    fila("renombrar sin pisar", "enlace", "no", "enlace", "archivo nuevo");
    fila("renombrar sin pisar", "carpeta", "no", "carpeta", "archivo nuevo");
    // A set-aside replaces what it can; past a folder with things in it, it
    // goes to the next free name, and never over what stands there.
    fila("apartar", "nada", "si", "archivo nuevo", "nada");
    fila("apartar", "archivo", "si", "archivo nuevo", "nada");
    fila("apartar", "enlace", "si", "archivo nuevo", "nada");
    fila("apartar", "carpeta", "si", "archivo nuevo", "nada");
    fila("apartar", "carpeta llena", "si", "carpeta llena", "nada", "archivo nuevo");
    fila("apartar, siguiente tomado", "carpeta llena", "si", "carpeta llena", "nada", "archivo otro");
    fila("apartar", "cerrada con archivo", "no", "archivo viejo", "archivo nuevo");
    fila("apartar sin fuente", "nada", "no", "nada", "nada");
    // The move of a save from the old place: only a regular file of ours
    // comes, and only to a name where nothing stands.
    fila("traer", "nada", "no", "nada", "nada");
    fila("traer", "archivo", "si", "archivo viejo", "nada");
    fila("traer", "enlace", "no", "nada");
    fila("traer", "fifo", "no", "nada");
    fila("traer", "carpeta", "no", "nada");
    // The old place holds "nuevo"; the state is at the name here.
    fila("traer sobre", "archivo", "no", "archivo viejo", "archivo nuevo");
    fila("traer sobre", "enlace", "no", "enlace", "archivo nuevo");
    fila("traer sobre", "fifo", "no", "especial", "archivo nuevo");
    fila("traer sobre", "carpeta", "no", "carpeta", "archivo nuevo");
    fila("traer sobre", "cerrada", "no", "nada", "archivo nuevo");
}

// Each operation over each state: its answer, what is left at the name and
// at the other name it touches, nothing written through a link, and no
// temporary file left behind.
void TstCarpeta::operaciones() {
    QFETCH(QString, operacion);
    QFETCH(QString, estado);
    QFETCH(QString, resultado);
    QFETCH(QString, queda);
    QFETCH(QString, origen);
    QFETCH(QString, aparte);
    if (const QString porque = SinEstado(estado); !porque.isEmpty())
        QSKIP(qPrintable(porque));

    const QString aqui = fstrCarpeta(Lugar::Datos);
    QVERIFY(!aqui.isEmpty());
    const QString victima = mDir->path() + "/victima";
    QVERIFY(EscribirArchivo(victima, "victima"));
    const bool traer = operacion.startsWith("traer");
    QString antes;  // the old place
    if (traer) {
        antes = fstrCarpeta(Lugar::Antiguo);
        QVERIFY(!antes.isEmpty());
        QVERIFY(antes != aqui);
    }
    if (operacion == "traer")
        QVERIFY(Plantar(estado, antes + kNombre, victima));
    else
        QVERIFY(Plantar(estado, aqui + kNombre, victima));
    if (operacion == "traer sobre")
        QVERIFY(EscribirArchivo(antes + kNombre, "nuevo"));
    if (operacion.startsWith("renombrar") && operacion != "renombrar sin fuente")
        QVERIFY(EscribirArchivo(aqui + kFuente, "nuevo"));
    if (operacion.startsWith("apartar") && operacion != "apartar sin fuente")
        QVERIFY(EscribirArchivo(aqui + kFuente, "nuevo"));
    if (operacion == "apartar, siguiente tomado")
        QVERIFY(EscribirArchivo(aqui + kAparte, "otro"));

    const bool cerrada = estado.startsWith("cerrada");
    if (cerrada && !Cerrar(fstrBarra(aqui, true), false))
        QSKIP("as root a mode does not stop a write, and this machine allows no read-only mount");
    CarpetaTrabajo carpeta(Lugar::Datos);
    QVERIFY(carpeta.Abrir());
    QCOMPARE(carpeta.Ruta(), aqui);
    if (cerrada)
        QVERIFY(Cerrar(fstrBarra(aqui, true), true));

    QString hecho;
    const auto siNo = [](bool b) { return QString(b ? "si" : "no"); };
    if (operacion == "leer") {
        QByteArray datos;
        hecho = Lectura(carpeta.Leer(kNombre, 1024, datos));
        if (hecho == "Leida")
            QCOMPARE(datos, QByteArray("viejo"));
    } else if (operacion.startsWith("escribir")) {
        hecho = siNo(carpeta.Escribir(kNombre, "nuevo", operacion == "escribir duradero"));
    } else if (operacion == "borrar") {
        hecho = siNo(carpeta.Borrar(kNombre));
    } else if (operacion == "renombrar sin pisar") {
        hecho = siNo(carpeta.RenombrarSinPisar(kFuente, kNombre));
    } else if (operacion.startsWith("renombrar")) {
        hecho = siNo(carpeta.Renombrar(kFuente, kNombre));
    } else if (operacion.startsWith("apartar")) {
        hecho = siNo(carpeta.Apartar(kFuente, kNombre));
    } else if (traer) {
        CarpetaTrabajo antigua(Lugar::Antiguo);
        QVERIFY(antigua.Abrir());
        hecho = siNo(carpeta.Traer(antigua, kNombre));
    }
    QCOMPARE(hecho, resultado);
    QCOMPARE(Forma(aqui + kNombre), queda);
    if (origen != "*")
        QCOMPARE(Forma(traer ? antes + kNombre : aqui + kFuente), origen);
    QCOMPARE(Forma(aqui + kAparte), aparte);
    if (operacion == "apartar, siguiente tomado")
        QCOMPARE(Forma(aqui + kAparte2), QString("archivo nuevo"));
    QCOMPARE(Forma(victima), QString("archivo victima"));

    // Nothing else in the folder: a durable write keeps the bytes it replaced
    // in its spare, and that is all.
    QStringList resto = QDir(aqui).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    resto.removeAll(kNombre);
    resto.removeAll(kFuente);
    resto.removeAll(kRepuesto);
    resto.removeAll(kAparte);
    if (operacion == "apartar, siguiente tomado")
        resto.removeAll(kAparte2);
    QCOMPARE(resto, QStringList());
}

QTEST_GUILESS_MAIN(TstCarpeta)
#include "tst_carpeta.moc"
