# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
# Without ARGS the editor opens the example picture with one example fade;
# `make run ARGS=` starts it empty.
ARGS ?= examples/dusk.koa examples/circle.fade

.PHONY: all deps build run test bench screenshots clean

all: build

deps:
	@tools/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/dusklet $(ARGS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j2

# Not part of `make test`: timings belong to a quiet release build.
bench: deps
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build-release
	tools/bench-report build-release

# Pictures of the editor at work for the README, taken from a real window under Xvfb.
screenshots: build
	tools/make-screenshots $(BUILD_DIR) docs

clean:
	rm -rf $(BUILD_DIR) build-release
