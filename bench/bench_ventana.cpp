// SPDX-License-Identifier: GPL-3.0-or-later
// The game window as a player meets it, watched from outside on an X server
// with no window manager (Xvfb):
//
//   start-up   from just before exec to the first frame on screen whose pixels
//              are not all one colour, seen through X DAMAGE events, beside the
//              empty window of bench_vacia; interleaved, after a warm-up
//   memory     resident set of the child 2 s after its first frame, after the
//              scripted moves, after scrolling the whole grid, and its peak
//   moves      real drags and double-clicks sent through XTest: from the
//              mouse (or key) release to the saved file replaced (inotify)
//              and the window's last repaint (DAMAGE); beside them the same
//              drop in bench_vacia --jugada, the least a move can cost a Qt
//              window on this machine, and the disk's own cost of a save;
//              a move's target is a ratio to that drop in the same run, as
//              the machine's speed and load fall on both
//
// Every child starts with a restored save, so only the game window opens.
//
//   bench_ventana [--juego PROGRAM] [--vacia PROGRAM] [--antes PROGRAM]
//                 [--antes-partida cache|data] [--veces N] [--jugadas N]
//
// --antes adds a second build of the game (another tree's program) to every
// measurement, interleaved with the others; its save goes to the folder that
// build reads (--antes-partida, the cache folder by default).

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRect>
#include <QTemporaryDir>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "geometria.h"
#include "guardar_encima.h"
#include "juego.h"
#include "partida.h"
#include "pulse_privado.h"

extern char** environ;

using namespace mirlavoz;

