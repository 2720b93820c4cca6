// granulix-tick-speed: times the tick on the benchmarks' busy and burning fields (tick_busy and
// tick_inferno of granulix-bench), built the same way natively and as wasm, so that one script can run
// both and compare them. Google Benchmark is not there for wasm; this is the same measurement by hand:
// runs of ticks from the start field, back to it after each run outside the timing.
//
// Prints one line per field: name, median ns per tick over the repetitions, ticks timed, and the hashes
// of the start field and of the field after one run, which show both builds timed the same work.
#include "bench_scenes.h"

#include "display/memory_surface.h"
#include "display/turbopixels.h"
#include "simulation/tick.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace granulix::bench {
namespace {

struct Field {
    const char* name;
    std::unique_ptr<World> (*make)();
    int ticksPerRun;
};

// FNV-1a 64 over the swept cells' every field and the surface's pixels.
uint64_t stateHash(const World& world, const MemorySurface& surface) {
    uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ull;
        }
    };
    for (int32_t x = 0; x <= kSurfaceWidth; ++x)
        for (int32_t y = 0; y <= kSurfaceHeight + 1; ++y) {
            const Cell& c = world.cell(x, y);
            const int32_t values[] = {c.material, c.timer, c.reach, c.product, c.burning, c.moved};
            mix(values, sizeof values);
            const int32_t emission = world.emissionAt(x, y);
            mix(&emission, sizeof emission);
        }
    for (int32_t y = 0; y < surface.height(); ++y)
        mix(surface.bytes() + static_cast<size_t>(y) * static_cast<size_t>(surface.pitch()),
            static_cast<size_t>(surface.width()) * 4);
    return hash;
}

struct Timing {
    double nsPerTick;
    long long ticks;
};

// Repetitions of at least `seconds` each; the median repetition's time per tick.
Timing time(const World& start, int ticksPerRun, double seconds, int repetitions) {
    using Clock = std::chrono::steady_clock;
    auto world = std::make_unique<World>(start);
    MemorySurface surface(kSurfaceWidth, kSurfaceHeight);
    Turbopixels pixels;
    std::vector<double> perTick;
    long long total = 0;
    for (int r = 0; r < repetitions; ++r) {
        Clock::duration spent{};
        long long ticks = 0;
        while (ticks == 0 || std::chrono::duration<double>(spent).count() < seconds) {
            const auto begin = Clock::now();
            for (int i = 0; i < ticksPerRun; ++i)
                tick(*world, surface, pixels);
            spent += Clock::now() - begin;
            ticks += ticksPerRun;
            *world = start;
        }
        perTick.push_back(std::chrono::duration<double, std::nano>(spent).count() /
                          static_cast<double>(ticks));
        total += ticks;
    }
    std::sort(perTick.begin(), perTick.end());
    return {perTick[perTick.size() / 2], total};
}

bool parse(const char* text, double& value) {
    const char* end = text + std::strlen(text);
    auto [rest, error] = std::from_chars(text, end, value);
    return error == std::errc() && rest == end && value >= 0 && value <= 600;
}

} // namespace
} // namespace granulix::bench

int main(int argc, char** argv) {
    using namespace granulix::bench;
    constexpr const char* kUsage = "usage: granulix-tick-speed [SECONDS [REPETITIONS]]\n";
    double seconds = 0.5;
    double repetitions = 5;
    if (argc > 3 || (argc > 1 && !parse(argv[1], seconds)) || (argc > 2 && !parse(argv[2], repetitions)) ||
        repetitions < 1 || repetitions > 100 || repetitions != static_cast<int>(repetitions)) {
        std::fputs("granulix-tick-speed: SECONDS is a number 0..600, REPETITIONS a whole number 1..100\n",
                   stderr);
        std::fputs(kUsage, stderr);
        return 2;
    }
    const Field fields[] = {{"tick_busy", busyWorld, 30}, {"tick_inferno", infernoWorld, 40}};
    for (const Field& field : fields) {
        const auto start = field.make();
        granulix::MemorySurface surface(kSurfaceWidth, kSurfaceHeight);
        granulix::Turbopixels pixels;
        const uint64_t startHash = stateHash(*start, surface);
        auto world = std::make_unique<granulix::World>(*start);
        for (int i = 0; i < field.ticksPerRun; ++i)
            granulix::tick(*world, surface, pixels);
        const uint64_t runHash = stateHash(*world, surface);
        world.reset();
        const Timing timing = time(*start, field.ticksPerRun, seconds, static_cast<int>(repetitions));
        std::printf("%s ns_per_tick=%.0f ticks=%lld start=%016llx run=%016llx\n", field.name,
                    timing.nsPerTick, timing.ticks, static_cast<unsigned long long>(startHash),
                    static_cast<unsigned long long>(runHash));
    }
    return 0;
}
