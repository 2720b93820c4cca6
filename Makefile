# Granulix: `make run` starts the program, `make test` runs every test. Both install what they need.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 300
WERROR     := $(if $(CI),ON,OFF)

PACKAGES := cmake ninja-build g++ pkg-config zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev \
            qt6-base-dev qt6-svg-dev libgl-dev clang-14 libclang-rt-14-dev \
            xvfb xdotool imagemagick x11-utils xauth fonts-dejavu-core desktop-file-utils

.PHONY: all deps build run test test-unit test-asan test-fuzz fuzz build-asan build-fuzz bench clean
# The test phases run one after the other, in the order given; each builds with $(JOBS) jobs itself.
.NOTPARALLEL:

# Sanitizer reports stop the test that made them, so that any report fails `make test`.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1:check_initialization_order=1 \
                 UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1

all: build

deps:
	@scripts/ensure-packages.sh $(PACKAGES)

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRANULIX_WERROR=$(WERROR)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/granulix

# Every test: the unit, scene and soak tests, the same under the sanitizers, and a minute of fuzzing.
test: test-unit test-asan test-fuzz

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
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target scene_fuzzer

fuzz: build-fuzz
	scripts/run-fuzz.sh $(BUILD_FUZZ) $(FUZZ_SECONDS)

test-fuzz: build-fuzz
	scripts/run-fuzz.sh $(BUILD_FUZZ) 60

bench: build
	scripts/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)
