// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The browser's persistent storage under the data folder: an IndexedDB copy
// (IDBFS) of the folder, which the page loads before the game starts. A
// durable write is on the player's disk once the copy has been synced.

namespace mirlavoz {

// Where the page mounts the persistent folder, and the memory-only one.
inline constexpr char kRaizDatosWeb[] = "/mirlavoz/datos";
inline constexpr char kRaizCacheWeb[] = "/mirlavoz/cache";

// Copies the folder to IndexedDB in the background. A request made while a
// copy runs is served by one more copy after it: the browser never runs two
// at once, and the last one always sees the last write.
void SincronizarAlmacen();

}  // namespace mirlavoz