namespace {

double Ahora() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// ---- the X server ------------------------------------------------------------

struct Ventana {
    bool mapeada = false;
    bool superpuesta = false;  // override-redirect: menus, tooltips, the drag image
    double ultimoDano = -1;    // when its last DamageNotify arrived
    int danos = 0;
};

class Pantalla {
public:
    bool Conectar() {
        mC = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(mC))
            return false;
        mRaiz = xcb_setup_roots_iterator(xcb_get_setup(mC)).data->root;
        const auto* dano = xcb_get_extension_data(mC, &xcb_damage_id);
        const auto* prueba = xcb_get_extension_data(mC, &xcb_test_id);
        if (!dano || !dano->present || !prueba || !prueba->present) {
            std::printf("el servidor X no tiene DAMAGE o XTEST\n");
            return false;
        }
        mEventoDano = dano->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(mC, xcb_damage_query_version(mC, 1, 1), nullptr));
        const uint32_t mascara = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(mC, mRaiz, XCB_CW_EVENT_MASK, &mascara);
        mPid = Atomo("_NET_WM_PID");
        mEspacio = CodigoTecla(0x20);
        xcb_flush(mC);
        return true;
    }
    ~Pantalla() {
        if (mC)
            xcb_disconnect(mC);
    }

    int Fd() const { return xcb_get_file_descriptor(mC); }

    // Reads what the server sent; returns whether anything came.
    bool Leer() {
        bool algo = false;
        while (xcb_generic_event_t* e = xcb_poll_for_event(mC)) {
            algo = true;
            const double t = Ahora();
            const uint8_t tipo = e->response_type & 0x7f;
            if (tipo == XCB_CREATE_NOTIFY) {
                auto* c = reinterpret_cast<xcb_create_notify_event_t*>(e);
                // Watched from birth: its first drawing cannot be missed.
                const xcb_damage_damage_t d = xcb_generate_id(mC);
                xcb_damage_create(mC, d, c->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                mVentanas[c->window].superpuesta = c->override_redirect;
                mDanos[c->window] = d;
                xcb_flush(mC);
            } else if (tipo == XCB_MAP_NOTIFY) {
                auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                mVentanas[m->window].mapeada = true;
                mVentanas[m->window].superpuesta = m->override_redirect;
            } else if (tipo == XCB_UNMAP_NOTIFY) {
                mVentanas[reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window].mapeada = false;
            } else if (tipo == XCB_DESTROY_NOTIFY) {
                const xcb_window_t w = reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window;
                mVentanas.erase(w);
                mDanos.erase(w);  // the server frees the damage object with its window
            } else if (tipo == mEventoDano) {
                auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
                if (auto it = mVentanas.find(d->drawable); it != mVentanas.end()) {
                    it->second.ultimoDano = t;
                    ++it->second.danos;
                    mUltimoDano = {d->drawable, t};
                }
            }
            free(e);
        }
        return algo;
    }

    Ventana* Datos(xcb_window_t w) {
        auto it = mVentanas.find(w);
        return it == mVentanas.end() ? nullptr : &it->second;
    }

    // A mapped top-level of process pid that is not a menu, tooltip or drag image.
    std::vector<xcb_window_t> DelProceso(pid_t pid) {
        std::vector<xcb_window_t> r;
        for (auto& [w, v] : mVentanas)
            if (v.mapeada && !v.superpuesta && PidDe(w) == pid)
                r.push_back(w);
        return r;
    }

    struct Geometria {
        int x = 0, y = 0, ancho = 0, alto = 0;
    };
    std::optional<Geometria> GeometriaDe(xcb_window_t w) {
        auto* g = xcb_get_geometry_reply(mC, xcb_get_geometry(mC, w), nullptr);
        if (!g)
            return {};
        Geometria r{0, 0, g->width, g->height};
        free(g);
        auto* t = xcb_translate_coordinates_reply(mC, xcb_translate_coordinates(mC, w, mRaiz, 0, 0), nullptr);
        if (!t)
            return {};
        r.x = t->dst_x;
        r.y = t->dst_y;
        free(t);
        return r;
    }

    // Whether the window's pixels are not all one colour.
    bool Dibujada(xcb_window_t w) {
        const auto g = GeometriaDe(w);
        if (!g)
            return false;
        auto* img = xcb_get_image_reply(
            mC, xcb_get_image(mC, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, uint16_t(g->ancho), uint16_t(g->alto), ~0u),
            nullptr);
        if (!img)
            return false;
        const int n = xcb_get_image_data_length(img) / 4;
        const auto* p = reinterpret_cast<const uint32_t*>(xcb_get_image_data(img));
        bool distinto = false;
        for (int i = 1; i < n && !distinto; ++i)
            distinto = (p[i] & 0xffffff) != (p[0] & 0xffffff);
        free(img);
        return distinto;
    }

    void Mover(int x, int y) { xcb_test_fake_input(mC, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, mRaiz, int16_t(x), int16_t(y), 0); }
    void Boton(int boton, bool pulsar) {
        xcb_test_fake_input(mC, pulsar ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, uint8_t(boton), XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
    }
    void Espacio(bool pulsar) {
        xcb_test_fake_input(mC, pulsar ? XCB_KEY_PRESS : XCB_KEY_RELEASE, mEspacio, XCB_CURRENT_TIME, XCB_NONE, 0,
                            0, 0);
    }
    void Enviar() { xcb_flush(mC); }
    // With no window manager, any client may place a top-level.
    void Colocar(xcb_window_t w, int x, int y) {
        const uint32_t v[] = {uint32_t(x), uint32_t(y)};
        xcb_configure_window(mC, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, v);
        xcb_flush(mC);
    }
    // Round trip: everything sent before has been processed by the server.
    void Sincronizar() { free(xcb_get_input_focus_reply(mC, xcb_get_input_focus(mC), nullptr)); }

private:
    xcb_atom_t Atomo(const char* nombre) {
        auto* r = xcb_intern_atom_reply(mC, xcb_intern_atom(mC, 0, uint16_t(strlen(nombre)), nombre), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        free(r);
        return a;
    }
    pid_t PidDe(xcb_window_t w) {
        auto* r = xcb_get_property_reply(mC, xcb_get_property(mC, 0, w, mPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = 0;
        if (r && xcb_get_property_value_length(r) == 4)
            pid = pid_t(*static_cast<uint32_t*>(xcb_get_property_value(r)));
        free(r);
        return pid;
    }
    xcb_keycode_t CodigoTecla(uint32_t simbolo) {
        const xcb_setup_t* s = xcb_get_setup(mC);
        const int n = s->max_keycode - s->min_keycode + 1;
        auto* r = xcb_get_keyboard_mapping_reply(mC, xcb_get_keyboard_mapping(mC, s->min_keycode, uint8_t(n)), nullptr);
        xcb_keycode_t codigo = 65;
        if (r) {
            const auto* simbolos = xcb_get_keyboard_mapping_keysyms(r);
            for (int i = 0; i < n * r->keysyms_per_keycode; ++i)
                if (simbolos[i] == simbolo) {
                    codigo = xcb_keycode_t(s->min_keycode + i / r->keysyms_per_keycode);
                    break;
                }
            free(r);
        }
        return codigo;
    }

    xcb_connection_t* mC = nullptr;
    xcb_window_t mRaiz = 0;
    uint8_t mEventoDano = 0;
    xcb_atom_t mPid = 0;
    xcb_keycode_t mEspacio = 65;
    std::map<xcb_window_t, Ventana> mVentanas;
    std::map<xcb_window_t, xcb_damage_damage_t> mDanos;
    std::pair<xcb_window_t, double> mUltimoDano{0, -1};
};

// ---- the saved file ----------------------------------------------------------

// Reports when the save file is replaced (renamed into place) or rewritten.
class Vigia {
public:
    bool Vigilar(const QString& carpeta, const QString& nombre) {
        Cerrar();
        mNombre = QFile::encodeName(nombre).toStdString();
        mFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        return mFd >= 0 &&
               inotify_add_watch(mFd, QFile::encodeName(carpeta).constData(), IN_MOVED_TO | IN_CLOSE_WRITE) >= 0;
    }
    ~Vigia() { Cerrar(); }
    int Fd() const { return mFd; }
    void Leer() {
        alignas(inotify_event) char buf[4096];
        for (;;) {
            const ssize_t n = read(mFd, buf, sizeof buf);
            if (n <= 0)
                return;
            const double t = Ahora();
            for (ssize_t i = 0; i < n;) {
                auto* e = reinterpret_cast<inotify_event*>(buf + i);
                if (e->len && mNombre == e->name)
                    mUltimo = t;
                i += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }
    double Ultimo() const { return mUltimo; }

private:
    void Cerrar() {
        if (mFd >= 0)
            close(mFd);
        mFd = -1;
    }
    int mFd = -1;
    std::string mNombre;
    double mUltimo = -1;
};

Pantalla* gX = nullptr;
std::vector<Vigia*> gVigias;

// Reads events until pred() holds or ms have passed; false on time-out.
template <typename Pred>
bool Esperar(Pred pred, double ms) {
    const double fin = Ahora() + ms;
    for (;;) {
        gX->Leer();
        for (Vigia* v : gVigias)
            v->Leer();
        if (pred())
            return true;
        const double resta = fin - Ahora();
        if (resta <= 0)
            return false;
        std::vector<pollfd> fds{{gX->Fd(), POLLIN, 0}};
        for (Vigia* v : gVigias)
            fds.push_back({v->Fd(), POLLIN, 0});
        poll(fds.data(), nfds_t(fds.size()), std::max(1, int(std::min(resta, 50.0))));
    }
}

// ---- the children ------------------------------------------------------------

struct Programa {
    std::string nombre;      // as printed
    std::string ruta;
    bool juego = true;
    bool partidaEnCache = false;  // the build reads its save from the cache folder
    QString base;                 // its own XDG folders
    std::string argumento;        // its one argument, if any
};

struct Hijo {
    pid_t pid = -1;
    double inicio = 0;
    xcb_window_t ventana = 0;
    double primerCuadro = -1;  // ms from exec
};

QByteArray gPartida;  // the restored save every child starts with
QString gBase;        // the children's XDG folders live here

QString CarpetaPartida(const Programa& p, bool enCache) {
    const QString base = p.base + (enCache ? "/cache" : "/data");
    QDir().mkpath(base + "/Mirlavoz");
    QFile::setPermissions(base + "/Mirlavoz", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return base + "/Mirlavoz/";
}

// Where the save goes: where this tree's storage reads it, or the cache
// folder for a build that still reads it there.
QString ArchivoPartida(const Programa& p) {
    if (p.partidaEnCache)
        return CarpetaPartida(p, true) + "Mirlavoz_Doblaje_1.ini";
    // This process's own storage, pointed at the child's folders.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(p.base + "/cache"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(p.base + "/data"));
    const QString ruta = RutaPartida();
    return ruta.isEmpty() ? CarpetaPartida(p, false) + "Mirlavoz_Doblaje_1.ini" : ruta;
}

bool EscribirPartida(const Programa& p) {
    // Fresh folders: nothing a former child left (clips, saves) is reused.
    for (const char* sub : {"/cache", "/data"})
        QDir(p.base + sub).removeRecursively();
    CarpetaPartida(p, true);
    CarpetaPartida(p, false);
    if (!p.juego)
        return true;
    QFile f(ArchivoPartida(p));
    return f.open(QIODevice::WriteOnly) && f.write(gPartida) == gPartida.size();
}

std::vector<std::string> Entorno(const Programa& p) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s = *e;
        if (s.rfind("XDG_CACHE_HOME=", 0) && s.rfind("XDG_DATA_HOME=", 0) && s.rfind("QT_QPA_PLATFORM=", 0))
            env.push_back(s);
    }
    env.push_back("XDG_CACHE_HOME=" + (p.base + "/cache").toStdString());
    env.push_back("XDG_DATA_HOME=" + (p.base + "/data").toStdString());
    env.push_back("QT_QPA_PLATFORM=xcb");
    return env;
}

Hijo Lanzar(const Programa& p) {
    std::vector<std::string> env = Entorno(p);
    std::vector<char*> envp;
    for (auto& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string ruta = p.ruta;
    std::string argumento = p.argumento;
    char* argv[] = {ruta.data(), argumento.empty() ? nullptr : argumento.data(), nullptr};
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 2, "/dev/null", O_WRONLY, 0);
    Hijo h;
    gX->Leer();
    h.inicio = Ahora();
    if (posix_spawn(&h.pid, ruta.c_str(), &acciones, nullptr, argv, envp.data()) != 0)
        h.pid = -1;
    posix_spawn_file_actions_destroy(&acciones);
    return h;
}

void Terminar(Hijo& h) {
    if (h.pid <= 0)
        return;
    kill(h.pid, SIGKILL);
    waitpid(h.pid, nullptr, 0);
    h.pid = -1;
    // Let the server report the window's end before the next child starts.
    Esperar([] { return false; }, 30);
}

// Waits for the child's window and its first frame that is not one colour.
bool PrimerCuadro(Hijo& h) {
    double visto = -1;
    return Esperar(
        [&] {
            if (!h.ventana) {
                const auto w = gX->DelProceso(h.pid);
                if (w.empty())
                    return false;
                h.ventana = w.front();
            }
            const Ventana* v = gX->Datos(h.ventana);
            if (!v || v->ultimoDano < 0 || v->ultimoDano == visto)
                return false;
            visto = v->ultimoDano;
            if (!gX->Dibujada(h.ventana))
                return false;
            h.primerCuadro = visto - h.inicio;
            return true;
        },
        20000);
}

struct Memoria {
    double rss = -1, pico = -1;  // MiB
};
Memoria MemoriaDe(pid_t pid) {
    Memoria m;
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& linea : f.readAll().split('\n')) {
        if (linea.startsWith("VmRSS:"))
            m.rss = linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        else if (linea.startsWith("VmHWM:"))
            m.pico = linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return m;
}

// ---- figures ---------------------------------------------------------------

struct Resumen {
    double mediana = 0, p10 = 0, p90 = 0, minimo = 0, maximo = 0;
    size_t n = 0;
};
Resumen Resumir(std::vector<double> v) {
    Resumen r;
    if (v.empty())
        return r;
    std::sort(v.begin(), v.end());
    auto q = [&](double f) { return v[std::min(v.size() - 1, size_t(std::lround(f * double(v.size() - 1))))]; };
    r.n = v.size();
    r.mediana = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    r.p10 = q(0.1);
    r.p90 = q(0.9);
    r.minimo = v.front();
    r.maximo = v.back();
    return r;
}

// ---- start-up ----------------------------------------------------------------

void Arranques(const std::vector<Programa>& programas, int veces) {
    const int calentar = 3;
    std::vector<std::vector<double>> tiempos(programas.size());
    std::mt19937 azar(7);
    for (int vez = 0; vez < calentar + veces; ++vez) {
        // Interleaved, in a new order each round, so that a slow spell of
        // the machine falls on every program alike.
        std::vector<size_t> orden(programas.size());
        for (size_t i = 0; i < orden.size(); ++i)
            orden[i] = i;
        std::shuffle(orden.begin(), orden.end(), azar);
        for (size_t m : orden) {
            if (!EscribirPartida(programas[m])) {
                std::printf("no se pudo escribir la partida\n");
                return;
            }
            Hijo h = Lanzar(programas[m]);
            const bool ok = h.pid > 0 && PrimerCuadro(h);
            Terminar(h);
            if (!ok) {
                std::printf("%s: sin primer cuadro\n", programas[m].nombre.c_str());
                return;
            }
            if (vez >= calentar)
                tiempos[m].push_back(h.primerCuadro);
        }
    }
    const Resumen vacia = Resumir(tiempos[0]);
    std::printf("\nexec hasta el primer cuadro en pantalla (ms), %d veces cada uno tras %d de calentamiento, "
                "intercalados:\n",
                veces, calentar);
    std::printf("  %-10s %8s %8s %8s %8s %8s %8s\n", "", "mediana", "p10", "p90", "mín", "máx", "razón");
    for (size_t m = 0; m < programas.size(); ++m) {
        const Resumen r = Resumir(tiempos[m]);
        std::printf("  %-10s %8.1f %8.1f %8.1f %8.1f %8.1f %8.2f%s\n", programas[m].nombre.c_str(), r.mediana, r.p10,
                    r.p90, r.minimo, r.maximo, r.mediana / vacia.mediana,
                    programas[m].juego ? "   (objetivo: razón <= 1.15)" : "");
    }
    // Spread of the ratio: each round's game time over the same round's
    // empty window.
    for (size_t m = 1; m < programas.size(); ++m) {
        std::vector<double> razones;
        for (size_t i = 0; i < tiempos[m].size(); ++i)
            razones.push_back(tiempos[m][i] / tiempos[0][i]);
        const Resumen r = Resumir(razones);
        std::printf("  razón por ronda, %-10s mediana %.2f, p10 %.2f, p90 %.2f\n", programas[m].nombre.c_str(),
                    r.mediana, r.p10, r.p90);
    }
}

void MemoriaAlArrancar(const std::vector<Programa>& programas, int veces, std::vector<Memoria>& resultado) {
    std::vector<std::vector<double>> rss(programas.size()), pico(programas.size());
    for (int vez = 0; vez < veces; ++vez)
        for (size_t m = 0; m < programas.size(); ++m) {
            EscribirPartida(programas[m]);
            Hijo h = Lanzar(programas[m]);
            if (h.pid > 0 && PrimerCuadro(h)) {
                // Whatever the program does once it shows counts too.
                Esperar([] { return false; }, 2000);
                const Memoria mem = MemoriaDe(h.pid);
                rss[m].push_back(mem.rss);
                pico[m].push_back(mem.pico);
            }
            Terminar(h);
        }
    std::printf("\nmemoria 2 s después del primer cuadro (MiB), mediana de %d:\n", veces);
    resultado.clear();
    for (size_t m = 0; m < programas.size(); ++m) {
        const Resumen r = Resumir(rss[m]), p = Resumir(pico[m]);
        resultado.push_back({r.mediana, p.mediana});
        std::printf("  %-10s RSS %6.1f (%.1f a %.1f)  pico %6.1f", programas[m].nombre.c_str(), r.mediana, r.minimo,
                    r.maximo, p.mediana);
        if (m > 0)
            std::printf("   RSS %+.1f, pico %+.1f sobre la vacía (objetivo <= +8)", r.mediana - resultado[0].rss,
                        p.mediana - resultado[0].pico);
        std::printf("\n");
    }
}

// ---- moves -------------------------------------------------------------------

// The restored save: a game under way. Dubber 22 complete (green frames),
// characters placed with wrong or incomplete dubbers (red frames), and
// dubber 1, on show, with one of its four slots filled.
QByteArray PartidaDePrueba() {
    Juego j;
    j.NuevasListas();
    const std::map<int, std::string> listas = {{1, "065.000.000.000"}, {2, "001.000.000"}, {5, "000.016.000.000.000"},
                                               {21, "000.008"},        {22, "010.003"},     {36, "004.000"}};
    for (const auto& [d, l] : listas)
        j.PonerAsignados(d, l);
    j.ComprobarCompletado(22);
    return BytesPartida(j);
}

class Jugador {
public:
    Jugador(Hijo& h, Pantalla::Geometria g, Vigia& vigia) : mHijo(h), mVigia(vigia) {
        // The client area sits below the menu bar, at the bottom of the window.
        mX = g.x;
        mY = g.y + g.alto - px(8130);
        LeerPartida(gPartida, mModelo);
    }

    QPoint Centro(QRect r) const { return QPoint(mX, mY) + r.center(); }
    QPoint Casilla(int i) const { return Centro(Twips(120 + 1200 * i, 840, 1185, 1185)); }
    QPoint Caja(int i) const { return Centro(Twips(120 + 1200 * (i % 6), 2340 + 1200 * (i / 6), 1185, 1185)); }

    // Drags displayed number k from the grid onto slot i of dubber 1.
    // Returns ms from the release to the save replaced and the window
    // repainted, or a negative number when the move did not happen.
    double Soltar(int k, int i) {
        const int fila = (k - 1) / 6;
        Desplazar(std::clamp(fila - 1, 1, 14));  // its row in view, not at the edge
        const QPoint desde = Caja((fila - (mValor - 1)) * 6 + (k - 1) % 6);
        const QPoint hasta = Casilla(i);
        gX->Mover(desde.x(), desde.y());
        gX->Enviar();
        Pausa(40);
        gX->Boton(1, true);
        gX->Enviar();
        Pausa(30);
        for (int paso = 1; paso <= 12; ++paso) {
            const QPoint p = desde + (hasta - desde) * paso / 12;
            gX->Mover(p.x(), p.y());
            gX->Enviar();
            Pausa(15);
        }
        Pausa(80);
        mModelo.Colocar(1, i, k);
        return Medir([] { gX->Boton(1, false); });
    }

    // Double-click on slot i, then the key release that answers Yes.
    double Quitar(int i) {
        const QPoint p = Casilla(i);
        gX->Mover(p.x(), p.y());
        gX->Enviar();
        Pausa(40);
        for (int vez = 0; vez < 2; ++vez) {
            gX->Boton(1, true);
            gX->Enviar();
            Pausa(20);
            gX->Boton(1, false);
            gX->Enviar();
            Pausa(20);
        }
        // The question box: another window of the child's, drawn.
        xcb_window_t caja = 0;
        if (!Esperar(
                [&] {
                    for (xcb_window_t w : gX->DelProceso(mHijo.pid))
                        if (w != mHijo.ventana && gX->Datos(w)->danos > 0)
                            caja = w;
                    return caja != 0;
                },
                5000))
            return -1;
        Pausa(100);
        gX->Espacio(true);
        gX->Enviar();
        Pausa(30);
        const int o = mModelo.Ocupante(1, i);
        mModelo.QuitarPersonaje(1, o);
        return Medir([] { gX->Espacio(false); });
    }

    // One notch of the wheel over the grid per row, waiting for each redraw.
    void Desplazar(int valor) {
        const QPoint p = Caja(14);
        gX->Mover(p.x(), p.y());
        gX->Enviar();
        while (mValor != valor) {
            const int boton = valor > mValor ? 5 : 4;
            const double antes = Ahora();
            gX->Boton(boton, true);
            gX->Boton(boton, false);
            gX->Enviar();
            mValor += valor > mValor ? 1 : -1;
            Esperar([&] { return gX->Datos(mHijo.ventana)->ultimoDano > antes; }, 3000);
            Pausa(15);
        }
    }

    // A click on "Escuchar ...": the sound library and the device at work.
    void Escuchar() {
        const QPoint p = Centro(Twips(6480, 570, 1125, 345));
        gX->Mover(p.x(), p.y());
        gX->Enviar();
        Pausa(40);
        gX->Boton(1, true);
        gX->Enviar();
        Pausa(30);
        gX->Boton(1, false);
        gX->Enviar();
    }

    bool ArchivoCorrecto() const {
        QFile f(mArchivo);
        return f.open(QIODevice::ReadOnly) && f.readAll() == BytesPartida(mModelo);
    }
    void Archivo(const QString& ruta) { mArchivo = ruta; }
    void SinComprobar() { mComprobar = false; }  // a window that writes other bytes
    const Juego& Modelo() const { return mModelo; }

private:
    static void Pausa(double ms) { Esperar([] { return false; }, ms); }

    template <typename Soltar>
    double Medir(Soltar soltar) {
        Esperar([] { return false; }, 1);  // nothing stale counted
        const double t0 = Ahora();
        soltar();
        gX->Enviar();
        const Ventana* v = gX->Datos(mHijo.ventana);
        // Done once the file has been replaced and the window has been quiet
        // for a while after its last repaint.
        const bool ok = Esperar(
            [&] {
                const double fin = std::max(mVigia.Ultimo(), v->ultimoDano);
                return mVigia.Ultimo() > t0 && v->ultimoDano > t0 && Ahora() - fin > 150;
            },
            5000);
        if (!ok || (mComprobar && !ArchivoCorrecto()))
            return -1;
        return std::max(mVigia.Ultimo(), v->ultimoDano) - t0;
    }

    Hijo& mHijo;
    Vigia& mVigia;
    int mX = 0, mY = 0;
    int mValor = 1;
    Juego mModelo;
    QString mArchivo;
    bool mComprobar = true;
};

// The way every save went before the spare: a new file written, synced and
// renamed over the old one.
bool GuardarNuevo(int dir, const char* tmp, const char* fin, const std::string& datos) {
    const int fd = openat(dir, tmp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = write(fd, datos.data(), datos.size()) == ssize_t(datos.size()) && fsync(fd) == 0;
    close(fd);
    return ok && renameat(dir, tmp, dir, fin) == 0;
}

// What a save costs this disk at the least, two ways, taken in turn: a new
// file the size of the save written, synced and renamed over the old one;
// or the spare file written over in place, synced and swapped with the old
// one; then the folder synced. Back to back, and one every `pausa` ms as
// moves come (a disk that has been idle answers more slowly).
void SueloDelDisco(const QString& carpeta, int bytes, int pausa) {
    const QByteArray c = QFile::encodeName(carpeta);
    const int dir = open(c.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    const std::string datos(size_t(bytes), 'x');
    std::vector<double> archivo[2], todo[2];
    for (int vez = 0; vez < (pausa ? 30 : 60); ++vez) {
        for (int forma = 0; forma < 2; ++forma) {
            const char* tmp = forma ? ".suelo~" : "suelo.tmp";
            const char* fin = forma ? "suelo-encima" : "suelo-nuevo";
            if (pausa)
                Esperar([] { return false; }, pausa);
            const double t0 = Ahora();
            const bool ok =
                forma ? GuardarEncima(dir, tmp, fin, datos.data(), datos.size()) : GuardarNuevo(dir, tmp, fin, datos);
            if (!ok) {
                close(dir);
                return;
            }
            const double t1 = Ahora();
            fsync(dir);
            if (vez < (pausa ? 3 : 10))
                continue;
            archivo[forma].push_back(t1 - t0);
            todo[forma].push_back(Ahora() - t0);
        }
    }
    for (const char* nombre : {"suelo-nuevo", "suelo-encima", ".suelo~"})
        unlinkat(dir, nombre, 0);
    close(dir);
    std::printf("%ssuelo del disco para un guardado (ms, %zu veces cada uno%s), hasta el archivo en su sitio / y su "
                "carpeta sincronizada:\n",
                pausa ? "" : "\n", archivo[0].size(),
                pausa ? (", uno cada " + std::to_string(pausa) + " ms").c_str() : " seguidas");
    for (int forma = 0; forma < 2; ++forma) {
        const Resumen a = Resumir(archivo[forma]), t = Resumir(todo[forma]);
        std::printf("  %-48s mediana %.2f p90 %.2f / mediana %.2f p90 %.2f\n",
                    forma ? "repuesto reescrito, sincronizado e intercambiado"
                          : "archivo nuevo, sincronizado y renombrado",
                    a.mediana, a.p90, t.mediana, t.p90);
    }
}

// Every game at once, side by side, the same moves on each in turn, and the
// empty window's drop (suelo) among them: a slow spell of the machine falls
// on all of them alike.
void Jugadas(const std::vector<Programa>& todos, const Programa& suelo, int jugadas,
             const std::vector<Memoria>& vacia) {
    struct Partida {
        const Programa* p;
        Hijo h;
        std::unique_ptr<Vigia> vigia;
        std::unique_ptr<Jugador> jugador;
        std::vector<double> soltar, quitar, todas;
        bool fallo = false;
    };
    std::vector<Partida> partidas;
    for (const Programa& p : todos)
        if (p.juego)
            partidas.push_back({&p, {}, std::make_unique<Vigia>(), nullptr, {}, {}, {}, false});
    partidas.push_back({&suelo, {}, std::make_unique<Vigia>(), nullptr, {}, {}, {}, false});
    int x = 0;
    for (Partida& g : partidas) {
        EscribirPartida(*g.p);
        const QString archivo = ArchivoPartida(*g.p);
        if (g.p == &suelo) {  // the same bytes to write
            QFile f(archivo);
            if (!f.open(QIODevice::WriteOnly) || f.write(gPartida) != gPartida.size())
                return;
        }
        g.vigia->Vigilar(QFileInfo(archivo).path(), QFileInfo(archivo).fileName());
        gVigias.push_back(g.vigia.get());
        g.h = Lanzar(*g.p);
        if (g.h.pid <= 0 || !PrimerCuadro(g.h)) {
            std::printf("%s: sin primer cuadro\n", g.p->nombre.c_str());
            return;
        }
        Esperar([] { return false; }, 300);
        gX->Colocar(g.h.ventana, x, 40);
        Esperar([] { return false; }, 300);
        const auto geo = gX->GeometriaDe(g.h.ventana);
        x += geo->ancho + 20;
        g.jugador = std::make_unique<Jugador>(g.h, *geo, *g.vigia);
        g.jugador->Archivo(archivo);
        if (g.p == &suelo)
            g.jugador->SinComprobar();
    }
    // The free characters, in an order that sends the grid up and down.
    std::vector<int> libres;
    for (int k = 1; k <= kNumPersonajes; ++k)
        if (!partidas.front().jugador->Modelo().Dueno(k))
            libres.push_back(k);
    std::shuffle(libres.begin(), libres.end(), std::mt19937(13));

    const int calentar = 10;
    for (int n = 0; n < (calentar + jugadas) / 2; ++n) {
        const int k = libres[size_t(n) % libres.size()];
        for (Partida& g : partidas) {
            if (g.fallo)
                continue;
            if (g.p == &suelo) {  // its picture in the first box, its slot where the game's third is
                const double s = g.jugador->Soltar(1, 3);
                g.fallo = s < 0;
                if (!g.fallo && 2 * n >= calentar)
                    g.soltar.push_back(s);
                continue;
            }
            const double s = g.jugador->Soltar(k, 3);
            const double q = s < 0 ? -1 : g.jugador->Quitar(3);
            g.fallo = s < 0 || q < 0;
            if (g.fallo || 2 * n < calentar)
                continue;
            g.soltar.push_back(s);
            g.quitar.push_back(q);
            g.todas.push_back(s);
            g.todas.push_back(q);
        }
    }
    const double base = vacia.empty() ? 0 : vacia[0].rss, basePico = vacia.empty() ? 0 : vacia[0].pico;
    // Each game's moves against the empty window's drop of the same run.
    const double sueloMediana = Resumir(partidas.back().soltar).mediana;
    for (Partida& g : partidas) {
        if (g.p == &suelo) {
            Terminar(g.h);
            const Resumen r = Resumir(g.soltar);
            std::printf("\nventana vacía con lo mínimo de una jugada (arrastre con imagen, una casilla redibujada y "
                        "el mismo guardado en un hilo): soltar %zu veces: mediana %.2f  p90 %.2f  máx %.2f%s\n",
                        r.n, r.mediana, r.p90, r.maximo, g.fallo ? "  ¡una jugada falló!" : "");
            continue;
        }
        const Memoria trasJugadas = MemoriaDe(g.h.pid);
        g.jugador->Desplazar(14);
        g.jugador->Desplazar(1);
        Esperar([] { return false; }, 300);
        const Memoria trasDesplazar = MemoriaDe(g.h.pid);
        g.jugador->Escuchar();
        Esperar([] { return false; }, 2500);
        const Memoria trasSonar = MemoriaDe(g.h.pid);
        Terminar(g.h);

        std::printf("\n%s: jugadas por la ventana real, intercaladas con las de los demás (ms desde que se suelta "
                    "hasta partida guardada y ventana redibujada; razón: mediana sobre la del soltar de la ventana "
                    "vacía), tras %d de calentamiento:\n",
                    g.p->nombre.c_str(), calentar);
        if (g.fallo)
            std::printf("  ¡una jugada no llegó al archivo o no redibujó! (%zu medidas)\n", g.todas.size());
        for (auto [nombre, v] : {std::pair{"soltar", &g.soltar}, {"quitar", &g.quitar}, {"todas", &g.todas}}) {
            const Resumen r = Resumir(*v);
            std::printf("  %-7s %3zu veces: mediana %.2f  p90 %.2f  máx %.2f  razón %.2f%s\n", nombre, r.n, r.mediana,
                        r.p90, r.maximo, r.mediana / sueloMediana,
                        std::string(nombre) == "todas" ? "   (objetivo: razón <= 1.15)" : "");
        }
        std::printf("  memoria (MiB): RSS tras %zu jugadas %.1f (%+.1f sobre la vacía), tras recorrer la rejilla "
                    "%.1f (%+.1f), pico %.1f (%+.1f) (objetivo <= +8)\n",
                    g.todas.size(), trasJugadas.rss, trasJugadas.rss - base, trasDesplazar.rss,
                    trasDesplazar.rss - base, trasDesplazar.pico, trasDesplazar.pico - basePico);
        std::printf("  memoria (MiB) 2.5 s después de pulsar \"Escuchar ...\": RSS %.1f (%+.1f), pico %.1f (%+.1f) "
                    "(objetivo <= +8)\n",
                    trasSonar.rss, trasSonar.rss - base, trasSonar.pico, trasSonar.pico - basePico);
    }
    gVigias.clear();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    setvbuf(stdout, nullptr, _IOLBF, 0);  // figures as they come, also into a file
    const QString aqui = QCoreApplication::applicationDirPath();
    Programa vacia{"vacía", (aqui + "/bench_vacia").toStdString(), false, false, {}, {}};
    Programa juego{"juego", (aqui + "/../src/app/mirlavoz-doblaje").toStdString(), true, false, {}, {}};
    std::optional<Programa> antes;
    int veces = 20, jugadas = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string op = argv[i], valor = argv[i + 1];
        if (op == "--juego")
            juego.ruta = valor;
        else if (op == "--vacia")
            vacia.ruta = valor;
        else if (op == "--antes")
            antes = Programa{"antes", valor, true, true, {}, {}};
        else if (op == "--antes-partida" && antes)
            antes->partidaEnCache = valor != "data";
        else if (op == "--veces")
            veces = std::max(15, std::stoi(valor));
        else if (op == "--jugadas")
            jugadas = std::max(2, std::stoi(valor));
    }
    // Without a display, a private Xvfb on a free display number.
    pid_t xvfb = -1;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        int tubo[2];
        if (pipe(tubo) != 0)
            return 2;
        const std::string fd = std::to_string(tubo[1]);
        const char* args[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                              nullptr};
        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        posix_spawn_file_actions_addopen(&acciones, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&xvfb, "Xvfb", &acciones, nullptr, const_cast<char**>(args), environ) != 0) {
            std::printf("bench_ventana necesita un servidor X sin gestor de ventanas: instale xvfb, o "
                        "Xvfb :N & DISPLAY=:N %s\n", argv[0]);
            return 2;
        }
        posix_spawn_file_actions_destroy(&acciones);
        close(tubo[1]);
        char numero[16] = {};
        const ssize_t n = read(tubo[0], numero, sizeof numero - 1);
        close(tubo[0]);
        if (n <= 0) {
            std::printf("Xvfb no arrancó\n");
            return 2;
        }
        qputenv("DISPLAY", ":" + QByteArray(numero).trimmed());
    }
    struct FinXvfb {
        pid_t pid;
        ~FinXvfb() {
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
    } finXvfb{xvfb};
    Pantalla x;
    if (!x.Conectar()) {
        std::printf("no hay servidor X en %s\n", qgetenv("DISPLAY").constData());
        return 2;
    }
    gX = &x;
    QTemporaryDir dir;
    gBase = dir.path();
    gPartida = PartidaDePrueba();
    // A sound server of our own: whatever the game plays, or opens in the
    // background, never reaches anyone's speakers.
    test::PulsePrivado pulse;
    if (!pulse.Arrancar()) {
        std::printf("sin PulseAudio propio (%s): los hijos no tendrán sonido\n", qPrintable(pulse.Error()));
        qputenv("PULSE_SERVER", QFile::encodeName("unix:" + gBase + "/sin-servidor"));
    }

    std::vector<Programa> programas{vacia, juego};
    if (antes)
        programas.push_back(*antes);
    for (Programa& p : programas)
        p.base = gBase + "/" + QString::fromStdString(p.nombre == "vacía" ? "vacia" : p.nombre);
    std::printf("pantalla %s; programas:", qgetenv("DISPLAY").constData());
    for (const auto& p : programas)
        std::printf(" %s=%s", p.nombre.c_str(), p.ruta.c_str());
    std::printf("\n");
    std::vector<Memoria> memoria;
    Arranques(programas, veces);
    MemoriaAlArrancar(programas, 5, memoria);
    SueloDelDisco(CarpetaPartida(programas[0], false), int(gPartida.size()), 0);
    SueloDelDisco(CarpetaPartida(programas[0], false), int(gPartida.size()), 400);
    Programa suelo = vacia;
    suelo.nombre = "suelo";
    suelo.argumento = "--jugada";
    suelo.base = gBase + "/suelo";
    Jugadas(programas, suelo, jugadas, memoria);
    return 0;
}
