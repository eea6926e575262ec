// The one-game guard on Unix: the lock is an flock on the data folder itself
// (see CarpetaTrabajo::TomarCerrojo), and a later start calls the running
// game through a local socket in that folder, reached through the folder's
// own descriptor. Each caller has its own connection and its own answer, so
// any number of them at once all get through. Plain sockets and inotify
// watched by QtCore: no network library is loaded at every start for this.

#include "guardia.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <functional>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "carpeta.h"
#include "carpeta_comun.h"

namespace mirlavoz {

namespace {
constexpr int kEspera = 5000;  // ms for a busy running game to answer
constexpr char kPregunta[] = "al frente?\n";
constexpr char kRespuesta[] = "al frente\n";
// Callers waiting for their question to arrive, at most; more are turned away.
constexpr int kMaxConexiones = 64;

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

ino_t Nodo(const CarpetaTrabajo& c) {
    struct stat st {};
    const QByteArray ruta = QFile::encodeName(c.RutaInterna(Llamada()));
    return ::lstat(ruta.constData(), &st) == 0 && S_ISSOCK(st.st_mode) ? st.st_ino : 0;
}

void Cerrar(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}
}  // namespace

// One caller: its question is read without ever blocking, then answered.
class Conexion : public QObject {
public:
    Conexion(int fd, QObject* padre, std::function<void()> oida) : QObject(padre), mFd(fd), mNotificador(fd, QSocketNotifier::Read) {
        connect(&mNotificador, &QSocketNotifier::activated, this, [this, oida = std::move(oida)] {
            char b[sizeof kPregunta];
            const ssize_t n = ::recv(mFd, b, sizeof b, MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                return;
            if (n > 0)
                mLeido.append(b, n);
            const QByteArray pregunta(kPregunta);
            if (n > 0 && pregunta.startsWith(mLeido) && mLeido != pregunta)
                return;  // the rest is on its way
            if (mLeido == pregunta) {
                // The answer tells the caller a live game heard it, not just
                // a lock that a hung one still holds.
                ::send(mFd, kRespuesta, sizeof kRespuesta - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
                oida();
            }
            mNotificador.setEnabled(false);
            deleteLater();  // anything else, or nothing: not a call of ours
        });
        // A caller that never asks is not waited for.
        QTimer::singleShot(kEspera, this, [this] {
            mNotificador.setEnabled(false);
            deleteLater();
        });
    }
    ~Conexion() override { ::close(mFd); }

private:
    int mFd;
    QSocketNotifier mNotificador;
    QByteArray mLeido;
};

struct Guardia::Privado {
    explicit Privado(Guardia& guardia) : q(guardia) {}
    // Watches the folder, for its removal or move.
    void Vigilar();
    // Watches the socket's own file, for its removal or move: a watch on the
    // folder's names would wake the game at every save.
    void VigilarLlamada();
    // Listens at the call point, made anew when it is not ours any more.
    void Atender();

    Guardia& q;
    std::unique_ptr<CarpetaTrabajo> carpeta = std::make_unique<CarpetaTrabajo>(Lugar::Datos);
    bool cerrojo = false;  // the lock is ours
    bool escuchando = false;
    bool avisado = false;  // sinLlamada() was emitted
    int escucha = -1;      // the listening socket
    ino_t nodo = 0;        // the socket's file, to tell our own from a new one
    std::unique_ptr<QSocketNotifier> llegadas;
    QObject llamantes;  // parent of the callers being answered, to count them
    int vigia = -1;  // inotify: the folder or the socket removed
    int vigiaCarpeta = -1;
    int vigiaBase = -1;  // the folder above: an rm -rf, whose removal the held descriptors hide
    int vigiaLlamada = -1;
    std::unique_ptr<QSocketNotifier> cambios;

    ~Privado() {
        llegadas.reset();
        cambios.reset();
        Cerrar(escucha);
        Cerrar(vigia);
    }
};

Guardia::Guardia(QObject* padre) : QObject(padre), d(std::make_unique<Privado>(*this)) {}

Guardia::~Guardia() {
    if (!d->cerrojo)
        return;
    // A game that ends leaves no socket behind (a crashed one's goes at the
    // next start).
    if (d->escucha >= 0 && Nodo(*d->carpeta) == d->nodo)
        d->carpeta->Borrar(Llamada());
    CarpetaTrabajo::SoltarCerrojo();
}

namespace {
// The socket at the folder's call name, listening; whatever stood there is
// a crashed game's or a stranger's, since we hold the lock. -1 when the name
// cannot be freed.
int AbrirLlamada(CarpetaTrabajo& c) {
    sockaddr_un dir;
    if (!Direccion(c, dir))
        return -1;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    c.Borrar(Llamada());
    if (::bind(s, reinterpret_cast<const sockaddr*>(&dir), sizeof dir) != 0 || ::listen(s, kMaxConexiones) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}
}  // namespace

bool Guardia::Tomar() {
    if (!d->carpeta->TomarCerrojo())
        return false;
    if (d->carpeta->Ruta().isEmpty())
        return true;  // no safe folder
    d->cerrojo = true;
    // Listening from now: a caller that comes before Escuchar() waits in the
    // queue instead of finding no one.
    d->escucha = AbrirLlamada(*d->carpeta);
    d->nodo = Nodo(*d->carpeta);
    return true;
}

void Guardia::Escuchar() {
    if (!d->cerrojo || d->escuchando)
        return;
    d->escuchando = true;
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
                    llamada |= e->wd == d->vigiaLlamada;
                    i += ssize_t(sizeof(inotify_event) + e->len);
                }
            }
            if (carpeta) {
                // Removed or moved away: the folder is made again at its
                // place, locked, and the call point with it.
                auto nueva = std::make_unique<CarpetaTrabajo>(Lugar::Datos);
                if (!nueva->Abrir())
                    return;  // another game has it now, or there is none: the saves say so
                d->carpeta = std::move(nueva);
                d->Vigilar();
            }
            if (carpeta)
                d->Atender();
            // A moment later: an rm -rf under way takes the folder next,
            // and a socket made again at once would keep it from going.
            else if (llamada && Nodo(*d->carpeta) != d->nodo)
                QTimer::singleShot(100, this, [this] { d->Atender(); });
        });
        d->Vigilar();
    }
    d->Atender();
}

