// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What carpeta.cpp shares with the platform's half, carpeta_posix.cpp,
// carpeta_windows.cpp or carpeta_web.cpp. Not for use outside storage.

#include <QString>

#include "carpeta.h"

namespace mirlavoz::carpeta {

inline constexpr char kCarpeta[] = "Mirlavoz";
// The earlier releases' lock file; the folder itself is locked now (Unix).
inline constexpr char kCerrojo[] = "Mirlavoz_Doblaje_1.lock";
// Unix: the one-game lock, a file of its own inside the folder.
inline constexpr char kCerrojoPropio[] = ".Mirlavoz_Doblaje_1.cerrojo~mirlavoz";
// Where a later start calls the running game (Unix: its socket).
inline constexpr char kLlamada[] = ".Mirlavoz_Doblaje_1.llamada~mirlavoz";

// Runs the tests' hook, if one is set, once a folder has been opened and
// checked, with the folder's path.
void LlamarEnganche(const QString& ruta);

// Reads up to `maximo` bytes of the file at `ruta`, once the platform's half
// has found it to be one of ours (the Unix half reads through descriptors).
CarpetaTrabajo::Lectura LeerArchivo(const QString& ruta, qint64 maximo, QByteArray& datos);

}  // namespace mirlavoz::carpeta
