// SPDX-License-Identifier: GPL-3.0-or-later
// The one-game guard on Linux: the lock is an flock on a file of its own in
// the data folder (see CarpetaTrabajo::TomarCerrojo), and a later start
// calls the running game through a local socket in that folder, reached
// through the folder's own descriptor. The running game also listens on an
// abstract socket named after its user and the folder's path: the kernel
// drops it with the process, nobody can remove it, and it is there while
// the folder is not (removed under a stopped game, say), so that a later
// start never takes a live game's saved game for a free one. Each caller
// has its own connection and its own answer, so any number of them at once
// all get through. Plain sockets and inotify watched by QtCore: no network
// library is loaded at every start for this.

#include "guardia.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <list>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "carpeta.h"
#include "carpeta_comun.h"
#include "carpeta_posix.h"
#include "guardia_comun.h"

namespace mirlavoz {

namespace {
using guardia::kEspera;
using guardia::kPregunta;
using guardia::kRespuesta;
constexpr int kEsperaPregunta = 2000;  // ms the running game waits for a caller's question
constexpr qsizetype kLargoPregunta = sizeof kPregunta - 1;
// Callers whose question has not come yet, at most: a newer one sends the
// oldest away, so silent callers cannot keep a real start out.
constexpr size_t kMaxLlamantes = 64;
// Connections taken from each socket: at most kPorTramo in each kTramo ms
// (1,000 a second), kPorVez at one go, so that a flood never holds the
// window's thread for long; the rest wait in the kernel's queue.
constexpr int kTramo = 100;
constexpr int kPorTramo = 100;
constexpr int kPorVez = 16;

QString Llamada() { return QString::fromLatin1(carpeta::kLlamada); }

// The socket's address through the folder's descriptor: the environment's
// bytes are kept, and it is the very folder the lock is on.
bool Direccion(const CarpetaTrabajo& c, sockaddr_un& dir) {
    const QByteArray ruta = QFile::encodeName(c.RutaInterna(Llamada()));
    dir = {};
    dir.sun_family = AF_UNIX;
    if (ruta.isEmpty() || size_t(ruta.size()) >= sizeof dir.sun_path)
        return false;
    std::memcpy(dir.sun_path, ruta.constData(), size_t(ruta.size()));
    return true;
}

// The abstract socket's name: this user's, this folder's path. Empty
// without a folder.
QByteArray Clave(const CarpetaTrabajo& c) {
    const QString ruta = c.Ruta();
    if (ruta.isEmpty())
        return {};
    const QByteArray huella = QCryptographicHash::hash(QFile::encodeName(ruta), QCryptographicHash::Sha256).toHex();
    return QByteArray(1, '\0') + "Mirlavoz_Doblaje_1.llamada/" + QByteArray::number(::geteuid()) + '/' + huella.left(40);
}

socklen_t Abstracta(const QByteArray& clave, sockaddr_un& dir) {
    dir = {};
    dir.sun_family = AF_UNIX;
    std::memcpy(dir.sun_path, clave.constData(), size_t(clave.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + size_t(clave.size()));
}

bool DelUsuario(int s) {
    ucred quien {};
    socklen_t largo = sizeof quien;
    return ::getsockopt(s, SOL_SOCKET, SO_PEERCRED, &quien, &largo) == 0 && quien.uid == ::geteuid();
}

// What stands at the call point: told apart by device and inode, never by
// inode alone (0 for "none" matched every nothing).
struct Nodo {
    bool hay = false;
    bool socket = false;
    dev_t dispositivo = 0;
    ino_t inodo = 0;
    bool operator==(const Nodo& o) const {
        return hay == o.hay && socket == o.socket && dispositivo == o.dispositivo && inodo == o.inodo;
    }
    bool operator!=(const Nodo& o) const { return !(*this == o); }
};

Nodo EnLaLlamada(const CarpetaTrabajo& c) {
    struct stat st {};
    if (c.Descriptor() < 0 || ::fstatat(c.Descriptor(), carpeta::kLlamada, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return {true, S_ISSOCK(st.st_mode), st.st_dev, st.st_ino};
}

void Cerrar(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

Guardia::Estorbo Motivo(int error) {
    switch (error) {
    case EROFS:
        return Guardia::Estorbo::SoloLectura;
    case ENOSPC:
    case EDQUOT:
        return Guardia::Estorbo::Llena;
    case ENAMETOOLONG:
        return Guardia::Estorbo::Larga;
    default:
        return Guardia::Estorbo::Otro;
    }
}

// The socket at the folder's call name, listening, and what now stands
// there; whatever stood there is a crashed game's or a stranger's, since we
// hold the lock. -1 and why, when it cannot be made.
int AbrirLlamada(CarpetaTrabajo& c, Nodo& nodo, Guardia::Estorbo& motivo) {
    nodo = {};
    // Through /proc, the folder's own descriptor; without it, the name alone
    // from within the folder: its path might be swapped for a link between
    // a check and the bind, or be too long for an address.
    sockaddr_un dir;
    const bool porProc = c.RutaInterna(QString()).startsWith(QLatin1String("/proc/"));
    if (porProc && !Direccion(c, dir)) {
        motivo = Guardia::Estorbo::Larga;
        return -1;
    }
    if (!porProc) {
        dir = {};
        dir.sun_family = AF_UNIX;
        std::memcpy(dir.sun_path, carpeta::kLlamada, sizeof carpeta::kLlamada);
    }
    if (!c.Borrar(Llamada())) {
        const int error = errno;
        motivo = EnLaLlamada(c).hay && error != EROFS ? Guardia::Estorbo::Ocupada : Motivo(error);
        return -1;
    }
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) {
        motivo = Guardia::Estorbo::Otro;
        return -1;
    }
    int error = 0;
    const int antes = porProc ? -1 : ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (!porProc && (antes < 0 || ::fchdir(c.Descriptor()) != 0))
        error = EBADF;
    else if (::bind(s, reinterpret_cast<const sockaddr*>(&dir), sizeof dir) != 0 || ::listen(s, int(kMaxLlamantes)) != 0)
        error = errno;
    if (antes >= 0) {
        [[maybe_unused]] const int vuelta = ::fchdir(antes);
        ::close(antes);
    }
    if (error != 0) {
        motivo = error == EADDRINUSE && EnLaLlamada(c).hay ? Guardia::Estorbo::Ocupada : Motivo(error);
        ::close(s);
        return -1;
    }
    nodo = EnLaLlamada(c);
    if (!nodo.socket) {
        motivo = Guardia::Estorbo::Otro;
        ::close(s);
        return -1;
    }
    return s;
}

// The abstract socket, listening; -1 when another program has the name.
// otra: that program is a live game of this user's over the same folder.
int AbrirAbstracta(const QByteArray& clave, bool& otra) {
    otra = false;
    sockaddr_un dir;
    const socklen_t largo = Abstracta(clave, dir);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    if (::bind(s, reinterpret_cast<const sockaddr*>(&dir), largo) == 0 && ::listen(s, int(kMaxLlamantes)) == 0)
        return s;
    ::close(s);
    if (errno != EADDRINUSE)
        return -1;
    // Whose it is: a blocking connect, for a queue that a flood keeps full,
    // but not for ever.
    const int p = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (p < 0)
        return -1;
    const timeval plazo{1, 0};
    ::setsockopt(p, SOL_SOCKET, SO_SNDTIMEO, &plazo, sizeof plazo);
    otra = ::connect(p, reinterpret_cast<const sockaddr*>(&dir), largo) == 0 && DelUsuario(p);
    ::close(p);
    return -1;
}

// SIGTERM, SIGHUP and SIGINT end the game as closing its window does; the
// socket goes at once, in the handler, in case the game cannot get that
// far. A second signal ends it the usual way.
struct Final {
    int tuberia[2] = {-1, -1};
    volatile sig_atomic_t carpeta = -1;  // the folder's descriptor, while the socket is ours
    dev_t dispositivo = 0;
    ino_t inodo = 0;
};
Final gFinal;

void QuitarSocketPropio() {
    const int fd = gFinal.carpeta;
    struct stat st {};
    if (fd >= 0 && ::fstatat(fd, carpeta::kLlamada, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISSOCK(st.st_mode) &&
        st.st_dev == gFinal.dispositivo && st.st_ino == gFinal.inodo)
        ::unlinkat(fd, carpeta::kLlamada, 0);
    gFinal.carpeta = -1;
}

void AlFinal(int senal) {
    const int error = errno;
    QuitarSocketPropio();
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    ::sigaction(senal, &sa, nullptr);
    const char c = char(senal);
    [[maybe_unused]] const ssize_t n = ::write(gFinal.tuberia[1], &c, 1);
    errno = error;
}
}  // namespace

struct Guardia::Privado {
    explicit Privado(Guardia& guardia) : q(guardia) {}
    // A socket callers come in through.
    struct Oido {
        int fd = -1;
        std::unique_ptr<QSocketNotifier> notificador;
        int cupo = kPorTramo;
    };
    // A caller whose question has not come yet.
    struct Llamante {
        int fd = -1;
        QByteArray leido;
        QDeadlineTimer plazo;
        std::unique_ptr<QSocketNotifier> notificador;
    };

    // Watches the folder, for its removal or move.
    void Vigilar();
    // Watches what stands at the call point, for its removal or move: a
    // watch on the folder's names would wake the game at every save.
    void VigilarLlamada();
    // Listens at the call point, made anew when it is not ours any more.
    void Atender();
    // The folder made again at its place when it is not there any more (a
    // watch that could not be set, or a stopped game, misses its removal).
    void Revisar();
    void Escuchar(Oido& oido);
    void Aceptar(Oido& oido);
    // Reads what the caller has sent; true when done with it: answered, or
    // not a call of ours.
    bool Oir(Llamante& l);
    void Despedir(std::list<Llamante>::iterator l);
    void Barrer();
    void Registrar();

    Guardia& q;
    std::unique_ptr<CarpetaTrabajo> carpeta = std::make_unique<CarpetaTrabajo>(Lugar::Datos);
    bool cerrojo = false;  // the lock is ours
    bool escuchando = false;
    QByteArray clave;      // the abstract socket's name
    Oido archivo;          // the socket in the folder
    Oido abstracta;
    Nodo nodo;             // the socket's file, to tell our own from anything else
    QList<Guardia::Estorbo> avisados;  // sinLlamada() was emitted for these
    std::list<Llamante> llamantes;
    QTimer tramo;     // the connections' allowance given back
    QTimer barrido;   // the oldest silent caller's time is up
    QTimer despues;   // the call point made again a moment after it went
    QTimer revisar;   // the folder looked at after a call
    int vigia = -1;   // inotify: the folder or the socket removed
    int vigiaCarpeta = -1;
    int vigiaBase = -1;  // the folder above: an rm -rf, whose removal the held descriptors hide
    int vigiaLlamada = -1;
    int vigiaCerrojo = -1;
    std::unique_ptr<QSocketNotifier> cambios;
    std::unique_ptr<QSocketNotifier> senales;
    QList<int> senalesPropias;  // the signals whose handler is ours

    ~Privado() {
        while (!llamantes.empty())
            Despedir(llamantes.begin());
        archivo.notificador.reset();
        abstracta.notificador.reset();
        cambios.reset();
        Cerrar(archivo.fd);
        Cerrar(abstracta.fd);
        Cerrar(vigia);
    }
};

Guardia::Guardia(QObject* padre) : QObject(padre), d(std::make_unique<Privado>(*this)) {}

Guardia::~Guardia() {
    if (d->cerrojo) {
        // A game that ends leaves no socket behind (a crashed one's goes at
        // the next start).
        if (d->archivo.fd >= 0 && EnLaLlamada(*d->carpeta) == d->nodo)
            d->carpeta->Borrar(Llamada());
        gFinal.carpeta = -1;
    }
    if (d->cerrojo || mSinCarpeta)
        CarpetaTrabajo::LiberarCerrojo();
    // Nobody left to end the game for a signal: it ends the usual way.
    for (const int senal : d->senalesPropias) {
        struct sigaction sa {};
        sa.sa_handler = SIG_DFL;
        ::sigaction(senal, &sa, nullptr);
    }
}

void Guardia::Privado::Registrar() {
    gFinal.carpeta = -1;
    // The handler sees the socket's identity whole before the folder.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gFinal.dispositivo = nodo.dispositivo;
    gFinal.inodo = nodo.inodo;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (archivo.fd >= 0)
        gFinal.carpeta = carpeta->Descriptor();
}

bool Guardia::Tomar() {
    const bool nuestro = d->carpeta->TomarCerrojo();
    if (d->carpeta->Ruta().isEmpty())
        return nuestro;  // no safe folder: nothing to share
    d->clave = Clave(*d->carpeta);
    bool otra = false;
    d->abstracta.fd = AbrirAbstracta(d->clave, otra);
    if (otra) {
        // Its folder was removed and made again under it: this lock is on
        // the new one, and the saved game is still that game's.
        if (nuestro)
            CarpetaTrabajo::LiberarCerrojo();
        return false;
    }
    if (!nuestro) {
        const std::optional<QString> ajeno = CarpetaTrabajo::CerrojoAjeno();
        // Not a game of this user's over this folder, or it would hold the
        // abstract socket: the lock is not shared with it, whoever it is.
        if (ajeno && (!ajeno->isEmpty() || d->abstracta.fd >= 0)) {
            mSinCarpeta = true;
            mAjeno = *ajeno;
            return true;
        }
        Cerrar(d->abstracta.fd);  // the game that holds the lock is called instead
        return false;
    }
    d->cerrojo = true;
    // Listening from now: a caller that comes before Escuchar() waits in the
    // queue instead of finding no one.
    Estorbo motivo{};
    d->archivo.fd = AbrirLlamada(*d->carpeta, d->nodo, motivo);
    return true;
}

void Guardia::Escuchar() {
    if ((!d->cerrojo && d->abstracta.fd < 0) || d->escuchando)
        return;
    d->escuchando = true;
    d->tramo.setSingleShot(true);
    d->tramo.setInterval(kTramo);
    connect(&d->tramo, &QTimer::timeout, this, [this] {
        for (Privado::Oido* o : {&d->archivo, &d->abstracta}) {
            o->cupo = kPorTramo;
            if (o->notificador)
                o->notificador->setEnabled(true);
        }
    });
    d->barrido.setSingleShot(true);
    connect(&d->barrido, &QTimer::timeout, this, [this] { d->Barrer(); });
    d->despues.setSingleShot(true);
    d->despues.setInterval(100);
    connect(&d->despues, &QTimer::timeout, this, [this] { d->Atender(); });
    d->revisar.setSingleShot(true);
    d->revisar.setInterval(0);
    connect(&d->revisar, &QTimer::timeout, this, [this] { d->Revisar(); });
    d->Escuchar(d->abstracta);

    if (gFinal.tuberia[0] >= 0 || ::pipe2(gFinal.tuberia, O_CLOEXEC | O_NONBLOCK) == 0) {
        d->senales = std::make_unique<QSocketNotifier>(gFinal.tuberia[0], QSocketNotifier::Read);
        connect(d->senales.get(), &QSocketNotifier::activated, this, [] {
            char b[16];
            while (::read(gFinal.tuberia[0], b, sizeof b) > 0) {
            }
            QCoreApplication::quit();
        });
        for (const int senal : {SIGTERM, SIGHUP, SIGINT}) {
            struct sigaction antes {};
            // One the player's shell ignores (nohup) stays ignored.
            if (::sigaction(senal, nullptr, &antes) != 0 || antes.sa_handler != SIG_DFL)
                continue;
            struct sigaction sa {};
            sa.sa_handler = AlFinal;
            sigemptyset(&sa.sa_mask);
            ::sigaction(senal, &sa, nullptr);
            d->senalesPropias << senal;
        }
    }
    // exit() (Qt's own, when the X server goes) runs no destructors.
    static const bool alSalir = (std::atexit(QuitarSocketPropio), true);
    Q_UNUSED(alSalir);
    if (!d->cerrojo)
        return;

    d->vigia = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (d->vigia >= 0) {
        d->cambios = std::make_unique<QSocketNotifier>(d->vigia, QSocketNotifier::Read);
        connect(d->cambios.get(), &QSocketNotifier::activated, this, [this] {
            alignas(inotify_event) char b[4096];
            bool carpeta = false, llamada = false;
            for (ssize_t n; (n = ::read(d->vigia, b, sizeof b)) > 0;) {
                for (ssize_t i = 0; i < n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(b + i);
                    carpeta |= e->wd == d->vigiaCarpeta && (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0;
                    carpeta |= e->wd == d->vigiaBase && e->len > 0 && std::strcmp(e->name, carpeta::kCarpeta) == 0;
                    carpeta |= (e->mask & IN_Q_OVERFLOW) != 0;
                    llamada |= e->wd == d->vigiaLlamada || e->wd == d->vigiaCerrojo;
                    i += ssize_t(sizeof(inotify_event) + e->len);
                }
            }
            if (carpeta)
                d->Revisar();
            // A moment later: an rm -rf under way takes the folder next,
            // and a socket made again at once would keep it from going.
            else if (llamada)
                d->despues.start();
        });
        d->Vigilar();
    }
    d->Atender();
}

void Guardia::Privado::Revisar() {
    const QByteArray ruta = QFile::encodeName(carpeta->Ruta());
    struct stat alli {}, aqui {};
    if (carpeta->Descriptor() >= 0 && ::stat(ruta.constData(), &alli) == 0 &&
        ::fstat(carpeta->Descriptor(), &aqui) == 0 && MismoNodo(alli, aqui))
        return;
    // Removed or moved away: the folder is made again at its place, locked,
    // with the saved game, and the call point with it.
    auto nueva = std::make_unique<CarpetaTrabajo>(Lugar::Datos);
    if (!nueva->Abrir())
        return;  // another game has it now, or there is none: the saves say so
    gFinal.carpeta = -1;
    carpeta = std::move(nueva);
    Vigilar();
    Atender();
}

void Guardia::Privado::Vigilar() {
    if (vigia < 0)
        return;
    for (const int wd : {vigiaCarpeta, vigiaBase})
        if (wd >= 0)
            ::inotify_rm_watch(vigia, wd);
    const QByteArray ruta = QFile::encodeName(carpeta->RutaInterna(QString()));
    vigiaCarpeta = ::inotify_add_watch(vigia, ruta.constData(), IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
    vigiaBase = ::inotify_add_watch(vigia, (ruta + "..").constData(), IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR);
}

void Guardia::Privado::VigilarLlamada() {
    if (vigia < 0)
        return;
    for (const int wd : {vigiaLlamada, vigiaCerrojo})
        if (wd >= 0)
            ::inotify_rm_watch(vigia, wd);
    // An unlink changes the link count (IN_ATTRIB): the bound socket keeps
    // its file alive, so no IN_DELETE_SELF comes. Something in the way is
    // watched as it empties, too: an empty folder there gives way.
    const QByteArray ruta = QFile::encodeName(carpeta->RutaInterna(Llamada()));
    vigiaLlamada = ::inotify_add_watch(vigia, ruta.constData(),
                                       IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_DELETE | IN_MOVED_FROM | IN_DONT_FOLLOW);
    const QByteArray cerrojo = QFile::encodeName(carpeta->RutaInterna(QString::fromLatin1(carpeta::kCerrojoPropio)));
    vigiaCerrojo = ::inotify_add_watch(vigia, cerrojo.constData(), IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW);
}

void Guardia::Privado::Atender() {
    // The lock file first: a later start that finds it gone takes a new one.
    CarpetaTrabajo::RenovarCerrojo();
    if (archivo.fd < 0 || EnLaLlamada(*carpeta) != nodo) {
        archivo.notificador.reset();
        Cerrar(archivo.fd);
        Estorbo motivo{};
        archivo.fd = AbrirLlamada(*carpeta, nodo, motivo);
        Registrar();
        VigilarLlamada();
        if (archivo.fd < 0) {
            if (!avisados.contains(motivo)) {
                avisados << motivo;
                emit q.sinLlamada(motivo, carpeta->Ruta() + Llamada(), abstracta.fd >= 0);
            }
            return;
        }
        avisados.removeAll(Estorbo::Ocupada);  // told again if it comes back
    } else {
        VigilarLlamada();
    }
    Registrar();
    Escuchar(archivo);
}

void Guardia::Privado::Escuchar(Oido& oido) {
    if (oido.fd < 0 || (oido.notificador && oido.notificador->socket() == oido.fd))
        return;
    oido.notificador = std::make_unique<QSocketNotifier>(oido.fd, QSocketNotifier::Read);
    oido.notificador->setEnabled(oido.cupo > 0);
    QObject::connect(oido.notificador.get(), &QSocketNotifier::activated, &q, [this, &oido] { Aceptar(oido); });
}

void Guardia::Privado::Aceptar(Oido& oido) {
    for (int vez = 0; vez < kPorVez; ++vez) {
        if (oido.cupo <= 0)
            break;
        const int c = ::accept4(oido.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (c < 0) {
            // Out of descriptors: the queue waits for the next allowance.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                oido.cupo = 0;
                if (!tramo.isActive())
                    tramo.start();
            }
            if (errno != EAGAIN && errno != EINTR && errno != ECONNABORTED)
                continue;
            break;
        }
        --oido.cupo;
        if (!tramo.isActive())
            tramo.start();
        // Only this user's programs reach the folder, but anyone the
        // abstract socket; the peer says who it is.
        Llamante nuevo;
        nuevo.fd = c;
        if (!DelUsuario(c) || Oir(nuevo)) {
            ::close(c);
            continue;
        }
        if (llamantes.size() >= kMaxLlamantes)
            Despedir(llamantes.begin());
        nuevo.plazo = QDeadlineTimer(kEsperaPregunta);
        nuevo.notificador = std::make_unique<QSocketNotifier>(c, QSocketNotifier::Read);
        llamantes.push_back(std::move(nuevo));
        const auto l = std::prev(llamantes.end());
        QObject::connect(l->notificador.get(), &QSocketNotifier::activated, &q, [this, l] {
            if (Oir(*l))
                Despedir(l);
        });
        if (!barrido.isActive())
            barrido.start(kEsperaPregunta);
    }
    if (oido.cupo <= 0 && oido.notificador)
        oido.notificador->setEnabled(false);
}

bool Guardia::Privado::Oir(Llamante& l) {
    char b[sizeof kPregunta];
    for (;;) {
        const ssize_t n = ::recv(l.fd, b, sizeof b, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return false;  // the rest is on its way
        if (n <= 0)
            return true;
        l.leido.append(b, n);
        if (!QByteArray(kPregunta).startsWith(l.leido))
            return true;  // not a call of ours
        if (l.leido.size() == kLargoPregunta)
            break;
    }
    // A caller that gave up (its time ran out while this game was stopped)
    // has closed its end: an old call brings nothing forward.
    char resto;
    if (::recv(l.fd, &resto, 1, MSG_PEEK | MSG_DONTWAIT) == 0 ||
        ::send(l.fd, kRespuesta, sizeof kRespuesta - 1, MSG_DONTWAIT | MSG_NOSIGNAL) != ssize_t(sizeof kRespuesta - 1))
        return true;
    // The answer tells the caller a live game heard it, not just a lock
    // that a hung one still holds.
    emit q.llamada();
    if (cerrojo && !revisar.isActive())
        revisar.start();  // not here: it may make the socket being read from again
    return true;
}

void Guardia::Privado::Despedir(std::list<Llamante>::iterator l) {
    // Not deleted inside its own signal.
    l->notificador->setEnabled(false);
    l->notificador.release()->deleteLater();
    ::close(l->fd);
    llamantes.erase(l);
}

void Guardia::Privado::Barrer() {
    while (!llamantes.empty() && llamantes.front().plazo.hasExpired())
        Despedir(llamantes.begin());
    if (!llamantes.empty())
        barrido.start(int(qMax<qint64>(1, llamantes.front().plazo.remainingTime())));
}

bool Guardia::Llamar() {
    sockaddr_un archivo, abstracta;
    const bool hayArchivo = Direccion(*d->carpeta, archivo);
    const bool hayAbstracta = !d->clave.isEmpty();
    const socklen_t largoAbstracta = hayAbstracta ? Abstracta(d->clave, abstracta) : 0;
    const QDeadlineTimer plazo(kEspera);
    int s = -1;
    // The running game may be starting, or making its call point again:
    // until it listens, nobody is there, and a full queue says wait. Its
    // folder may be gone, or its socket kept from it: the abstract one too.
    bool vanos[2] = {!hayArchivo, !hayAbstracta};
    while (s < 0) {
        bool lleno = false;
        for (int i = 0; i < 2 && s < 0; ++i) {
            if (vanos[i])
                continue;
            s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (s < 0)
                return false;
            // A full queue (a flood) is waited on in the kernel, which lets
            // this caller in as soon as there is room, a moment at a time so
            // that the other address is tried too.
            const qint64 ms = std::clamp<qint64>(plazo.remainingTime(), 1, 100);
            const timeval rato{0, suseconds_t(ms * 1000)};
            ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &rato, sizeof rato);
            const auto* dir = reinterpret_cast<const sockaddr*>(i == 0 ? &archivo : &abstracta);
            if (::connect(s, dir, i == 0 ? socklen_t(sizeof archivo) : largoAbstracta) == 0) {
                // Someone else's program at the abstract name answers nothing of ours.
                if (DelUsuario(s))
                    break;
                vanos[i] = true;
            } else if (errno == EAGAIN || errno == EINTR) {
                lleno = true;
            } else if (errno != ENOENT && errno != ECONNREFUSED) {
                vanos[i] = true;
            }
            Cerrar(s);
        }
        if (s >= 0)
            break;
        if ((vanos[0] && vanos[1]) || plazo.hasExpired())
            return false;
        if (!lleno)
            QThread::msleep(2);  // nobody listens yet: another process, nothing to wait on
    }
    QByteArray contestado;
    bool ok = ::send(s, kPregunta, kLargoPregunta, MSG_NOSIGNAL) == ssize_t(kLargoPregunta);
    while (ok && contestado.size() < qsizetype(sizeof kRespuesta - 1)) {
        pollfd p{s, POLLIN, 0};
        const int r = ::poll(&p, 1, int(plazo.remainingTime()));
        if (r < 0 && errno == EINTR)
            continue;
        char b[sizeof kRespuesta];
        const ssize_t n = r > 0 ? ::recv(s, b, sizeof b - 1 - size_t(contestado.size()), MSG_DONTWAIT) : -1;
        if (n < 0 && r > 0 && errno == EAGAIN)
            continue;
        ok = n > 0;
        if (ok)
            contestado.append(b, n);
    }
    ::close(s);
    return ok && contestado == kRespuesta;
}

}  // namespace mirlavoz
