// granulix-tick-speed: times the tick on the benchmarks' busy and burning fields (tick_busy and
// tick_inferno of granulix-bench), built the same way natively and as wasm, so that one script can run
// both and compare them. Google Benchmark is not there for wasm; this is the same measurement by hand:
// runs of ticks from the start field, back to it after each run outside the timing.
//
// The fields are drawn from std::mt19937 through the standard library's distributions, which differ
// between the native library and the wasm one: `--save FILE` writes the fields as this build makes them,
// and `--load FILE` times those instead, so that both builds tick the very same cells.
//
// Prints one line per field: name, median processor and wall-clock ns per tick over the repetitions,
// ticks timed, and the hashes
// of the start field and of the field after one run, which show both builds timed the same work.
#include "bench_scenes.h"

#include "display/memory_surface.h"
#include "display/turbopixels.h"
#include "simulation/tick.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <ctime>
#endif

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

// The processor time this process has used, in ns: on a machine shared with other work, wall-clock time
// counts theirs too. Under node it is node's (the module cannot ask the system itself), which counts the
// engine's own threads as well, compiling and collecting: if anything, against the wasm build.
#ifdef __EMSCRIPTEN__
EM_JS(double, processorNs, (), {
    const used = process.cpuUsage();
    return (used.user + used.system) * 1000;
});
#else
double processorNs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}
#endif

struct Timing {
    double nsPerTick;     // processor time
    double wallNsPerTick; // wall-clock time
    long long ticks;
};

// Repetitions of at least `seconds` of processor time each; the median repetition's times per tick.
Timing time(const World& start, int ticksPerRun, double seconds, int repetitions) {
    using Clock = std::chrono::steady_clock;
    auto world = std::make_unique<World>(start);
    MemorySurface surface(kSurfaceWidth, kSurfaceHeight);
    Turbopixels pixels;
    std::vector<double> perTick;
    std::vector<double> wallPerTick;
    long long total = 0;
    for (int r = 0; r < repetitions; ++r) {
        double spent = 0;
        Clock::duration wall{};
        long long ticks = 0;
        while (ticks == 0 || spent < seconds * 1e9) {
            const auto begin = Clock::now();
            const double used = processorNs();
            for (int i = 0; i < ticksPerRun; ++i)
                tick(*world, surface, pixels);
            spent += processorNs() - used;
            wall += Clock::now() - begin;
            ticks += ticksPerRun;
            *world = start;
        }
        perTick.push_back(spent / static_cast<double>(ticks));
        wallPerTick.push_back(std::chrono::duration<double, std::nano>(wall).count() /
                              static_cast<double>(ticks));
        total += ticks;
    }
    std::sort(perTick.begin(), perTick.end());
    std::sort(wallPerTick.begin(), wallPerTick.end());
    return {perTick[perTick.size() / 2], wallPerTick[wallPerTick.size() / 2], total};
}

// The part of a field the benchmarks' fields fill: the swept columns and rows and their borders.
constexpr int32_t kSavedColumns = kSurfaceWidth + 1;
constexpr int32_t kSavedRows = kSurfaceHeight + 2;
constexpr size_t kValuesPerCell = 7;
constexpr size_t kFieldBytes = size_t{kSavedColumns} * kSavedRows * kValuesPerCell * 4;

// Each cell as seven 32-bit values, least significant byte first.
std::vector<uint8_t> savedField(const World& world) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kFieldBytes);
    for (int32_t x = 0; x < kSavedColumns; ++x)
        for (int32_t y = 0; y < kSavedRows; ++y) {
            const Cell& c = world.cell(x, y);
            for (const int32_t value : {c.material, c.timer, int32_t{c.moved}, c.reach, c.product, c.burning,
                                        world.emissionAt(x, y)})
                for (int shift = 0; shift < 32; shift += 8)
                    bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
        }
    return bytes;
}

bool loadField(World& world, const uint8_t* bytes) {
    for (int32_t x = 0; x < kSavedColumns; ++x)
        for (int32_t y = 0; y < kSavedRows; ++y) {
            int32_t values[kValuesPerCell];
            for (int32_t& value : values) {
                uint32_t word = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    word |= uint32_t{*bytes++} << shift;
                value = static_cast<int32_t>(word);
            }
            if (values[0] < 0 || values[0] > kMaxMaterial || (values[2] != 0 && values[2] != 1)) return false;
            Cell& c = world.cell(x, y);
            c.material = values[0];
            c.timer = values[1];
            c.moved = static_cast<uint8_t>(values[2]);
            c.reach = values[3];
            c.product = values[4];
            c.burning = values[5];
            world.emissionAt(x, y) = values[6];
        }
    return true;
}

