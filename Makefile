# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
# Without ARGS the editor opens the example picture with one example fade;
# `make run ARGS=` starts it empty.
ARGS ?= examples/dusk.koa examples/circle.fade

.PHONY: all deps build run test test-asan fuzz bench deb screenshots windows test-windows web test-web clean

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

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
# SDL unloads the GL driver at shutdown, which turns the driver's own
# allocations into leak reports without names; preloading the driver keeps it
# (and its memory) in place, so that only real leaks are reported.
GL_DRIVER_LIBS = $(wildcard /usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0 /usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0 \
	/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so)
SANITIZER_PRELOAD = $(shell $(CXX) -print-file-name=libasan.so) $(GL_DRIVER_LIBS)
SANITIZER_OPTIONS = \
	LD_PRELOAD="$(SANITIZER_PRELOAD)" \
	ASAN_OPTIONS=exitcode=23:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=23 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer-suppressions.txt:print_suppressions=0

test-asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDUSKLET_SANITIZE=ON
	cmake --build build-asan
	$(SANITIZER_OPTIONS) ctest --test-dir build-asan --output-on-failure -j2

# Each libFuzzer target (one per folder of tests/fuzz/corpus) for FUZZ_SECONDS from its
# corpus; new inputs found go to build-fuzz/corpus, and any crash is left as a file to add
# to the corpus.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = $(notdir $(wildcard tests/fuzz/corpus/*))
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUSKLET_FUZZ=ON
	cmake --build build-fuzz
	@for target in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus/$$target; \
	  if build-fuzz/tests/fuzz/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=build-fuzz/crash-$$target- \
	       build-fuzz/corpus/$$target tests/fuzz/corpus/$$target > build-fuzz/fuzz-$$target.log 2>&1; then \
	    echo "$$target: $$(grep -E '^Done' build-fuzz/fuzz-$$target.log), no finding"; \
	  else \
	    echo "$$target: FINDING, see build-fuzz/fuzz-$$target.log"; exit 1; \
	  fi; \
	done

# Not part of `make test`: timings belong to a quiet release build. Each script also writes
# its figures to build-release/speed-page/; the last step puts them into docs/speed.md.
# Every step runs and the page is written; a step that misses a goal (or fails) is
# noted, and the target fails at the end.
BENCH_MISSED = build-release/bench-missed
OR_MISSED = || touch $(BENCH_MISSED)
bench: deps
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build-release
	rm -f $(BENCH_MISSED)
	tools/bench/bench-report build-release $(OR_MISSED)
	tools/bench/bench-commands build-release $(OR_MISSED)
	tools/bench/bench-convert build-release $(OR_MISSED)
	tools/bench/bench-render build-release $(OR_MISSED)
	tools/bench/bench-c64 build-release $(OR_MISSED)
	tools/bench/bench-tune build-release $(OR_MISSED)
	tools/bench/bench-crunch build-release $(OR_MISSED)
	tools/bench/bench-show build-release $(OR_MISSED)
	tools/bench/bench-fuzz --section-dir build-release $(OR_MISSED)
	$(MAKE) windows $(OR_MISSED)
	nice cmake --build $(WINDOWS_DIR) -j2 --target startup_probe $(OR_MISSED)
	tools/bench/bench-windows build-release $(WINDOWS_DIR) $(OR_MISSED)
	$(MAKE) web $(OR_MISSED)
	tools/bench/bench-web build-release $(WEB_DIR) $(OR_MISSED)
	tools/bench/write-speed-page build-release docs/speed.md
	@test ! -e $(BENCH_MISSED) || { echo "make bench: a step missed its goal or failed (see above)"; exit 1; }

# The Debian package of the build, dusklet_<version>_amd64.deb, in $(BUILD_DIR)/.
deb: build
	cd $(BUILD_DIR) && cpack -G DEB > cpack-deb.log || { cat cpack-deb.log; exit 1; }
	@sed -n 's/^CPack: - package: \(.*\) generated\.$$/make deb: \1/p' $(BUILD_DIR)/cpack-deb.log

# Pictures of the editor at work for the README, taken from a real window under Xvfb.
screenshots: build
	tools/build/make-screenshots $(BUILD_DIR) docs

# `make windows`: dusklet.exe and dusklet-fade.exe for 64-bit Windows, cross-built with
# mingw-w64 and statically linked, packed as $(WINDOWS_DIR)/dusklet-VERSION-windows-x64.zip.
# The libraries are built from Debian's source packages once a machine, into a folder of
# $(WINDOWS_DEPS) named by their versions and their build script, and shared by every clone
# (tools/build/windows-deps prints the folder); the Linux build lends its build tool
# (embed_artwork).
WINDOWS_DIR ?= build-windows
WINDOWS_DEPS ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/dusklet/windows-deps
windows: deps
	@tools/install-deps --windows
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR) --target embed_artwork
	libraries=$$(tools/build/windows-deps "$(WINDOWS_DEPS)") && \
	cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DDUSKLET_WINDOWS_DEPS="$$libraries" \
	  -DDUSKLET_HOST_EMBED_ARTWORK=$(CURDIR)/$(BUILD_DIR)/embed_artwork
	nice cmake --build $(WINDOWS_DIR) -j2 --target dusklet dusklet-fade
	tools/build/pack-windows $(WINDOWS_DIR)

# The Windows programs under Wine, in an Xvfb and a Wine prefix of their own, against
# the Linux build: unit tests, dusklet-fade's bytes, the editor's screen, dialogs and files.
test-windows: windows build
	nice cmake --build $(WINDOWS_DIR) -j2 --target windows_unit_tests
	tools/test/test-windows $(BUILD_DIR) $(WINDOWS_DIR)

# `make web`: the editor in a web page ($(WEB_DIR)/site, also packed as
# $(WEB_DIR)/dusklet-VERSION-web.zip) and dusklet-fade for Node as an npm package
# ($(WEB_DIR)/dusklet-VERSION.tgz), built with Debian's Emscripten. The libraries are built from
# Debian's source packages once a machine into $(WEB_DEPS), as for Windows.
WEB_DIR ?= build-web
WEB_DEPS ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/dusklet/web-deps
web: deps
	@tools/install-deps --web
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR) --target embed_artwork
	libraries=$$(tools/build/web-deps "$(WEB_DEPS)") && \
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DDUSKLET_WEB_DEPS="$$libraries" -DDUSKLET_HOST_EMBED_ARTWORK=$(CURDIR)/$(BUILD_DIR)/embed_artwork
	NODE_PATH=/usr/share/nodejs nice cmake --build $(WEB_DIR) -j2 --target site dusklet-fade
	tools/build/pack-web $(WEB_DIR)

# The page in headless Chromium and the Node tool from its npm package, against the Linux build.
test-web: web build
	tools/test/test-web $(BUILD_DIR) $(WEB_DIR)

clean:
	rm -rf $(BUILD_DIR) build-release build-asan build-fuzz $(WINDOWS_DIR) $(WEB_DIR)
