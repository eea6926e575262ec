// SPDX-License-Identifier: GPL-3.0-or-later
// The work folder on POSIX systems; in practice Linux, whose renameat2 and
// /proc/self/fd it uses.

#include "carpeta.h"

#include <QFile>
#include <QRandomGenerator>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "carpeta_comun.h"
#include "carpeta_posix.h"

namespace mirlavoz {

using carpeta::kCarpeta;
using carpeta::kCerrojo;
using carpeta::kLlamada;
constexpr const char* kArchivoCerrojo = carpeta::kCerrojoPropio;

namespace {
// Temporary files are ".<name>.<6 random>~mirlavoz": no person names a file
// so, and the clean-up removes nothing else.
constexpr char kSufijoTemporal[] = "~mirlavoz";
}  // namespace

// Unix: one descriptor for the folder, every operation relative to it.
struct CarpetaTrabajo::Privado {
    Lugar lugar;
    QByteArray base;  // the base folder it was opened under
    QByteArray ruta;  // the folder, no trailing "/"
    int fd = -1;
    bool cerrar = false;     // this object takes the lock: before anything in the folder is touched
    bool deOtra = false;     // the last open found the folder locked by another game
    bool porProc = false;  // /proc/self/fd reaches the folder
    // The folder's names are on the disk as we see them: the spare file is
    // not the saved game there either, and may be written over.
    bool repuestoListo = false;

