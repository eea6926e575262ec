# Thin wrapper over CMake for the two commands of the README.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all setup configure build run test test-asan fuzz install package bench content windows test-windows bench-windows web serve-web test-web bench-web clean

all: build

setup:
	@sh tools/setup-debian

configure: setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/app/mirlavoz-doblaje

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# DESTDIR, when given, is honoured by cmake --install.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The .deb lands in $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	@sh tools/setup-debian tools/bench-packages
	$(BUILD)/bench/bench_sonido
	env -u DISPLAY $(BUILD)/bench/bench_ventana  # its own Xvfb: no window manager in the way

# Regenerates everything under assets/ (committed; not needed to build or test).
content: setup
	@sh tools/setup-debian tools/content-packages
	cmake -S . -B $(BUILD)-content -DMIRLAVOZ_CONTENT_TOOLS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-content --target mirlavoz-dibujar -j $(JOBS)
	$(BUILD)-content/tools/dibujar/mirlavoz-dibujar assets docs
	python3 tools/voces.py assets/clips
	python3 tools/escuchar.py assets/clips
	cmake --build $(BUILD)-content --target tst_contenido -j $(JOBS)
	QT_QPA_PLATFORM=offscreen $(BUILD)-content/tests/assets/tst_contenido

# The whole test suite under AddressSanitizer and UBSan.
ASAN_BUILD ?= build-asan
SAN_ENV = QT_QPA_PLATFORM=offscreen \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0

test-asan: setup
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
WINDOWS_JOBS ?= 8

windows:
	JOBS=$(WINDOWS_JOBS) sh tools/windows/build.sh

# Not part of `make test`: the first build of Qt takes about 10 minutes.
test-windows: windows
	JOBS=$(WINDOWS_JOBS) sh tests/windows/run.sh

# Start-up and press-to-sound of the installed game under Wine.
bench-windows: windows
	sh bench/windows/medir.sh

# The game in a browser: a static site in build-web/sitio/, against qtbase
# built for WebAssembly from Debian's source (cached per user).
WEB_JOBS ?= 8
WEB_PORT ?= 8026

web:
	JOBS=$(WEB_JOBS) sh tools/web/build.sh

serve-web: web
	/usr/bin/python3 tools/web/serve.py build-web/sitio $(WEB_PORT)

# Not part of `make test`: headless Chromium on a private localhost server.
test-web: web
	/usr/bin/python3 tests/web/prueba_web.py build-web/sitio

# Time to the first frame in headless Chromium, beside a hello-world page.
bench-web: web
	JOBS=$(WEB_JOBS) sh bench/web/hola.sh >/dev/null
	/usr/bin/python3 bench/web/medir.py build-web/sitio build-web/hola/sitio 10

clean:
	rm -rf $(BUILD) $(BUILD)-content $(ASAN_BUILD) $(FUZZ_BUILD) build-windows build-web
