# Granulix: `make run` starts the program, `make test` runs every test. Both install what they need.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
BUILD_WASM ?= build-wasm
WEB_PORT   ?= 8000
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 300
WERROR     := $(if $(CI),ON,OFF)

# What building and starting the window needs, and no more: a first `make run` installs only these.
RUN_PACKAGES  := cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libpng-dev zlib1g-dev \
                 fonts-dejavu-core
# The rest, for the tests, the sanitizer and fuzzer builds, the window under a virtual X server and the
# benchmarks.
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev libbenchmark-tools python3-scipy \
                 clang-14 libclang-rt-14-dev xvfb xdotool imagemagick x11-utils xauth desktop-file-utils

# The browser page: Emscripten builds it; its tests run node, npm's packages and headless Chromium. (npm
# comes with some builds of node, whose package then conflicts with Debian's npm: that one is installed
# only where the command is missing.)
WEB_PACKAGES      := emscripten nodejs
WEB_TEST_PACKAGES := $(WEB_PACKAGES) chromium

.PHONY: all deps deps-run build run test test-unit test-asan test-fuzz fuzz build-asan build-fuzz bench clean \
        web web-deps serve-web test-web bench-web test-fresh
# The test phases run one after the other, in the order given; each builds with $(JOBS) jobs itself.
.NOTPARALLEL:

# Sanitizer reports stop the test that made them, so that any report fails `make test`.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1:check_initialization_order=1 \
                 UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1

all: build

deps-run:
	@scripts/ensure-packages.sh $(RUN_PACKAGES)

deps: deps-run
	@scripts/ensure-packages.sh $(TEST_PACKAGES)

# `make run` on a fresh checkout configures without the tests and benchmarks and builds the program
# alone; `make build` (and every test target) turns them on in the same folder, so nothing is built twice.
run: deps-run
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DGRANULIX_TESTS=OFF -DGRANULIX_BENCH=OFF -DGRANULIX_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS) --target granulix
	$(BUILD)/granulix

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRANULIX_TESTS=ON -DGRANULIX_BENCH=ON \
	      -DGRANULIX_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

# Every test: the unit, scene and soak tests, the browser page's, the same under the sanitizers, and a
# minute of fuzzing.
test: test-unit test-web test-asan test-fuzz

test-unit: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer, in a build of its own.
$(BUILD_ASAN)/build.ninja: | deps
	cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRANULIX_SANITIZE=ON \
	      -DGRANULIX_BENCH=OFF -DGRANULIX_WERROR=$(WERROR)

build-asan: deps $(BUILD_ASAN)/build.ninja
	cmake --build $(BUILD_ASAN) -j $(JOBS)

test-asan: build-asan
	$(SANITIZER_ENV) ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS)

# libFuzzer on the scene-script reader (clang, with ASan and UBSan): `make fuzz` for FUZZ_SECONDS.
$(BUILD_FUZZ)/build.ninja: | deps
	cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
	      -DGRANULIX_FUZZ=ON -DGRANULIX_GUI=OFF -DGRANULIX_BENCH=OFF -DGRANULIX_WERROR=$(WERROR)

build-fuzz: deps $(BUILD_FUZZ)/build.ninja
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target scene_fuzzer field_fuzzer

fuzz: build-fuzz
	scripts/run-fuzz.sh $(BUILD_FUZZ) $(FUZZ_SECONDS)

test-fuzz: build-fuzz
	scripts/run-fuzz.sh $(BUILD_FUZZ) 60

bench: build
	scripts/run-bench.sh $(BUILD)

# The browser page in $(BUILD)/web: the core as WebAssembly (Emscripten, in a build of its own), the page
# and the pictures. Emscripten's optimiser runs on node and needs Debian's node modules.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs

$(BUILD_WASM)/build.ninja: | web-deps
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(BUILD_WASM) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	      -DGRANULIX_WERROR=$(WERROR) -DGRANULIX_WEB_OUT=$(abspath $(BUILD))/web \
	      -DGRANULIX_NATIVE_BUILD=$(abspath $(BUILD))

web-deps:
	@scripts/ensure-packages.sh $(WEB_PACKAGES)

web: web-deps $(BUILD_WASM)/build.ninja
	$(EMSCRIPTEN_ENV) cmake --build $(BUILD_WASM) -j $(JOBS)

# A look at the page: http://127.0.0.1:$(WEB_PORT)/
serve-web: web
	python3 -m http.server --bind 127.0.0.1 --directory $(BUILD)/web $(WEB_PORT)

# The page's tests: its parts under node, the wasm scene runner against the native one, and the page in
# headless Chromium (playwright-core from npm, at the version web/package-lock.json names).
test-web: build web
	@scripts/ensure-packages.sh $(WEB_TEST_PACKAGES)
	@command -v npm >/dev/null || scripts/ensure-packages.sh npm
	$(EMSCRIPTEN_ENV) cmake --build $(BUILD_WASM) -j $(JOBS) --target granulix-sim-node granulix-tick-speed
	cd web && npm ci --no-audit --no-fund
	ctest --test-dir $(BUILD_WASM) --output-on-failure

# The wasm build's speed beside the native one, written to bench/web-results.md.
bench-web: build web
	$(EMSCRIPTEN_ENV) cmake --build $(BUILD_WASM) -j $(JOBS) --target granulix-tick-speed
	node web/bench_speed.mjs --write bench/web-results.md $(BUILD_WASM)/granulix-tick-speed.js \
	     $(BUILD)/granulix-tick-speed

# The README's promise, proved: `make run` and `make test` in a new Debian 12 root (debootstrap), each
# phase timed. Too slow for `make test`; run it (as root) before a change of dependencies lands.
test-fresh:
	scripts/test-fresh.sh

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ) $(BUILD_WASM)
