# The two commands: `make run` and `make test`. Both install what is missing
# first: `make run` what building and playing need, `make test` what the tests
# add (scripts/install-deps). Each build flavour is a CMake preset
# (CMakePresets.json), which names its folder and its test options; the
# folders below are the presets' unless given, and CTest runs each flavour's
# tests through its test preset.
preset_dir = $(shell scripts/preset-dir $(1))
BUILD ?= $(call preset_dir,desktop)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# The handheld's back end cross-compiled for ARMv5TE with Debian's armel
# compiler and tested under qemu-arm, against an armel root of Debian's
# libraries (/opt/mancala-armel unless ARM_SYSROOT names another). Each root
# builds in a folder of its own (the preset's, with the root's path after
# it), so that no folder's cache names two roots.
ARM_SYSROOT ?=
ARM_BUILD ?= $(call preset_dir,armel)$(subst /,-,$(ARM_SYSROOT))
# The program for the Wiz itself (its old ABI, glibc 2.3 and SDL 1.2), which
# is what the package holds.
WIZ_BUILD ?= $(call preset_dir,wiz)
# The web page: the same program in WebAssembly, built with Debian's
# Emscripten and played in headless Chromium and Firefox ESR by its test.
WEB_BUILD ?= $(call preset_dir,web)
# Each asked of the presets once.
BUILD := $(BUILD)
ARM_BUILD := $(ARM_BUILD)
WIZ_BUILD := $(WIZ_BUILD)
WEB_BUILD := $(WEB_BUILD)

.PHONY: all deps test-deps build test-build run test install deb test-sanitize fuzz arm-deps arm-build \
	test-arm wiz-build wiz-package web test-web art font legends endgame clean distclean

all: build

deps:
	@scripts/install-deps

test-deps:
	@scripts/install-deps --tests

# The desktop build. A player's build holds the game alone; once `make test`
# has asked for the tests, the folder's cache keeps them in.
desktop_configure = cmake --preset desktop -B $(BUILD) $(1) $(CMAKE_FLAGS)

build: deps
	@$(call desktop_configure,$(if $(wildcard $(BUILD)/CMakeCache.txt),,-DMANCALA_TESTS=OFF))
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/run && ./mancala

test-build: test-deps
	@$(call desktop_configure,-DMANCALA_TESTS=ON)
	@cmake --build $(BUILD) -j $(JOBS)

test: test-build
	ctest --preset desktop --test-dir $(BUILD) -j $(JOBS)

# The generators, each the desktop build's target of the same name, writing
# into the source tree what is committed: `make art` the pictures (tools/art),
# `make font` the font table (tools/font, with the tests' packages for its
# converter and the font), `make legends` the key legends of README, the
# manual page, the help text and the web page from the controls' tables
# (tools/legends), `make endgame` the endgame tables (tools/endgame). A test
# of each fails while what is committed differs from what it writes.
art font legends endgame: build
	cmake --build $(BUILD) --target $@
font: test-deps

# The desktop install under PREFIX (under DESTDIR, when given): the program,
# its data, the launcher games/mancala, the menu entry, the icons, the metadata
# and the manual page. It builds only when nothing is built yet, so that
# `sudo make install` after `make build` writes nothing into the build as root.
PREFIX ?= /usr/local
install:
	@[ -x $(BUILD)/run/mancala ] || $(MAKE) --no-print-directory build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package: $(BUILD)/mancala_<version>_<architecture>.deb.
deb: build
	cd $(BUILD) && cpack -G DEB

# The unit tests once more, with AddressSanitizer and UndefinedBehaviorSanitizer
# (the test preset sets the sanitizers' options).
test-sanitize: test-deps
	@cmake --preset sanitize
	@cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The fuzz targets, built by clang with libFuzzer and the sanitizers, each a
# CTest test that runs it for FUZZ_SECONDS from its seeds (tests/fuzz/corpus),
# all at once: as many jobs as the fuzz build has tests. Each prints how many
# inputs it tried.
FUZZ_SECONDS ?= 30
fuzz: test-deps
	@cmake --preset fuzz
	@cmake --build --preset fuzz -j $(JOBS)
	@targets=$$(ctest --preset fuzz -N | sed -n 's/^Total Tests: *//p'); \
	FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --preset fuzz -j $$targets

arm-deps:
	@scripts/install-arm-deps $(ARM_SYSROOT)

# The library, the program and the unit tests for the handheld's back end.
arm-build: arm-deps
	@cmake --preset armel -B $(ARM_BUILD) $(if $(ARM_SYSROOT),-DMANCALA_ARM_SYSROOT=$(ARM_SYSROOT))
	@cmake --build $(ARM_BUILD) -j $(JOBS)

# The Wiz program: the root it links against (sources fetched and libraries
# built once, in $(WIZ_BUILD)), then the program and its package (no unit
# tests: nothing here runs the console's ABI).
wiz-build:
	@JOBS=$(JOBS) scripts/wiz-third-party $(WIZ_BUILD)
	@cmake --preset wiz -B $(WIZ_BUILD)
	@cmake --build $(WIZ_BUILD) --target wiz_package -j $(JOBS)

# Every unit test, run under qemu-arm (the test preset stops a hung one); then
# the Wiz package and its check.
test-arm: test-deps arm-build
	ctest --preset armel --test-dir $(ARM_BUILD) -j $(JOBS)
	@$(MAKE) --no-print-directory wiz-package

# The zip a player unpacks onto the SD card's game folder (made by the Wiz
# build), checked by its CTest tests: the package's files and the program
# played under qemu-arm.
wiz-package: test-deps wiz-build
	ctest --preset wiz --test-dir $(WIZ_BUILD)

# The page in $(WEB_BUILD)/web/ (index.html and what it loads): the web root
# (SDL 1.2, zlib and libpng from Debian's sources, built once), then the game.
web:
	@JOBS=$(JOBS) scripts/web-third-party $(WEB_BUILD)
	@cmake --preset web -B $(WEB_BUILD) -DMANCALA_NATIVE_BUILD=$(abspath $(BUILD))
	@cmake --build $(WEB_BUILD) -j $(JOBS)

# The page played in headless Chromium and Firefox ESR against the desktop
# build's frames.
test-web: test-build web
	@scripts/web-test-deps $(WEB_BUILD)
	ctest --preset web --test-dir $(WEB_BUILD)

# Every build, but not what was downloaded: Debian's sources of the Wiz and
# web roots, the armel root of the Wiz program's emulated run, the web test's
# Node modules. `make distclean` removes those too (the armel root under /opt
# is an install of its own: scripts/install-arm-deps replaces it when needed).
keep_downloads = [ ! -d $(1) ] || find $(1) -mindepth 1 -maxdepth 1 $(foreach kept,$(2),! -name $(kept)) \
	-exec rm -rf {} +

clean:
	rm -rf $(BUILD) $(sort $(foreach preset,sanitize fuzz armel,$(call preset_dir,$(preset))) $(ARM_BUILD)) \
		$(call preset_dir,armel)-*
	@$(call keep_downloads,$(WIZ_BUILD),sources armel-run-root)
	@$(call keep_downloads,$(WEB_BUILD),sources npm)

distclean: clean
	rm -rf $(WIZ_BUILD) $(WEB_BUILD)