void Guardia::Privado::Vigilar() {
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
    if (vigiaLlamada >= 0)
        ::inotify_rm_watch(vigia, vigiaLlamada);
    // An unlink changes the link count (IN_ATTRIB): the bound socket keeps
    // its file alive, so no IN_DELETE_SELF comes.
    const QByteArray ruta = QFile::encodeName(carpeta->RutaInterna(Llamada()));
    vigiaLlamada = ::inotify_add_watch(vigia, ruta.constData(), IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW);
}

void Guardia::Privado::Atender() {
    if (nodo == 0 || Nodo(*carpeta) != nodo) {
        llegadas.reset();
        Cerrar(escucha);
        escucha = AbrirLlamada(*carpeta);
        nodo = Nodo(*carpeta);
        VigilarLlamada();
    } else if (vigiaLlamada < 0) {
        VigilarLlamada();
    }
    if (escucha < 0) {
        if (!std::exchange(avisado, true))
            emit q.sinLlamada(carpeta->Ruta() + Llamada());
        return;
    }
    if (llegadas && llegadas->socket() == escucha)
        return;
    llegadas = std::make_unique<QSocketNotifier>(escucha, QSocketNotifier::Read);
    QObject::connect(llegadas.get(), &QSocketNotifier::activated, &q, [this] {
        for (int c; (c = ::accept4(escucha, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
            // Only this user's programs reach the folder; the peer says who it is.
            ucred quien {};
            socklen_t largo = sizeof quien;
            if (::getsockopt(c, SOL_SOCKET, SO_PEERCRED, &quien, &largo) != 0 || quien.uid != ::geteuid() ||
                llamantes.children().size() >= kMaxConexiones) {
                ::close(c);
                continue;
            }
            new Conexion(c, &llamantes, [this] { emit q.llamada(); });
        }
    });
}

bool Guardia::Llamar() {
    sockaddr_un dir;
    if (!Direccion(*d->carpeta, dir))
        return false;
    const QDeadlineTimer plazo(kEspera);
    int s = -1;
    // The running game may be starting, or making its call point again:
    // until it listens, nobody is there, and a full queue says wait.
    for (;;) {
        s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (s < 0)
            return false;
        if (::connect(s, reinterpret_cast<const sockaddr*>(&dir), sizeof dir) == 0)
            break;
        const int error = errno;
        ::close(s);
        if ((error != ENOENT && error != ECONNREFUSED && error != EAGAIN) || plazo.hasExpired())
            return false;
        QThread::msleep(10);  // another process, not an event of ours: nothing to wait on
    }
    QByteArray contestado;
    bool ok = ::send(s, kPregunta, sizeof kPregunta - 1, MSG_NOSIGNAL) == ssize_t(sizeof kPregunta - 1);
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
