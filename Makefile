# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
ARGS ?=

.PHONY: all deps build run test clean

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

clean:
	rm -rf $(BUILD_DIR)
