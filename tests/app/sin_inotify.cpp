// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a game under test: inotify cannot be had, as when the
// user's programs have used up their allowance of it.

#include <cerrno>

#include <sys/inotify.h>

extern "C" int inotify_init1(int) {
    errno = EMFILE;
    return -1;
}

extern "C" int inotify_init() {
    errno = EMFILE;
    return -1;
}