// A plain decimal number within 0..600 (the wasm build's library has no floating-point from_chars).
bool parse(const char* text, double& value) {
    if (*text == '\0' || std::strspn(text, "0123456789.") != std::strlen(text)) return false;
    char* end = nullptr;
    value = std::strtod(text, &end);
    return *end == '\0' && value >= 0 && value <= 600;
}

} // namespace
} // namespace granulix::bench

int usage(const char* problem) {
    std::fprintf(stderr, "granulix-tick-speed: %s\n", problem);
    std::fputs("usage: granulix-tick-speed --save FILE\n"
               "       granulix-tick-speed [--load FILE] [SECONDS [REPETITIONS]]\n"
               "SECONDS (0..600, 0.5 when left out) is the least time of one repetition; REPETITIONS\n"
               "(1..100, 5) how many are timed.\n",
               stderr);
    return 2;
}

int main(int argc, char** argv) {
    using namespace granulix::bench;
    const Field fields[] = {{"tick_busy", busyWorld, 30}, {"tick_inferno", infernoWorld, 40}};
    std::vector<const char*> args(argv + 1, argv + argc);

    if (!args.empty() && std::strcmp(args[0], "--save") == 0) {
        if (args.size() != 2) return usage("--save takes one FILE and nothing else");
        // Written beside the file and moved into place: a file that cannot be written whole is not there.
        const std::string staged = std::string(args[1]) + ".part";
        std::FILE* file = std::fopen(staged.c_str(), "wb");
        bool written = file != nullptr;
        for (const Field& field : fields) {
            const std::vector<uint8_t> bytes = savedField(*field.make());
            written = written && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        }
        if (file != nullptr && std::fclose(file) != 0) written = false;
        if (!written || std::rename(staged.c_str(), args[1]) != 0) {
            std::fprintf(stderr, "granulix-tick-speed: cannot write '%s': %s\n", args[1],
                         std::strerror(errno));
            std::remove(staged.c_str());
            return 2;
        }
        return 0;
    }

    std::vector<uint8_t> loaded;
    if (!args.empty() && std::strcmp(args[0], "--load") == 0) {
        if (args.size() < 2) return usage("--load takes a FILE");
        std::FILE* file = std::fopen(args[1], "rb");
        if (file == nullptr) {
            std::fprintf(stderr, "granulix-tick-speed: cannot open '%s': %s\n", args[1],
                         std::strerror(errno));
            return 2;
        }
        loaded.resize(kFieldBytes * std::size(fields) + 1);
        const size_t got = std::fread(loaded.data(), 1, loaded.size(), file);
        std::fclose(file);
        if (got != kFieldBytes * std::size(fields)) {
            std::fprintf(stderr, "granulix-tick-speed: '%s' is not a file of --save (%zu bytes, not %zu)\n",
                         args[1], got, kFieldBytes * std::size(fields));
            return 2;
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    double seconds = 0.5;
    double repetitions = 5;
    if (args.size() > 2 || (!args.empty() && !parse(args[0], seconds)) ||
        (args.size() > 1 && !parse(args[1], repetitions)) || repetitions < 1 || repetitions > 100 ||
        repetitions != static_cast<int>(repetitions))
        return usage("SECONDS is a number 0..600, REPETITIONS a whole number 1..100");

    for (size_t f = 0; f < std::size(fields); ++f) {
        const Field& field = fields[f];
        const auto start = field.make();
        if (!loaded.empty() && !loadField(*start, loaded.data() + f * kFieldBytes)) {
            std::fprintf(stderr,
                         "granulix-tick-speed: the %s field of the loaded file holds a cell no field can\n",
                         field.name);
            return 2;
        }
        granulix::MemorySurface surface(kSurfaceWidth, kSurfaceHeight);
        granulix::Turbopixels pixels;
        const uint64_t startHash = stateHash(*start, surface);
        auto world = std::make_unique<granulix::World>(*start);
        for (int i = 0; i < field.ticksPerRun; ++i)
            granulix::tick(*world, surface, pixels);
        const uint64_t runHash = stateHash(*world, surface);
        world.reset();
        const Timing timing = time(*start, field.ticksPerRun, seconds, static_cast<int>(repetitions));
        std::printf("%s ns_per_tick=%.0f wall_ns_per_tick=%.0f ticks=%lld start=%016llx run=%016llx\n",
                    field.name, timing.nsPerTick, timing.wallNsPerTick, timing.ticks,
                    static_cast<unsigned long long>(startHash), static_cast<unsigned long long>(runHash));
    }
    return 0;
}
