# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# The handheld's back end cross-compiled for ARMv5TE with Debian's armel
# compiler and tested under qemu-arm, and the program for the Wiz itself (its
# old ABI, glibc 2.3 and SDL 1.2), which is what the package holds.
ARM_BUILD ?= build-arm
ARM_SYSROOT ?= /opt/mancala-armel
WIZ_BUILD ?= build-wiz
# The web page: the same program in WebAssembly, built with Debian's
# Emscripten and played in headless Chromium by its test.
WEB_BUILD ?= build-web

.PHONY: all deps build run test install deb test-sanitize fuzz arm-deps arm-build test-arm wiz-build wiz-package web test-web clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/run && ./mancala

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The desktop install under PREFIX (under DESTDIR, when given): the program,
# its data, the launcher games/mancala, the menu entry, the icons, the metadata
# and the manual page. It builds only when nothing is built yet, so that
# `sudo make install` after `make build` writes nothing into the build as root.
PREFIX ?= /usr/local
install:
	@[ -x $(BUILD)/mancala ] || $(MAKE) --no-print-directory build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package: $(BUILD)/mancala_<version>_<architecture>.deb.
deb: build
	cd $(BUILD) && cpack -G DEB

# The unit tests once more, with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	@cmake -S . -B build-sanitize -DMANCALA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir build-sanitize -L unit --output-on-failure -j $(JOBS)

# The fuzz targets, built by clang with libFuzzer and the sanitizers, each run
# for FUZZ_SECONDS from its seeds (tests/fuzz/corpus), all at once.
FUZZ_SECONDS ?= 30
fuzz: deps
	@cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DMANCALA_FUZZ=ON -DMANCALA_TESTS=OFF >/dev/null
	@cmake --build build-fuzz --target fuzz_targets -j $(JOBS)
	tests/fuzz/run-fuzzers build-fuzz $(FUZZ_SECONDS)

arm-deps:
	@scripts/install-arm-deps $(ARM_SYSROOT)

# The library, the program and the unit tests for the handheld's back end.
# A build folder made against another armel root starts afresh: CMake keeps
# the paths it found there.
arm-build: arm-deps
	@if [ -f $(ARM_BUILD)/CMakeCache.txt ] && \
		[ "$$(cat $(ARM_BUILD)/armel-root 2>/dev/null)" != "$(ARM_SYSROOT)" ]; then \
		rm -rf $(ARM_BUILD); fi
	@cmake -S . -B $(ARM_BUILD) --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/armel.cmake -DMANCALA_PLATFORM=wiz \
		-DMANCALA_ARM_SYSROOT=$(ARM_SYSROOT) >/dev/null
	@echo "$(ARM_SYSROOT)" >$(ARM_BUILD)/armel-root
	@cmake --build $(ARM_BUILD) -j $(JOBS)

# The Wiz program: the root it links against (sources fetched and libraries
# built once, in $(WIZ_BUILD)), then the program and its package (no unit
# tests: nothing here runs the console's ABI).
wiz-build:
	@JOBS=$(JOBS) scripts/wiz-third-party $(WIZ_BUILD)
	@cmake -S . -B $(WIZ_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/wiz.cmake \
		-DWIZ_ROOT=$(abspath $(WIZ_BUILD))/root >/dev/null
	@cmake --build $(WIZ_BUILD) --target wiz_package -j $(JOBS)

# Every unit test, run under qemu-arm (a hung one stopped after 5 minutes); then
# the Wiz package and its check.
test-arm: arm-build
	ctest --test-dir $(ARM_BUILD) -L unit --output-on-failure -j $(JOBS) --timeout 300
	@$(MAKE) --no-print-directory wiz-package

# The zip a player unpacks onto the SD card's game folder (made by the Wiz
# build), checked by its CTest test.
wiz-package: wiz-build
	ctest --test-dir $(WIZ_BUILD) --output-on-failure

# The page in $(WEB_BUILD)/web/ (index.html and what it loads): the web root
# (SDL 1.2, zlib and libpng from Debian's sources, built once), then the game.
web:
	@JOBS=$(JOBS) scripts/web-third-party $(WEB_BUILD)
	@cmake -S . -B $(WEB_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/web.cmake \
		-DWEB_ROOT=$(abspath $(WEB_BUILD))/root -DMANCALA_NATIVE_BUILD=$(abspath $(BUILD)) >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)

# The page played in headless Chromium against the desktop build's frames.
test-web: build web
	@scripts/web-test-deps $(WEB_BUILD)
	ctest --test-dir $(WEB_BUILD) -L web --output-on-failure

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz $(ARM_BUILD) $(WIZ_BUILD) $(WEB_BUILD)
