// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// SDL2 loaded at run time, so that the program starts without it and its
// libraries: only the handful of functions the sound service calls. SDL's
// header gives the types; nothing links against the library.

#include <QString>

#include <SDL.h>

namespace mirlavoz {

struct FuncionesSdl {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_Quit) Quit;
    decltype(&SDL_TLSCleanup) TLSCleanup;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_GetAudioDeviceStatus) GetAudioDeviceStatus;
    decltype(&SDL_QueueAudio) QueueAudio;
    decltype(&SDL_GetQueuedAudioSize) GetQueuedAudioSize;
    decltype(&SDL_ClearQueuedAudio) ClearQueuedAudio;
    decltype(&SDL_RWFromConstMem) RWFromConstMem;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW;
    decltype(&SDL_FreeWAV) FreeWAV;
    decltype(&SDL_NewAudioStream) NewAudioStream;
    decltype(&SDL_AudioStreamPut) AudioStreamPut;
    decltype(&SDL_AudioStreamGet) AudioStreamGet;
    decltype(&SDL_AudioStreamAvailable) AudioStreamAvailable;
    decltype(&SDL_AudioStreamFlush) AudioStreamFlush;
    decltype(&SDL_FreeAudioStream) FreeAudioStream;
};

// Loads the library, or hands back the one loaded; null when it or one of
// the functions is missing, with the reason in *error (a failure is final).
// Thread-safe.
const FuncionesSdl* CargarSdl(QString* error);

// Unloads the library, after SDL_Quit and after freeing what SDL keeps for
// the calling thread (its error text): the functions CargarSdl gave are gone.
// The next CargarSdl loads it afresh. Call it on the thread that used SDL.
void DescargarSdl();

}  // namespace mirlavoz
