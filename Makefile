# SPDX-License-Identifier: GPL-3.0-or-later
# Thin wrapper over CMake for the two commands of the README.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
# The Debian release `make package` and `make test-package` build for: 12 or 13.
DEBIAN ?= 12

# Every build made here dates its output by the last commit, so that the
# same commit gives the same bytes (Qt's resource compiler stores file times).
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif

.PHONY: all setup setup-test configure build run test test-asan fuzz install package test-package test-all bench content windows test-windows reproducible-windows bench-windows web serve-web web-browser test-web bench-web clean

all: build

setup:
	@sh tools/setup-debian

configure: setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Needs a desktop session to show the window in.
run: build
	@[ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] || { echo "make run: no desktop session here (DISPLAY and WAYLAND_DISPLAY are unset); the game is built in $(BUILD)/src/app/" >&2; exit 1; }
	$(BUILD)/src/app/mirlavoz-doblaje

# The tests' tools, and Debian's PulseAudio unpacked into the build tree, not
# installed (see tools/setup-debian).
setup-test: setup
	@sh tools/setup-debian tools/package-packages
	@sh tools/setup-debian tools/test-packages
	@sh tools/setup-debian --unpack pulseaudio $(BUILD)/pulseaudio

test: setup-test build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# DESTDIR, when given, is honoured by cmake --install.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The source package and the .debs, from debian/, land in $(BUILD)/debian-$(DEBIAN)/.
package: setup
	@sh tools/setup-debian tools/package-packages
	sh tools/paquete-debian $(DEBIAN) $(BUILD)/debian-$(DEBIAN) "parallel=$(JOBS)"

# The package as a sponsor takes it, in clean chroots of Debian $(DEBIAN)
# (needs root, or sudo): built with its tests in a buildd chroot as a user
# who is not root and without the network, its release's lintian, installed,
# played and purged, built again byte for byte; for 12 also the README's
# `make test` on a fresh Debian 12 as a user with sudo, VECES times in a row.
# Output in $(BUILD)/debian-$(DEBIAN)-limpio/.
VECES ?= 1
COMO_ROOT = $(if $(filter 0,$(shell id -u)),,sudo --preserve-env=SOURCE_DATE_EPOCH,MIRLAVOZ_CHROOTS)
test-package: setup
	@sh tools/setup-debian tools/package-packages
	$(COMO_ROOT) sh tests/install/limpio.sh $(DEBIAN) $(BUILD)/debian-$(DEBIAN)-limpio $(JOBS) $(VECES)

# Every suite: `make test`, `make test-package` for Debian 12 and 13,
# `make test-web`, `make test-windows`; one line per suite, then
# "N passed, N failed". Each suite's log is in $(BUILD)/todas/.
test-all:
	@sh tests/todas.sh $(BUILD)/todas "$(MAKE)" $(JOBS)

bench: setup-test
	@sh tools/setup-debian tools/bench-packages
	$(MAKE) build
	$(BUILD)/bench/bench_sonido
	env -u DISPLAY $(BUILD)/bench/bench_ventana  # its own Xvfb: no window manager in the way

# Regenerates everything under assets/ (committed; not needed to build or test).
# The speech recogniser that hears the clips runs from a virtual environment of
# pinned PyPI packages; its model goes to the user's model cache.
OIR_VENV = $(BUILD)-content/venv
content: setup
	@sh tools/setup-debian tools/content-packages
	cmake -S . -B $(BUILD)-content -DMIRLAVOZ_CONTENT_TOOLS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-content --target mirlavoz-dibujar -j $(JOBS)
	$(BUILD)-content/tools/dibujar/mirlavoz-dibujar assets docs
	python3 tools/voces.py assets/clips
	python3 tools/escuchar.py assets/clips
	cmake --build $(BUILD)-content --target tst_contenido -j $(JOBS)
	QT_QPA_PLATFORM=offscreen $(BUILD)-content/tests/assets/tst_contenido
	@[ -x $(OIR_VENV)/bin/python ] || /usr/bin/python3 -m venv $(OIR_VENV)
	$(OIR_VENV)/bin/pip install -q --disable-pip-version-check --require-hashes --no-deps -r tools/oir-requisitos.txt
	$(OIR_VENV)/bin/python -m unittest -q tests/tools/test_oir.py
	$(OIR_VENV)/bin/python tools/oir.py assets/clips --tabla docs/oido.md

