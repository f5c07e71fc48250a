# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
# The two everyday commands: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test build deps configure clean fuzz

# Only the game and its data: the tests and benchmarks wait for `make test`.
run: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target korvald korvald_data
	./$(BUILD_DIR)/korvald $(ARGS)

# The last lines say how many tests passed and were skipped, and why; under CI=true a skipped
# test fails the run.
test: build
	@sh tools/install-deps.sh test
	cd $(BUILD_DIR) && rm -f ctest-results.xml && \
	  { ctest --output-on-failure -j $(JOBS) --output-junit ctest-results.xml; status=$$?; \
	    python3 $(CURDIR)/tools/test-summary.py ctest-results.xml || status=1; exit $$status; }

build: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

configure: deps
	@test -f $(BUILD_DIR)/CMakeCache.txt || cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

deps:
	@sh tools/install-deps.sh

clean:
	rm -rf $(BUILD_DIR)

# The game as a web page in $(WEB_DIR)/ (index.html, korvald.js, korvald.wasm), and its test in
# a real browser. Debian's emscripten runs on the system's node, which finds its modules here.
WEB_DIR ?= build-web
WEB_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

.PHONY: web web-test

web:
	@sh tools/install-deps.sh cmake make emscripten node-terser
	@test -f $(WEB_DIR)/cmake/CMakeCache.txt || $(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR)/cmake \
	  -DKORVALD_PAGE_DIR=$(abspath $(WEB_DIR))
	$(WEB_ENV) cmake --build $(WEB_DIR)/cmake -j $(JOBS)

web-test: web build
	bash tests/browser/run.sh $(WEB_DIR) $(BUILD_DIR)

# Fuzzing with clang's libFuzzer, in its own build folder: each target for FUZZ_SECONDS, one after
# the other. New findings land in fuzz/crashers/, which `make test` replays.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= saved_game opening_book text_screen fen key_script record_check pgn settings \
                set_up_search

fuzz:
	@sh tools/install-deps.sh
	@sh tools/install-deps.sh clang libclang-rt-dev
	@test -f $(FUZZ_DIR)/CMakeCache.txt || \
	  CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DKORVALD_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	sh tools/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The game, the engine and the tool for Windows, cross-compiled with mingw-w64 into
# $(WINDOWS_DIR)/ with SDL2, libpng and zlib built from Debian's sources into $(WINDOWS_DIR)/deps/
# (once: a later build reuses them), packed as korvald-VERSION-windows.zip; the test runs them
# under Wine beside the Linux build.
WINDOWS_DIR ?= build-windows
WINDOWS_DEPS = $(abspath $(WINDOWS_DIR))/deps

.PHONY: windows windows-test

windows:
	@sh tools/install-deps.sh cmake make g++-mingw-w64-x86-64-posix dpkg-dev
	sh tools/windows-deps.sh $(WINDOWS_DEPS) $(JOBS)
	@grep -qs '^KORVALD_WINDOWS_DEPS:' $(WINDOWS_DIR)/CMakeCache.txt || cmake -S . -B $(WINDOWS_DIR) \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DKORVALD_WINDOWS_DEPS=$(WINDOWS_DEPS)/prefix \
	  -DCMAKE_BUILD_TYPE=Release $(WINDOWS_CMAKE_FLAGS)
	cmake --build $(WINDOWS_DIR) -j $(JOBS)

windows-test: windows build
	@sh tools/install-deps.sh wine wine64 xvfb xdotool x11-apps python3
	bash tests/windows_tests.sh $(WINDOWS_DIR) $(BUILD_DIR)

# The Debian package, korvald_VERSION_ARCH.deb in $(DEB_DIR)/, built with Debian's own tools and
# checked with lintian; and the source archive, korvald-VERSION.tar.gz in $(DIST_DIR)/, from the
# last commit.
DEB_DIR ?= build-deb
DIST_DIR ?= build-dist

.PHONY: deb dist

deb:
	@sh tools/install-deps.sh
	@sh tools/install-deps.sh debhelper dpkg-dev fakeroot lintian
	JOBS=$(JOBS) sh tools/make-deb.sh $(DEB_DIR)

dist:
	sh tools/make-dist.sh $(DIST_DIR)