    ~Privado() {
        if (fd >= 0)
            ::close(fd);
    }
};

namespace {
QByteArray NombreTemporal(const QByteArray& nombre) {
    static const char kLetras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    quint64 azar = QRandomGenerator::global()->generate64();
    QByteArray sufijo(6, 'x');
    for (char& c : sufijo) {
        c = kLetras[azar % 62];
        azar /= 62;
    }
    return '.' + nombre + '.' + sufijo + kSufijoTemporal;
}

bool EsTemporal(const QByteArray& entrada) {
    const qsizetype fijo = 1 + 1 + 6 + qsizetype(sizeof kSufijoTemporal - 1);
    return entrada.size() > fijo && entrada.startsWith('.') && entrada.endsWith(kSufijoTemporal) &&
           entrada[entrada.size() - qsizetype(sizeof kSufijoTemporal) - 6] == '.';
}
QByteArray Nativo(const QString& nombre) { return QFile::encodeName(nombre); }

// The XDG base folder, bytes as the environment holds them: a relative
// value is ignored, and a backslash is an ordinary character.
QByteArray BaseDe(Lugar lugar) {
    const bool datos = lugar == Lugar::Datos;
    QByteArray base = qgetenv(datos ? "XDG_DATA_HOME" : "XDG_CACHE_HOME");
    if (!base.startsWith('/')) {
        QByteArray casa = qgetenv("HOME");
        if (!casa.startsWith('/')) {
            const passwd* pw = ::getpwuid(::geteuid());
            casa = pw && pw->pw_dir ? QByteArray(pw->pw_dir) : QByteArray();
        }
        if (!casa.startsWith('/'))
            return {};
        base = casa + (datos ? "/.local/share" : "/.cache");
    }
    while (base.size() > 1 && base.endsWith('/'))
        base.chop(1);
    return base;
}

// mkdir -p; XDG asks for 0700 on the folders it makes.
bool CrearBase(const QByteArray& base) {
    struct stat st {};
    if (::stat(base.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    for (qsizetype i = base.indexOf('/', 1); ; i = base.indexOf('/', i + 1)) {
        const QByteArray parte = i < 0 ? base : base.left(i);
        if (::mkdir(parte.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (i < 0)
            return true;
    }
}

// Every entry of the folder, for the clean-ups.
template <typename F>
void RecorrerCarpeta(int fd, F&& f) {
    const int otro = ::dup(fd);
    if (otro < 0)
        return;
    DIR* dir = ::fdopendir(otro);
    if (!dir) {
        ::close(otro);
        return;
    }
    ::rewinddir(dir);
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray nombre(e->d_name);
        if (nombre != "." && nombre != "..")
            f(nombre);
    }
    ::closedir(dir);
}

// What another user planted while the folder was open to them: anything but
// a regular file of ours.
void BorrarAjenos(int fd) {
    RecorrerCarpeta(fd, [fd](const QByteArray& nombre) {
        struct stat st {};
        if (::fstatat(fd, nombre.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        if (st.st_uid == ::geteuid() && (S_ISREG(st.st_mode) || (S_ISSOCK(st.st_mode) && nombre == kLlamada)))
            return;
        ::unlinkat(fd, nombre.constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0);
    });
}

bool EscribirTodo(int fd, const char* datos, qsizetype n) {
    while (n > 0) {
        const ssize_t hecho = ::write(fd, datos, size_t(n));
        if (hecho < 0 && errno == EINTR)
            continue;
        if (hecho <= 0)
            return false;  // EFBIG under a size limit, ENOSPC, EIO...
        datos += hecho;
        n -= hecho;
    }
    return true;
}

// True when nothing is left at nombre in the folder: a file or a link goes,
// a folder only when empty.
bool BorrarNombre(int carpeta, const QByteArray& nombre) {
    if (::unlinkat(carpeta, nombre.constData(), 0) == 0 || errno == ENOENT)
        return true;
    return (errno == EISDIR || errno == EPERM) && ::unlinkat(carpeta, nombre.constData(), AT_REMOVEDIR) == 0;
}

// A new temporary file in the folder, or -1.
int CrearTemporal(int carpeta, const QByteArray& temporal) {
    return ::openat(carpeta, temporal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                    0600);
}

// Writes the bytes from the start of the file, cuts what a longer file had
// beyond them, syncs them if asked, and closes the file in any case.
bool Volcar(int fd, const QByteArray& datos, bool sincronizar, off_t largo = 0) {
    const bool ok = EscribirTodo(fd, datos.constData(), datos.size()) &&
                    (largo <= datos.size() || ::ftruncate(fd, datos.size()) == 0) &&
                    (!sincronizar || ::fsync(fd) == 0);
    return ::close(fd) == 0 && ok;
}

// Where a durable write leaves the bytes it replaced: the next one writes
// over them and swaps the two names. Rewriting a file's one block in place
// costs the disk far less than making a file and freeing another: both are
// measured by `build/bench/bench_ventana` ("suelo del disco para un guardado").
QByteArray NombreRepuesto(const QByteArray& nombre) { return '.' + nombre + ".anterior" + kSufijoTemporal; }

// A regular file of ours with no other name: writing over it touches
// nothing else.
bool SoloNuestro(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
}

// The spare file opened for writing, its length in largo; or -1, and
// whatever else stood at its name (a link, a fifo, a hard link to a file
// elsewhere) is gone, never written through.
int AbrirRepuesto(int carpeta, const QByteArray& repuesto, off_t& largo) {
    const int fd = ::openat(carpeta, repuesto.constData(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && SoloNuestro(st)) {
        largo = st.st_size;
        return fd;
    }
    if (fd >= 0)
        ::close(fd);
    BorrarNombre(carpeta, repuesto);
    return -1;
}

bool MismoSitio(int a, int b) {
    struct stat sa {}, sb {};
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && MismoNodo(sa, sb);
}

// A new file at nombre with these bytes, on the disk; never over anything
// that stands there already.
bool EscribirSinPisar(int carpeta, const QByteArray& nombre, const QByteArray& datos) {
    const QByteArray temporal = NombreTemporal(nombre);
    const int fd = CrearTemporal(carpeta, temporal);
    if (fd < 0)
        return false;
    bool ok = Volcar(fd, datos, true);
    if (ok && ::renameat2(carpeta, temporal.constData(), carpeta, nombre.constData(), RENAME_NOREPLACE) != 0)
        ok = (errno == EINVAL || errno == ENOSYS) && ::linkat(carpeta, temporal.constData(), carpeta, nombre.constData(), 0) == 0;
    ::unlinkat(carpeta, temporal.constData(), 0);
    return ok && ::fsync(carpeta) == 0;
}

// One game per data folder: an flock on a file of its own inside the folder,
// made 0600 in a folder already 0700, so that no other user can ever open it
// (anyone who opened the folder while it was open to them could take the
// folder's own flock). The process holds it on a descriptor of its own, so
// that every CarpetaTrabajo of the data folder shares it. Once the process
// guards the folder, a folder made anew at its place (the old one was
// removed) is locked before it is used, or not used at all, and gets the
// saved game back at once.
struct Guarda {
    std::mutex mutex;
    bool activa = false;
    int carpeta = -1;  // the folder locked; its descriptor also keeps its inode number from reuse
    int cerrojo = -1;  // its lock file, locked
    uid_t ajeno = 0;   // the other user who holds the lock, when a start found one
    bool hayAjeno = false;
    bool desconocido = false;  // nobody can tell whose it is (no /proc, another pid namespace)
    // The game plays without the folder: the lock was another user's when
    // it started, so its state is not the saved game, and never goes over it.
    bool vetada = false;
    // The last bytes this process read or wrote whole at each name of the
    // data folder, for a folder made anew.
    std::map<QByteArray, QByteArray> recuerdo;
};

Guarda& LaGuarda() {
    static Guarda guarda;
    return guarda;
}

void Recordar(Lugar lugar, const QByteArray& nombre, const QByteArray* datos) {
    if (lugar != Lugar::Datos)
        return;
    Guarda& g = LaGuarda();
    std::lock_guard l(g.mutex);
    if (datos)
        g.recuerdo[nombre] = *datos;
    else
        g.recuerdo.erase(nombre);
}

enum class Cierre { Nuestro, DeOtra, SinCierre };

// False when the process guards the data folder and the lock has moved to a
// folder made at its place: the open one was moved away, and the next start
// looks at the new one.
bool SigueCubierta(Lugar lugar, int fd) {
    if (lugar != Lugar::Datos)
        return true;
    Guarda& g = LaGuarda();
    std::lock_guard l(g.mutex);
    return !g.activa || g.carpeta < 0 || MismoSitio(g.carpeta, fd);
}

// The lock file of the folder, open; -1 when there can be none. One that
// others may have opened (another mode, another name for it) is replaced.
int AbrirCerrojo(int carpeta) {
    for (int intento = 0; intento < 3; ++intento) {
        int fd = ::openat(carpeta, kArchivoCerrojo, O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC,
                          0600);
        if (fd < 0 && errno == EROFS)  // one made before still locks
            fd = ::openat(carpeta, kArchivoCerrojo, O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && SoloNuestro(st) && (st.st_mode & 077) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        else if (errno != ELOOP && errno != EISDIR && errno != ENXIO)
            return -1;
        if (!BorrarNombre(carpeta, kArchivoCerrojo))
            return -1;
    }
    return -1;
}

// The user of the process that holds the lock on fd, from the kernel's list
// of locks; false when it cannot be found.
bool QuienCierra(int fd, uid_t& quien) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (!locks)
        return false;
    bool hallado = false;
    char linea[256];
    while (!hallado && std::fgets(linea, sizeof linea, locks)) {
        char tipo[16] = {};
        int pid = 0;
        unsigned mayor = 0, menor = 0;
        unsigned long nodo = 0;
        // "1: FLOCK  ADVISORY  WRITE 1234 08:02:131073 0 EOF"; a waiter's line reads "1: -> FLOCK ..."
        if (std::sscanf(linea, "%*d: %15s %*s %*s %d %x:%x:%lu", tipo, &pid, &mayor, &menor, &nodo) != 5 ||
            std::strcmp(tipo, "FLOCK") != 0 || pid <= 0 || mayor != major(st.st_dev) || menor != minor(st.st_dev) ||
            nodo != st.st_ino)
            continue;
        struct stat proceso {};
        const QByteArray ruta = "/proc/" + QByteArray::number(pid);
        if (::stat(ruta.constData(), &proceso) == 0) {
            quien = proceso.st_uid;
            hallado = true;
        }
    }
    std::fclose(locks);
    return hallado;
}

// With the guard's mutex held: locks the folder fd when it is not the one
// locked already.
Cierre Cubrir(Guarda& g, int fd) {
    if (g.carpeta >= 0 && MismoSitio(g.carpeta, fd))
        return Cierre::Nuestro;
    const int cerrojo = AbrirCerrojo(fd);
    if (cerrojo < 0)
        return Cierre::SinCierre;
    // The kernel drops a flock with its last descriptor: a crashed game
    // never leaves it behind.
    if (::flock(cerrojo, LOCK_EX | LOCK_NB) != 0) {
        const bool otra = errno == EWOULDBLOCK;
        uid_t quien = 0;
        const bool sabido = otra && QuienCierra(cerrojo, quien);
        g.hayAjeno = sabido && quien != ::geteuid();
        g.desconocido = otra && !sabido;
        g.ajeno = quien;
        ::close(cerrojo);
        return otra ? Cierre::DeOtra : Cierre::SinCierre;
    }
    const int carpeta = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (carpeta < 0) {
        ::close(cerrojo);
        return Cierre::SinCierre;
    }
    const bool rehecha = g.carpeta >= 0;
    for (int* viejo : {&g.carpeta, &g.cerrojo})
        if (*viejo >= 0)
            ::close(*viejo);
    g.carpeta = carpeta;
    g.cerrojo = cerrojo;
    g.hayAjeno = g.desconocido = false;
    // Made anew under a game that runs: what it saved is not lost with the
    // old one. A newer save that got there first stays.
    if (rehecha)
        for (const auto& [nombre, datos] : g.recuerdo)
            EscribirSinPisar(fd, nombre, datos);
    return Cierre::Nuestro;
}
}  // namespace

CarpetaTrabajo::CarpetaTrabajo(Lugar lugar) : d(std::make_unique<Privado>()) { d->lugar = lugar; }
CarpetaTrabajo::~CarpetaTrabajo() = default;

bool CarpetaTrabajo::Abrir() {
    // A write past a file-size limit must fail with EFBIG, not kill the game.
    static const bool sinSenal = (std::signal(SIGXFSZ, SIG_IGN), true);
    Q_UNUSED(sinSenal);

    const QByteArray base = BaseDe(d->lugar == Lugar::Antiguo ? Lugar::Cache : d->lugar);
    if (d->fd >= 0 && base == d->base && !d->deOtra && SigueCubierta(d->lugar, d->fd))
        return true;
    if (d->fd >= 0) {
        ::close(d->fd);
        d->fd = -1;
    }
    d->deOtra = false;
    if (base.isEmpty() || !CrearBase(base))
        return false;
    // The base may be a link: it is the player's own setting.
    const int fdBase = ::open(base.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdBase < 0)
        return false;
    ::mkdirat(fdBase, kCarpeta, 0700);  // EEXIST is checked below
    const int fd = ::openat(fdBase, kCarpeta, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(fdBase);
    if (fd < 0)
        return false;
    // It holds the player's progress: it must be ours alone, checked on the
    // descriptor we go on to use.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return false;
    }
    const auto quedarse = [&] {
        d->fd = fd;
        d->repuestoListo = false;
        d->base = base;
        d->ruta = base == "/" ? QByteArray("/") + kCarpeta : base + '/' + kCarpeta;
        const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
        struct stat sp {};
        d->porProc = ::stat(proc.constData(), &sp) == 0 && MismoNodo(sp, st);
    };
    // Closed to others before the lock is looked at: the lock file is made
    // in a folder nobody else can open any more.
    if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
        ::close(fd);
        return false;
    }
    // The lock next: a start that cannot have it changes nothing else in
    // the folder, and a guarded game never writes in a folder another one
    // holds.
    if (d->lugar == Lugar::Datos) {
        Guarda& g = LaGuarda();
        std::lock_guard l(g.mutex);
        if (g.vetada) {
            ::close(fd);
            return false;
        }
        if ((d->cerrar || g.activa) && Cubrir(g, fd) == Cierre::DeOtra) {
            d->deOtra = true;
            g.vetada = d->cerrar && (g.hayAjeno || g.desconocido);
            if (!d->cerrar) {
                ::close(fd);
                return false;
            }
            quedarse();  // for RutaInterna() alone: the call to the game that holds it
            return false;
        }
    }
    if (st.st_mode & 077)
        BorrarAjenos(fd);
    quedarse();
    carpeta::LlamarEnganche(Ruta());
    return true;
}

QString CarpetaTrabajo::Ruta() const { return d->fd < 0 ? QString() : QFile::decodeName(d->ruta) + '/'; }

QString CarpetaTrabajo::RutaInterna(const QString& nombre) const {
    if (d->fd < 0)
        return {};
    if (d->porProc)
        return QStringLiteral("/proc/self/fd/%1/").arg(d->fd) + nombre;
    return Ruta() + nombre;
}

CarpetaTrabajo::Lectura CarpetaTrabajo::Leer(const QString& nombre, qint64 maximo, QByteArray& datos) {
    datos.clear();
    if (d->fd < 0)
        return Lectura::Ilegible;
    const QByteArray n = Nativo(nombre);
    struct stat st {};
    if (::fstatat(d->fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Lectura::NoHay : Lectura::Ilegible;
    // A link, FIFO, socket, device or someone else's file: never opened.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return Borrar(nombre) ? Lectura::Ajena : Lectura::Ocupada;
    const int fd = ::openat(d->fd, n.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Lectura::Ilegible;
    struct stat abierto {};
    if (::fstat(fd, &abierto) != 0 || !MismoNodo(abierto, st)) {
        ::close(fd);
        return Lectura::Ilegible;
    }
    datos.resize(qsizetype(qMin<qint64>(maximo, qMax<qint64>(abierto.st_size, 0) + 1)));
    qsizetype leido = 0;
    bool ok = true;
    while (leido < datos.size()) {
        const ssize_t r = ::read(fd, datos.data() + leido, size_t(datos.size() - leido));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            ok = false;
        if (r <= 0)
            break;
        leido += r;
        if (leido == datos.size() && leido < maximo)
            datos.resize(qMin<qint64>(maximo, 2 * datos.size()));  // it grew since the fstat
    }
    ::close(fd);
    datos.resize(leido);
    if (ok && leido < maximo)
        Recordar(d->lugar, n, &datos);
    return ok ? Lectura::Leida : Lectura::Ilegible;
}

bool CarpetaTrabajo::Escribir(const QString& nombre, const QByteArray& datos, bool duradero) {
    if (d->fd < 0)
        return false;
    const QByteArray n = Nativo(nombre);
    const QByteArray repuesto = NombreRepuesto(n);
    QByteArray temporal = duradero ? repuesto : NombreTemporal(n);
    off_t largo = 0;
    if (duradero && !d->repuestoListo)
        d->repuestoListo = ::fsync(d->fd) == 0;
    int fd = duradero && d->repuestoListo ? AbrirRepuesto(d->fd, repuesto, largo) : -1;
    if (fd < 0)
        fd = CrearTemporal(d->fd, temporal);
    if (fd < 0 && errno == EEXIST && duradero) {  // a folder full of things at the spare name
        temporal = NombreTemporal(n);
        fd = CrearTemporal(d->fd, temporal);
    }
    // The folder was deleted under us (a cleaner emptied the cache, say):
    // make it again, with the same checks (and the lock, for a guarded
    // game), rather than write nowhere.
    if (fd < 0 && errno == ENOENT) {
        ::close(d->fd);
        d->fd = -1;
        if (!Abrir())
            return false;
        fd = CrearTemporal(d->fd, temporal);
    }
    if (fd < 0)
        return false;
    bool ok = Volcar(fd, datos, duradero, largo);
    // The old bytes go to the spare name only from a file that is ours
    // alone; anything else at the name is replaced by the rename below.
    struct stat st {};
    if (ok && temporal == repuesto && ::fstatat(d->fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        SoloNuestro(st) && ::renameat2(d->fd, temporal.constData(), d->fd, n.constData(), RENAME_EXCHANGE) == 0) {
        Recordar(d->lugar, n, &datos);
        return d->repuestoListo = ::fsync(d->fd) == 0;
    }
    // The rename replaces whatever stands at the name (a link itself, never
    // its target); only a folder is in the way, and only an empty one goes.
    if (ok && ::renameat(d->fd, temporal.constData(), d->fd, n.constData()) != 0)
        ok = (errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST) &&
             ::unlinkat(d->fd, n.constData(), AT_REMOVEDIR) == 0 &&
             ::renameat(d->fd, temporal.constData(), d->fd, n.constData()) == 0;
    if (!ok) {
        ::unlinkat(d->fd, temporal.constData(), 0);
        return false;
    }
    if (duradero)
        Recordar(d->lugar, n, &datos);
    return !duradero || (d->repuestoListo = ::fsync(d->fd) == 0);
}

bool CarpetaTrabajo::Borrar(const QString& nombre) {
    if (d->fd < 0)
        return false;
    const QByteArray n = Nativo(nombre);
    Recordar(d->lugar, n, nullptr);
    BorrarNombre(d->fd, NombreRepuesto(n));  // the older bytes go with it
    return BorrarNombre(d->fd, n);
}

bool CarpetaTrabajo::Renombrar(const QString& de, const QString& a) {
    Recordar(d->lugar, Nativo(de), nullptr);
    Recordar(d->lugar, Nativo(a), nullptr);
    return d->fd >= 0 && ::renameat(d->fd, Nativo(de).constData(), d->fd, Nativo(a).constData()) == 0 &&
           ::fsync(d->fd) == 0;
}

bool CarpetaTrabajo::RenombrarSinPisar(const QString& de, const QString& a) {
    if (d->fd < 0)
        return false;
    const QByteArray n = Nativo(de), m = Nativo(a);
    Recordar(d->lugar, n, nullptr);
    bool ok = ::renameat2(d->fd, n.constData(), d->fd, m.constData(), RENAME_NOREPLACE) == 0;
    // A file system without the flag: a second name, then the first goes.
    if (!ok && (errno == EINVAL || errno == ENOSYS))
        ok = ::linkat(d->fd, n.constData(), d->fd, m.constData(), 0) == 0 && ::unlinkat(d->fd, n.constData(), 0) == 0;
    return ok && ::fsync(d->fd) == 0;
}

bool CarpetaTrabajo::Misma(const CarpetaTrabajo& otra) const {
    return d->fd >= 0 && otra.d->fd >= 0 && MismoSitio(d->fd, otra.d->fd);
}

bool CarpetaTrabajo::Traer(CarpetaTrabajo& otra, const QString& nombre) {
    if (d->fd < 0 || otra.d->fd < 0 || Misma(otra))
        return false;
    const QByteArray n = Nativo(nombre);
    struct stat st {};
    if (::fstatat(d->fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return false;
    // Read and written again rather than renamed: the two folders may lie
    // on different file systems.
    QByteArray datos;
    if (otra.Leer(nombre, 64 << 20, datos) != Lectura::Leida)
        return false;
    // Never over a saved game that appeared in between.
    if (!EscribirSinPisar(d->fd, n, datos))
        return false;
    Recordar(d->lugar, n, &datos);
    otra.Borrar(nombre);
    return true;
}

void CarpetaTrabajo::BorrarRestos() {
    if (d->fd < 0)
        return;
    const int fd = d->fd;
    RecorrerCarpeta(fd, [fd](const QByteArray& nombre) {
        if (EsTemporal(nombre))
            ::unlinkat(fd, nombre.constData(), 0);
    });
}

bool CarpetaTrabajo::TomarCerrojo() {
    d->cerrar = true;
    if ((d->fd < 0 || d->deOtra) && !Abrir())
        return !d->deOtra;  // no folder, nothing to share
    Guarda& g = LaGuarda();
    std::lock_guard l(g.mutex);
    if (Cubrir(g, d->fd) == Cierre::DeOtra) {
        g.vetada = g.hayAjeno || g.desconocido;
        return false;
    }
    g.activa = true;  // a file system without locks does not keep the game out
    // The earlier releases locked a file of this name.
    BorrarNombre(d->fd, kCerrojo);
    return true;
}

void CarpetaTrabajo::LiberarCerrojo() {
    Guarda& g = LaGuarda();
    std::lock_guard l(g.mutex);
    for (int* fd : {&g.carpeta, &g.cerrojo})
        if (*fd >= 0)
            ::close(*fd);
    g.carpeta = g.cerrojo = -1;
    g.activa = g.vetada = false;
    g.recuerdo.clear();
}

void CarpetaTrabajo::RenovarCerrojo() {
    Guarda& g = LaGuarda();
    std::lock_guard l(g.mutex);
    struct stat alli {}, aqui {};
    if (!g.activa || g.carpeta < 0 || g.cerrojo < 0 ||
        (::fstatat(g.carpeta, kArchivoCerrojo, &alli, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(g.cerrojo, &aqui) == 0 &&
         MismoNodo(alli, aqui)))
        return;
    const int fd = AbrirCerrojo(g.carpeta);
    // A start that took the new one first finds this game all the same.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        ::close(fd);
    else if (fd >= 0)
        ::close(std::exchange(g.cerrojo, fd));
}

std::optional<QString> CarpetaTrabajo::CerrojoAjeno() {
    Guarda& g = LaGuarda();
    uid_t quien = 0;
    {
        std::lock_guard l(g.mutex);
        if (g.desconocido)
            return QString();
        if (!g.hayAjeno)
            return std::nullopt;
        quien = g.ajeno;
    }
    const passwd* pw = ::getpwuid(quien);
    return pw && pw->pw_name && *pw->pw_name ? QFile::decodeName(pw->pw_name) : QString::number(quien);
}

int CarpetaTrabajo::Descriptor() const { return d->fd; }

}  // namespace mirlavoz
