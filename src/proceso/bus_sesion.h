// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The desktop's session bus, which Qt looks up for the global menu and for
// accessibility. With none running, libdbus would start one for the X
// display (dbus-launch --autolaunch) that outlives the game.

#include <QProcessEnvironment>

namespace mirlavoz {

// Before the application object: joins a session bus that already runs
// (the address in the environment, $XDG_RUNTIME_DIR/bus, or the one an
// earlier autolaunch left for this display), and otherwise keeps libdbus
// from starting one. Returns false in that last case.
bool PrepararBusDeSesion();

// The environment for programs the game starts, as the game found it.
QProcessEnvironment EntornoHijos();

}  // namespace mirlavoz
