#pragma once

// What carpeta.cpp shares with the platform's half, carpeta_posix.cpp or
// carpeta_windows.cpp. Not for use outside storage.

#include <QString>

namespace mirlavoz::carpeta {

inline constexpr char kCarpeta[] = "Mirlavoz";
// The earlier releases' lock file; the folder itself is locked now (Unix).
inline constexpr char kCerrojo[] = "Mirlavoz_Doblaje_1.lock";
// Where a later start calls the running game (Unix: its socket).
inline constexpr char kLlamada[] = ".Mirlavoz_Doblaje_1.llamada~mirlavoz";

// Runs the tests' hook, if one is set, once a folder has been opened and
// checked, with the folder's path.
void LlamarEnganche(const QString& ruta);

}  // namespace mirlavoz::carpeta
