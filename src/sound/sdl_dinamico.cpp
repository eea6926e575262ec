#include "sdl_dinamico.h"

#include <QLibrary>

#include <mutex>

namespace mirlavoz {

namespace {

template <typename F>
bool Resolver(QLibrary& biblioteca, F& funcion, const char* nombre, QString* error) {
    funcion = reinterpret_cast<F>(biblioteca.resolve(nombre));
    if (!funcion && error->isEmpty())
        *error = QStringLiteral("%1: %2").arg(QLatin1String(nombre), biblioteca.errorString());
    return funcion != nullptr;
}

}  // namespace

const FuncionesSdl* CargarSdl(QString* error) {
    static std::once_flag una;
    static FuncionesSdl funciones{};
    static bool cargada = false;
    static QString motivo;
    std::call_once(una, [] {
        // The file name comes from the build: libSDL2-2.0.so.0, SDL2.dll beside
        // the program, libSDL2-2.0.0.dylib.
        QLibrary biblioteca(QStringLiteral(MIRLAVOZ_SDL2_BIBLIOTECA));
        if (!biblioteca.load()) {
            motivo = biblioteca.errorString();
            return;
        }
        FuncionesSdl& f = funciones;
        bool bien = true;
#define MIRLAVOZ_RESOLVER(nombre) bien = Resolver(biblioteca, f.nombre, "SDL_" #nombre, &motivo) && bien
        MIRLAVOZ_RESOLVER(SetHint);
        MIRLAVOZ_RESOLVER(GetError);
        MIRLAVOZ_RESOLVER(InitSubSystem);
        MIRLAVOZ_RESOLVER(QuitSubSystem);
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
        MIRLAVOZ_RESOLVER(BuildAudioCVT);
        MIRLAVOZ_RESOLVER(ConvertAudio);
#undef MIRLAVOZ_RESOLVER
        // QLibrary never unloads on destruction: the functions stay valid.
        cargada = bien;
    });
    if (!cargada && error)
        *error = motivo;
    return cargada ? &funciones : nullptr;
}

}  // namespace mirlavoz
