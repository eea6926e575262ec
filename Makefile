# Thin wrapper over CMake for the two commands of the README.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all setup configure build run test bench clean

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

bench: build
	$(BUILD)/bench/bench_sonido

clean:
	rm -rf $(BUILD)
