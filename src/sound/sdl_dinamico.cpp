// SPDX-License-Identifier: GPL-3.0-or-later
#include "sdl_dinamico.h"

#include <QLibrary>

#include <mutex>

namespace mirlavoz {

namespace {

// Needs a non-null error, and writes it only while it is empty, so the text names the first
// missing function.
template <typename F>
bool Resolver(QLibrary& biblioteca, F& funcion, const char* nombre, QString* error) {
    funcion = reinterpret_cast<F>(biblioteca.resolve(nombre));
    if (!funcion && error->isEmpty())
        *error = QStringLiteral("%1: %2").arg(QLatin1String(nombre), biblioteca.errorString());
    return funcion != nullptr;
}

struct Estado {
    std::mutex m;
    // The file name comes from the build: libSDL2-2.0.so.0, or SDL2.dll
    // beside the program.
    QLibrary biblioteca{QStringLiteral(MIRLAVOZ_SDL2_BIBLIOTECA)};
    FuncionesSdl funciones{};
    bool cargada = false;
    bool fallida = false;
    QString motivo;
};
Estado& Sdl() {
    static auto* e = new Estado;  // never destroyed: the device thread may outlive statics
    return *e;
}

}  // namespace

const FuncionesSdl* CargarSdl(QString* error) {
    Estado& e = Sdl();
    std::lock_guard lk(e.m);
    // After a failure both this block and the load are skipped, and later calls get the same
    // stored reason.
    if (!e.cargada && !e.fallida) {
        if (!e.biblioteca.load()) {
            e.motivo = e.biblioteca.errorString();
            e.fallida = true;
        } else {
            FuncionesSdl& f = e.funciones;
            bool bien = true;
// The lookup stands before "&& bien" so that it runs even after an earlier name has failed.
// SetHint, for example, is looked up as "SDL_SetHint".
#define MIRLAVOZ_RESOLVER(nombre) bien = Resolver(e.biblioteca, f.nombre, "SDL_" #nombre, &e.motivo) && bien
            MIRLAVOZ_RESOLVER(SetHint);
            MIRLAVOZ_RESOLVER(GetError);
            MIRLAVOZ_RESOLVER(InitSubSystem);
            MIRLAVOZ_RESOLVER(QuitSubSystem);
            MIRLAVOZ_RESOLVER(Quit);
            MIRLAVOZ_RESOLVER(TLSCleanup);
            MIRLAVOZ_RESOLVER(OpenAudioDevice);
            MIRLAVOZ_RESOLVER(CloseAudioDevice);
            MIRLAVOZ_RESOLVER(PauseAudioDevice);
            MIRLAVOZ_RESOLVER(GetAudioDeviceStatus);
            MIRLAVOZ_RESOLVER(QueueAudio);
            MIRLAVOZ_RESOLVER(GetQueuedAudioSize);
            MIRLAVOZ_RESOLVER(ClearQueuedAudio);
            MIRLAVOZ_RESOLVER(RWFromConstMem);
            MIRLAVOZ_RESOLVER(LoadWAV_RW);
            MIRLAVOZ_RESOLVER(FreeWAV);
            MIRLAVOZ_RESOLVER(NewAudioStream);
            MIRLAVOZ_RESOLVER(AudioStreamPut);
            MIRLAVOZ_RESOLVER(AudioStreamGet);
            MIRLAVOZ_RESOLVER(AudioStreamAvailable);
            MIRLAVOZ_RESOLVER(AudioStreamFlush);
            MIRLAVOZ_RESOLVER(FreeAudioStream);
#undef MIRLAVOZ_RESOLVER
            // One missing function is enough to fail: a partly filled table is never handed out.
            e.cargada = bien;
            e.fallida = !bien;
        }
    }
    if (!e.cargada && error)
        *error = e.motivo;
    return e.cargada ? &e.funciones : nullptr;
}

void DescargarSdl() {
    Estado& e = Sdl();
    std::lock_guard lk(e.m);
    // Makes a second call, or one after a failed load, do nothing; a failure therefore stays
    // recorded.
    if (!e.cargada)
        return;
    // Quit and TLSCleanup are reached through the table and run library code, so both must come
    // before the table is cleared and the library unloaded.
    e.funciones.Quit();
    // Freed by SDL only when the thread ends, which would be after the code
    // that frees it has gone.
    e.funciones.TLSCleanup();
    e.funciones = {};
    e.cargada = false;
    e.biblioteca.unload();
}

}  // namespace mirlavoz
