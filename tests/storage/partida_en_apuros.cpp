// SPDX-License-Identifier: GPL-3.0-or-later
// Runs saves and restores under faults the test cannot make in its own
// process: a full or read-only file system (in a private mount namespace),
// a file-size limit, or another user (the test starts us under setpriv).
// Each argument is one step; each step prints one line, and the messages
// the player was shown come last, one "aviso <text>" line each.

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <cstdio>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include "estado.h"
#include "juego.h"
#include "partida.h"
#include "preguntas_guion.h"

using namespace mirlavoz;

namespace {
QByteArray Base() { return qgetenv("XDG_DATA_HOME"); }

// Our own mount namespace: nothing mounted here is seen outside, and it all
// goes away with the process.
bool Aislar() {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool MontarTmpfs(const QByteArray& bytes) {
    const QByteArray opciones = "size=" + bytes + ",mode=0755";
    return Aislar() && ::mount("tmpfs", Base().constData(), "tmpfs", 0, opciones.constData()) == 0;
}

// The base becomes a mount of its own, so that it can later turn read-only
// under a game that holds its folder open.
bool Enlazar() { return Aislar() && ::mount(Base().constData(), Base().constData(), nullptr, MS_BIND, nullptr) == 0; }

bool MontarSoloLectura() {
    return ::mount(nullptr, Base().constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// Takes every free block of the file system that holds the work folder.
void Llenar() {
    QFile relleno(QFile::decodeName(Base()) + "/relleno");
    if (!relleno.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray bloque(4096, 'x');
    while (relleno.write(bloque) > 0) {
    }
    // Leftover bytes smaller than a block.
    while (relleno.write(bloque.left(1)) > 0) {
    }
}
}  // namespace

int main(int argc, char** argv) {
    test::PreguntasGuion preguntas;
    PartidaGuardada partida(preguntas);
    bool enTmpfs = false;
    for (int a = 1; a < argc; ++a) {
        const QByteArray orden = argv[a];
        const QByteArray valor = orden.mid(orden.indexOf('=') + 1);
        if (orden.startsWith("guardar=")) {
            Juego juego;
            test::PonerEstado(juego, QString::fromLatin1(valor));
            std::printf("guardar %d\n", partida.GuardarPartida(juego));
        } else if (orden == "cargar") {
            Juego juego;
            const bool ok = partida.fbolNuevaPartida(juego);
            std::printf("cargar %d %s\n", ok, qPrintable(test::Estado(juego)));
        } else if (orden.startsWith("tmpfs=") || orden == "enlazar" || orden == "solo-lectura") {
            const bool ok = orden == "solo-lectura" ? MontarSoloLectura()
                            : orden == "enlazar"    ? Enlazar()
                                                    : (enTmpfs = MontarTmpfs(valor));
            std::printf("montado %d\n", ok);
            if (!ok)
                return 3;  // the steps after it would run on the real disk
        } else if (orden == "llenar") {
            if (!enTmpfs) {
                std::fprintf(stderr, "llenar solo en un tmpfs propio\n");
                return 2;
            }
            Llenar();
            std::printf("lleno\n");
        } else if (orden == "vaciar") {
            std::printf("vaciado %d\n", QFile::remove(QFile::decodeName(Base()) + "/relleno"));
        } else if (orden.startsWith("limite=")) {
            // SIGXFSZ keeps its default action, which kills: the game must
            // not let it.
            const rlimit limite{valor.toULong(), valor.toULong()};
            std::printf("limite %d\n", ::setrlimit(RLIMIT_FSIZE, &limite) == 0);
        } else {
            std::fprintf(stderr, "orden desconocida: %s\n", argv[a]);
            return 2;
        }
        std::fflush(stdout);
    }
    for (const auto& m : preguntas.mensajes)
        std::printf("aviso %c %s\n", m.tipo, m.texto.c_str());
    return 0;
}
