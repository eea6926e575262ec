# Thin wrapper over CMake for the two commands of the README.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all setup configure build run test install package bench content clean

all: build

setup:
	@sh tools/setup-debian

configure: setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/src/app/mirlavoz-doblaje ]; then $(BUILD)/src/app/mirlavoz-doblaje; \
	else echo "La ventana del juego aún no está construida."; fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# DESTDIR, when given, is honoured by cmake --install.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The .deb lands in $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	$(BUILD)/bench/bench_sonido
	$(BUILD)/bench/bench_ventana

# Regenerates everything under assets/ (committed; not needed to build or test).
content: setup
	@sh tools/setup-debian tools/content-packages
	cmake -S . -B $(BUILD)-content -DMIRLAVOZ_CONTENT_TOOLS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-content --target mirlavoz-dibujar -j $(JOBS)
	$(BUILD)-content/tools/dibujar/mirlavoz-dibujar assets docs
	sh tools/voces.sh assets/clips
	python3 tools/escuchar.py assets/clips

clean:
	rm -rf $(BUILD) $(BUILD)-content
