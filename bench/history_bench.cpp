// The player's kit: what undo and redo cost on a busy field (time and the memory the history holds),
// and what a saved field weighs and takes to open.
#include "bench_scenes.h"

#include "display/memory_surface.h"
#include "display/turbopixels.h"
#include "simulation/history.h"
#include "simulation/input.h"
#include "simulation/tick.h"
#include "tools/field_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace granulix::bench {
namespace {

constexpr int kStrokes = 100;

struct Field {
    std::unique_ptr<World> world = busyWorld();
    MemorySurface surface{kSurfaceWidth, kSurfaceHeight};
    Turbopixels pixels;

    Field() {
        for (int i = 0; i < 30; ++i)
            tick(*world, surface, pixels); // in full motion
    }
    void run(int ticks) {
        for (int i = 0; i < ticks; ++i)
            tick(*world, surface, pixels);
    }
    // A short stroke of the 8 brush across the field, as a player paints between frames.
    void stroke(int i) {
        selectMaterial(*world, i % 3 == 0 ? 2 : i % 3 == 1 ? 7 : 29);
        setBrushRadius(*world, 8);
        mouseMove(*world, 20 + (i * 37) % 380, 20 + (i * 53) % 260);
        mouseDown(*world, false);
        for (int step = 0; step < 10; ++step) {
            brushEvent(*world, pixels);
            mouseMove(*world, world->mouseX + 2, world->mouseY + 1);
        }
        mouseUp(*world);
    }
};

// A hundred strokes on a busy field, with a few frames between them so that everything keeps falling:
// the time is that of recording the states (the strokes and the frames are not timed), and the memory
// the history holds afterwards is given as a counter.
void history_100_strokes(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Field field;
        UndoHistory history;
        state.ResumeTiming();
        for (int i = 0; i < kStrokes; ++i) {
            history.beforeAction(*field.world);
            state.PauseTiming();
            field.stroke(i);
            field.run(3);
            state.ResumeTiming();
        }
        bytes = history.bytes();
        state.PauseTiming();
        field.world.reset();
        state.ResumeTiming();
    }
    state.counters["history_MB"] = static_cast<double>(bytes) / (1 << 20);
}

// One undo (or redo) with a full history of such strokes; each timed step is paired with the
// opposite one, untimed, so the history stays as full.
void undoRedo(benchmark::State& state, bool timeUndo) {
    Field field;
    UndoHistory history;
    for (int i = 0; i < kStrokes; ++i) {
        history.beforeAction(*field.world);
        field.stroke(i);
        field.run(3);
    }
    // Back into the middle, so that both sides hold states.
    for (int i = 0; i < kStrokes / 2; ++i)
        history.undo(*field.world);
    for (auto _ : state) {
        if (!timeUndo) state.PauseTiming();
        history.undo(*field.world);
        if (timeUndo)
            state.PauseTiming();
        else
            state.ResumeTiming();
        history.redo(*field.world);
        if (timeUndo) state.ResumeTiming();
        benchmark::ClobberMemory();
    }
    state.counters["history_MB"] = static_cast<double>(history.bytes()) / (1 << 20);
}

void history_undo(benchmark::State& state) {
    undoRedo(state, true);
}
void history_redo(benchmark::State& state) {
    undoRedo(state, false);
}

// Opening a saved busy field from its file (the disk's cache warm): reading, unpacking and checking
// every value, then writing the World. The file's size is a counter.
void field_open(benchmark::State& state) {
    Field field;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("granulix-bench-" + std::to_string(::getpid()) + ".granulix"))
                                 .string();
    if (const std::string fault = tools::saveField(path, *field.world); !fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    const auto fileBytes = std::filesystem::file_size(path);
    auto opened = emptyWorld();
    for (auto _ : state) {
        const std::string fault = tools::loadField(path, *opened);
        if (!fault.empty()) {
            state.SkipWithError(fault.c_str());
            break;
        }
    }
    std::remove(path.c_str());
    state.counters["file_KB"] = static_cast<double>(fileBytes) / 1024;
}

// Saving it: coding the state and packing it (the file itself is left out of the time).
void field_save(benchmark::State& state) {
    Field field;
    size_t size = 0;
    for (auto _ : state)
        size = tools::fieldFileBytes(*field.world).size();
    state.counters["file_KB"] = static_cast<double>(size) / 1024;
}

BENCHMARK(history_100_strokes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(history_undo)->Unit(benchmark::kMillisecond);
BENCHMARK(history_redo)->Unit(benchmark::kMillisecond);
BENCHMARK(field_open)->Unit(benchmark::kMillisecond);
BENCHMARK(field_save)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace granulix::bench
