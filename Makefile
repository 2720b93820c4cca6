# Granulix: `make run` starts the program, `make test` runs every test. Both install what they need.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 300
WERROR     := $(if $(CI),ON,OFF)

PACKAGES := cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            qt6-base-dev qt6-svg-dev libgl-dev clang-14 libclang-rt-14-dev \
            xvfb xdotool imagemagick x11-utils xauth fonts-dejavu-core

.PHONY: all deps build run test test-unit bench clean

all: build

deps:
	@scripts/ensure-packages.sh $(PACKAGES)

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRANULIX_WERROR=$(WERROR)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/granulix

# Every test: the unit and scene tests.
test: test-unit

test-unit: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	scripts/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)
