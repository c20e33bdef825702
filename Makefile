# Two commands do everything: `make run` and `make test`.
# Each first installs what is missing (as root), then builds into
# build/$(PRESET)/ (a CMake preset, dev by default; see CMakePresets.json).

PRESET ?= dev
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
# What scripts/deps.sh installs; each target below asks for its own.
DEPS   ?= run

.PHONY: all deps configure build run test test-asan windows test-windows soak web test-web fuzz bench package clean

all: build

deps:
	@bash scripts/deps.sh $(DEPS)

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/bin/brindelor ]; then ./$(BUILD)/bin/brindelor; \
	 else ./$(BUILD)/bin/brindelor-calc --help; fi

test: DEPS = test
test: build
	@ctest --preset $(PRESET) -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-windows
	@$(MAKE) --no-print-directory test-web

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer; the
# test preset shortens the random tests.
test-asan: DEPS = test
test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# The Windows programs, cross-built with MinGW-w64 into build-windows/:
# brindelor.exe, brindelor-calc.exe and the installer. Signed (Authenticode)
# when SIGN_PFX, a PKCS#12 file, and SIGN_PASSWORD are set, with
# SIGN_TIMESTAMP_URL if given (scripts/sign.sh); unsigned otherwise.
windows: DEPS = windows
windows: deps
	@cmake --preset windows -DBRINDELOR_SIGN=$(if $(SIGN_PFX),ON,OFF) >/dev/null
	@$(if $(SIGN_PFX),,echo "windows: unsigned build (set SIGN_PFX and SIGN_PASSWORD to sign)")
	@cmake --build --preset windows -j $(JOBS)

# Their tests under Wine, in a Wine prefix of their own (on Xvfb for the window).
test-windows: windows
	@bash scripts/wine-run.sh ctest --preset windows -j $(JOBS)

# Random input on the Windows window under Wine for SECONDS: rounds of a
# thousand events, each on a fresh brindelor.exe, from SEED (else one from
# the clock). Prints each round's seed, events, changes of choice and error
# boxes; stops at the first fault with what replays it. make test runs a
# short fixed one.
SECONDS ?= 600
soak: windows
	@BRINDELOR_SOAK_SECONDS=$(SECONDS) $(if $(SEED),BRINDELOR_SOAK_SEED=$(SEED)) \
	  bash scripts/wine-run.sh bash tests/win32/run_in_desktop.sh fr_FR.UTF-8 wine \
	  build-windows/bin/win32_window_tests.exe '--gtest_filter=Soak.*'

# The page and the Node companion, with emscripten, into build-web/:
# brindelor.html (one file: open it in a browser) and brindelor-calc.js.
web: DEPS = web
web: deps
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

# The page in headless Chromium, the companion under Node.
test-web: web
	@ctest --preset web -j $(JOBS)

# libFuzzer targets with clang; FUZZ_SECONDS per target.
fuzz: DEPS = fuzz
fuzz: deps
	@JOBS=$(JOBS) bash scripts/fuzz.sh

# Every tree: the Windows programs under Wine and the page in Chromium
# are measured beside ours.
bench: DEPS = bench windows web
bench: build windows web
	@bash scripts/bench.sh $(BUILD)

package: DEPS = package
package: build
	@cmake --build --preset $(PRESET) --target package

clean:
	@rm -rf build build-windows build-web
