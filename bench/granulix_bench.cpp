// granulix-bench: one tick (or one brush stamp) at a time, on fields built in bench_scenes.cpp.
// Times are compared with memory_pass, the floor: touching every swept cell and its pixel once.
#include "bench_scenes.h"
#include "median_table.h"

#include "display/memory_surface.h"
#include "display/turbopixels.h"
#include "simulation/brush.h"
#include "simulation/tick.h"
#include "tests/reference/reference_tick.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include <unistd.h>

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

// The value of the last `--NAME=VALUE` among the arguments, as Google Benchmark reads its own flags.
std::optional<std::string> optionValue(int argc, char** argv, const std::string& name) {
    const std::string prefix = "--" + name + "=";
    std::optional<std::string> value;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) value = argv[i] + prefix.size();
    return value;
}

// Takes every `--NAME=VALUE` out of the arguments, so that Google Benchmark does not see them, and gives
// the last value; nothing when absent.
std::optional<std::string> takeOption(int& argc, char** argv, const std::string& name) {
    std::optional<std::string> value = optionValue(argc, argv, name);
    const std::string prefix = "--" + name + "=";
    int kept = 1;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) != 0) argv[kept++] = argv[i];
    argc = kept;
    return value;
}

bool isOneOf(const std::string& value, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (value == word) return true;
    return false;
}

// The console report honours --benchmark_color and --benchmark_counters_tabular as Google Benchmark's
// own does: colour on a terminal unless told otherwise.
benchmark::ConsoleReporter::OutputOptions consoleOptions(int argc, char** argv) {
    const std::string color = optionValue(argc, argv, "benchmark_color").value_or("auto");
    const bool colored =
        isOneOf(color, {"true", "yes", "1", "always"}) || (color == "auto" && ::isatty(STDOUT_FILENO) == 1);
    const bool tabular = isOneOf(optionValue(argc, argv, "benchmark_counters_tabular").value_or("false"),
                                 {"true", "yes", "1"});
    int options = benchmark::ConsoleReporter::OO_None;
    if (colored) options |= benchmark::ConsoleReporter::OO_Color;
    if (tabular) options |= benchmark::ConsoleReporter::OO_Tabular;
    return static_cast<benchmark::ConsoleReporter::OutputOptions>(options);
}

constexpr const char* kOwnOptions =
    "granulix-bench: Google Benchmark's options below, and these of its own:\n"
    "  --results=FILE  also write the table of medians, ratios and targets to FILE as Markdown\n"
    "  --chart=FILE    and a chart of the run to FILE as SVG, linked from the table\n"
    "The console shows Google Benchmark's report and the table; for JSON or CSV, use\n"
    "--benchmark_out=FILE with --benchmark_out_format.\n\n";

} // namespace
} // namespace granulix::bench

int main(int argc, char** argv) {
    using granulix::bench::optionValue;
    using granulix::bench::takeOption;
    // Past a file size limit, writing the results then fails and is reported, and the earlier files stay.
    std::signal(SIGXFSZ, SIG_IGN);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) std::cout << granulix::bench::kOwnOptions << std::flush;
    const std::optional<std::string> resultsPath = takeOption(argc, argv, "results");
    const std::optional<std::string> chartPath = takeOption(argc, argv, "chart");
    for (const auto& [name, path] : {std::pair{"results", resultsPath}, std::pair{"chart", chartPath}}) {
        if (path && path->empty()) {
            std::cerr << "granulix-bench: --" << name << "= needs a file name\n";
            return 1;
        }
    }
    // The table is written by this program's own console report, which has no other format.
    if (const auto format = optionValue(argc, argv, "benchmark_format"); format && *format != "console") {
        std::cerr << "granulix-bench: --benchmark_format=" << *format
                  << " is not available; use --benchmark_out=FILE --benchmark_out_format=" << *format << '\n';
        return 1;
    }
    // Google Benchmark takes a count below one as it comes and fails on it without saying why.
    if (const auto count = optionValue(argc, argv, "benchmark_repetitions");
        count && !count->empty() &&
        (count->front() == '-' || std::strspn(count->c_str(), "0") == count->size())) {
        std::cerr << "granulix-bench: --benchmark_repetitions=" << *count << " must be at least 1\n";
        return 1;
    }
    // Read before Google Benchmark takes its own flags out of the arguments.
    const auto console = granulix::bench::consoleOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    granulix::bench::MedianTableReporter reporter(console);
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool finished = reporter.finish(resultsPath.value_or(""), chartPath.value_or(""));
    // When none ran, Google Benchmark has said why: a filter that matched nothing or did not compile.
    return finished && ran > 0 ? 0 : 1;
}