# The whole test suite under AddressSanitizer and UBSan.
ASAN_BUILD ?= build-asan
SAN_ENV = QT_QPA_PLATFORM=offscreen \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0

test-asan: setup-test
	@sh tools/setup-debian --unpack pulseaudio $(ASAN_BUILD)/pulseaudio
	cmake -S . -B $(ASAN_BUILD) -DMIRLAVOZ_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(SAN_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The saved-game reader under libFuzzer (clang), for FUZZ_SECONDS seconds.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

fuzz: setup
	@sh tools/setup-debian tools/fuzz-packages
	cmake -S . -B $(FUZZ_BUILD) -DMIRLAVOZ_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_partida semillas_partida
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		sh tools/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Windows x86-64, cross-built with MinGW-w64 against Qt and SDL2 built from
# Debian's source packages (cached per user); output in build-windows/.
WINDOWS_JOBS ?= $(JOBS)

windows:
	JOBS=$(WINDOWS_JOBS) sh tools/windows/build.sh

# Not part of `make test`: the first build of Qt takes about 10 minutes.
test-windows: windows
	@sh tools/setup-debian --unpack pulseaudio $(BUILD)/pulseaudio
	MIRLAVOZ_PULSEAUDIO_RAIZ=$(CURDIR)/$(BUILD)/pulseaudio/root JOBS=$(WINDOWS_JOBS) python3 tests/windows/prueba_windows.py

# Two fresh clones at different paths must build the same zip and installer.
reproducible-windows:
	JOBS=$(WINDOWS_JOBS) sh tests/windows/reproducible.sh

# Start-up and press-to-sound of the installed game under Wine.
bench-windows: windows
	@sh tools/setup-debian --unpack pulseaudio $(BUILD)/pulseaudio
	MIRLAVOZ_PULSEAUDIO_RAIZ=$(CURDIR)/$(BUILD)/pulseaudio/root sh bench/windows/medir.sh

# The game in a browser: a static site in build-web/sitio/, against qtbase
# built for WebAssembly from Debian's source (cached per user).
WEB_JOBS ?= 8
WEB_PORT ?= 8026
# On localhost only, unless `make serve-web HOST=0.0.0.0` (a phone on the same
# network). Only from the command line: some shells export HOST.
WEB_HOST ?= 127.0.0.1
ifeq ($(origin HOST),command line)
WEB_HOST := $(HOST)
endif

web:
	JOBS=$(WEB_JOBS) sh tools/web/build.sh

serve-web: web
	/usr/bin/python3 tools/web/serve.py build-web/sitio $(WEB_PORT) $(WEB_HOST)

# The web tests' browser: MIRLAVOZ_CHROMIUM if set, or Debian's chromium
# unpacked into build-web/chromium (installed, it would become the desktop's
# default web browser).
CHROMIUM_RAIZ = build-web/chromium
web-browser:
	@sh tools/setup-debian tools/test-web-packages
	@[ -n "$$MIRLAVOZ_CHROMIUM" ] || sh tools/setup-debian --unpack chromium $(CHROMIUM_RAIZ) chromium-common
chromium = MIRLAVOZ_CHROMIUM="$${MIRLAVOZ_CHROMIUM:-$(CURDIR)/$(CHROMIUM_RAIZ)/root/usr/lib/chromium/chromium}"

# Not part of `make test`: headless Chromium on a private localhost server.
test-web: web web-browser
	$(chromium) /usr/bin/python3 tests/web/prueba_web.py build-web/sitio

# Time to the first frame in headless Chromium, beside a hello-world page.
bench-web: web web-browser
	JOBS=$(WEB_JOBS) sh bench/web/hola.sh >/dev/null
	$(chromium) /usr/bin/python3 bench/web/medir.py build-web/sitio build-web/hola/sitio 10

clean:
	rm -rf $(BUILD) $(BUILD)-content $(ASAN_BUILD) $(FUZZ_BUILD) build-windows build-web
