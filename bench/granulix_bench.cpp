// granulix-bench: one tick (or one brush stamp) at a time, on fields built in bench_scenes.cpp.
// Times are compared with memory_pass, the floor: touching every swept cell and its pixel once.
#include "bench_scenes.h"

#include "display/memory_surface.h"
#include "display/turbopixels.h"
#include "simulation/brush.h"
#include "simulation/tick.h"
#include "tests/reference/reference_tick.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace granulix::bench {
namespace {

struct Frame {
    MemorySurface surface{kSurfaceWidth, kSurfaceHeight};
    Turbopixels pixels;
};

void memory_pass(benchmark::State& state) {
    auto world = busyWorld();
    Frame frame;
    for (auto _ : state) {
        lockSurface(frame.pixels, frame.surface);
        for (int32_t x = 1; x <= kSurfaceWidth - 1; ++x) {
            const PixelColumn column = pixelColumn(frame.pixels, x);
            for (int32_t y = 1; y <= kSurfaceHeight + 1; ++y) {
                Cell& c = world->cell(x, y);
                c.moved = static_cast<uint8_t>(c.material == 0); // one read, one write
                column.draw(y, static_cast<uint32_t>(c.material));
            }
        }
        unlockSurface(frame.pixels);
        benchmark::ClobberMemory();
    }
}

// Ticks a copy of `start` over and over.
void tickFrom(benchmark::State& state, const World& start) {
    auto world = std::make_unique<World>(start);
    Frame frame;
    for (auto _ : state)
        tick(*world, frame.surface, frame.pixels);
}

// Ticks a copy of `start` in runs of `ticksPerRun` ticks, going back to it after each run (outside the
// timing). The time is taken over whole runs only: a field in motion costs differently from one tick to
// the next, so a run cut short would weigh its first ticks more, and by how much would depend on how
// many iterations the machine's speed happened to call for.
// `tickOnce` is the tick to time: the real one, or the plain reference.
void tickRunsFrom(benchmark::State& state, const World& start, int ticksPerRun,
                  void (*tickOnce)(World&, DrawingSurface&, Turbopixels&) = tick) {
    auto world = std::make_unique<World>(start);
    Frame frame;
    while (state.KeepRunningBatch(ticksPerRun)) {
        for (int i = 0; i < ticksPerRun; ++i)
            tickOnce(*world, frame.surface, frame.pixels);
        state.PauseTiming();
        *world = start;
        state.ResumeTiming();
    }
}

void tick_empty(benchmark::State& state) {
    tickFrom(state, *emptyWorld());
}

void tick_busy(benchmark::State& state) {
    tickRunsFrom(state, *busyWorld(), 30);
}

// Ticks `world` until it has come to rest, then times it from there.
void tickSettled(benchmark::State& state, std::unique_ptr<World> world) {
    Frame frame;
    for (int i = 0; i < 3000; ++i)
        tick(*world, frame.surface, frame.pixels);
    tickFrom(state, *world);
}

void tick_settled(benchmark::State& state) {
    tickSettled(state, busyWorld());
}

// Not one of the tracked figures: a full basin at rest, where every cell still tries its moves.
void tick_basin_settled(benchmark::State& state) {
    tickSettled(state, basinWorld());
}

void tick_inferno(benchmark::State& state) {
    tickRunsFrom(state, *infernoWorld(), 40);
}

// The same two fields under the plain reference tick, which gives the same results: how far the real
// tick has come from a literal reading of the rules, in the same run.
void reference_tick_busy(benchmark::State& state) {
    tickRunsFrom(state, *busyWorld(), 30, reference::tick);
}

void reference_tick_inferno(benchmark::State& state) {
    tickRunsFrom(state, *infernoWorld(), 40, reference::tick);
}

void stamp(benchmark::State& state, int32_t radius) {
    auto world = emptyWorld();
    Frame frame;
    lockSurface(frame.pixels, frame.surface);
    unlockSurface(frame.pixels);
    world->state.painting = 1;
    world->state.selectedMaterial = kSand;
    world->state.brushRadius = radius;
    world->mouseX = 200;
    world->mouseY = 150;
    for (auto _ : state) {
        brushStamp(*world, frame.pixels);
        benchmark::ClobberMemory();
    }
}

void stamp_r32(benchmark::State& state) {
    stamp(state, 32);
}
void stamp_r1(benchmark::State& state) {
    stamp(state, 1);
}

BENCHMARK(memory_pass);
BENCHMARK(tick_empty);
BENCHMARK(tick_busy);
BENCHMARK(tick_settled);
BENCHMARK(tick_inferno);
BENCHMARK(tick_basin_settled);
BENCHMARK(reference_tick_busy);
BENCHMARK(reference_tick_inferno);
BENCHMARK(stamp_r32);
BENCHMARK(stamp_r1);

} // namespace
} // namespace granulix::bench

BENCHMARK_MAIN();
