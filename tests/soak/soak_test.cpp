// The soak run: a crowded field with every paintable material, clouds raining each of them, fires and
// explosions, played for 20,000 ticks on the real core as scene-script commands, with brush strokes at
// random places (a fixed seed) that drag far beyond the surface and the grid. The process's memory must
// not grow once the run is under way, every cell must keep a material number, the parts of the World
// written only at start-up must stay as they were, and a second run must print the very same dumps and
// frame hashes. In the sanitizer build any access outside a grid or buffer stops it.
#include "paintable.h"
#include "start_up_parts.h"
#include "tools/scene_player.h"
#include "world/catalogue.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace granulix::tools::soak {
namespace {

using granulix::testing::kPaintable;
constexpr int32_t kRadii[] = {1, 2, 4, 8, 16, 24, 32};
constexpr int32_t kExplosions[] = {kSmallExplosion, kMediumExplosion, kLargeExplosion};

constexpr int kTicks = 20000;
constexpr int kTicksPerChunk = 500;   // memory, cells and the frame hash are looked at after each
constexpr int kTicksPerStroke = 50;   // a brush stroke at the start of every such stretch
constexpr int kChunksPerDump = 10;    // and the whole state now and then
constexpr int kTicksPerRefill = 2000; // new clouds, fires and explosions keep the field busy

// A generator of its own, so the run is the same with every standard library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint32_t next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state_ >> 33);
    }
    int32_t between(int32_t low, int32_t high) { // inclusive
        return low + static_cast<int32_t>(next() % static_cast<uint32_t>(high - low + 1));
    }
    template <class T, size_t N> T pick(const T (&items)[N]) { return items[next() % N]; }

private:
    uint64_t state_;
};

// Hashes what is written to it and keeps nothing: holding dumps of a crowded field would itself make
// the memory grow.
class DigestBuffer : public std::streambuf {
public:
    uint64_t take() {
        const uint64_t digest = hash_;
        hash_ = kBasis;
        return digest;
    }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) mix(static_cast<unsigned char>(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i)
            mix(static_cast<unsigned char>(s[i]));
        return n;
    }

private:
    static constexpr uint64_t kBasis = 14695981039346656037ull;
    void mix(unsigned char byte) {
        hash_ ^= byte;
        hash_ *= 1099511628211ull;
    }
    uint64_t hash_ = kBasis;
};

double megabytes(long bytes) {
    return static_cast<double>(bytes) / 1048576.0;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__GLIBC__)
#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer freed memory waits in a quarantine (of up to 256 MB) before it is used again,
// so the resident size grows with every allocation, however briefly held. There the allocator's count
// of bytes in use is what must not grow.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
long heldBytes() {
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
}
#else
// The resident size is no measure here: the World's grids are taken zeroed from the system and only
// become resident page by page as the run first writes each part of them (rings of explosions reach
// further cells as the run goes on; whether the system backs the grids with huge pages at once, or
// with small pages as they are touched, differs between machines). The C library's count of bytes
// held by allocations, the grids included whether touched or not, is what must not grow.
long heldBytes() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}
#endif
constexpr const char* kHeldName = "heap in use (the game's history and recording aside)";
// The count is exact: the run allocates and frees as it goes, but holds no more at the end.
constexpr long kMemorySlack = 64 << 10;
#else
long residentBytes();
long heldBytes() {
    return residentBytes();
}
constexpr const char* kHeldName = "resident memory";
// Pages the run may still touch for the first time after the first chunk: parts of the grids, code of
// rare paths and the like. A buffer that keeps growing, or a leak of some hundreds of bytes a tick,
// goes beyond.
constexpr long kMemorySlack = 12 << 20;
#endif

long residentBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) return -1;
    long size = 0, resident = -1;
    if (std::fscanf(file, "%ld %ld", &size, &resident) != 2) resident = -1;
    std::fclose(file);
    return resident < 0 ? -1 : resident * sysconf(_SC_PAGESIZE);
}

void line(std::string& script, std::initializer_list<std::string> words) {
    for (const std::string& word : words) {
        script += word;
        script += ' ';
    }
    script.back() = '\n';
}
std::string n(int64_t value) {
    return std::to_string(value);
}

// The crowded field: an armour floor, a band of every paintable material, each with a strip of fire
// beside it and two clouds raining it above, and explosions of all three sizes here and there.
std::string crowd(Random& random, int round) {
    std::string script;
    line(script, {"rain", n(random.between(0, 40))});
    line(script, {"rect", "1", "296", "424", "305", n(kArmour)});
    constexpr int32_t kBands = static_cast<int32_t>(std::size(kPaintable));
    for (int32_t i = 0; i < kBands; ++i) {
        const int32_t m = kPaintable[(i + round * 7) % kBands];
        const int32_t x0 = 2 + i * 13;
        const int32_t top = random.between(120, 220);
        // The virus takes over whatever it touches, so it gets a small patch only.
        const int32_t bottom = m == kVirus ? top + 3 : 295;
        line(script, {"rect", n(x0), n(top), n(x0 + (m == kVirus ? 3 : 10)), n(bottom), n(m)});
        line(script, {"rect", n(x0 + 12), n(top - 20), n(x0 + 12), n(top), n(kFire)});
        line(script, {"select", n(m)});
        line(script, {"cell", n(x0 + 2), n(random.between(2, 12)), n(kCloud)});
        line(script, {"cell", n(x0 + 8), n(random.between(2, 12)), n(kCloud)});
    }
    for (int k = 0; k < 6; ++k)
        line(script, {"cell", n(random.between(1, 424)), n(random.between(1, 305)),
                      n(random.pick(kExplosions)), n(random.between(2, 300)), "0", n(kFire), "0", "0"});
    return script;
}

// A stroke as a user paints it: press somewhere on the surface, drag to a few places (some outside
// the surface, some beyond the grid, some far beyond anything), stamping all the way, release.
std::string stroke(Random& random) {
    std::string script;
    const bool eraser = random.between(0, 15) == 0;
    line(script, {"select", n(eraser ? kEmpty : random.pick(kPaintable))});
    line(script, {"radius", n(random.pick(kRadii))});
    line(script, {"move", n(random.between(0, 424)), n(random.between(0, 304))});
    const char* buttons[] = {"left", "middle", "right"};
    line(script, {"press", random.pick(buttons)});
    line(script, {"brush", n(random.between(1, 4))});
    for (int segment = random.between(1, 4); segment > 0; --segment) {
        switch (random.between(0, 3)) {
        case 0: // far beyond the grid, as a drag out of the window reports
            line(script,
                 {"move", n(random.between(-1000000, 1000000)), n(random.between(-1000000, 1000000))});
            break;
        case 1: // off the surface, still on the grid
            line(script, {"move", n(random.between(425, 1000)), n(random.between(-40, 1000))});
            break;
        default:
            line(script, {"move", n(random.between(0, 424)), n(random.between(0, 304))});
            break;
        }
        line(script, {"brush", n(random.between(1, 4))});
    }
    line(script, {"release"});
    return script;
}

// The ticks of one chunk with their strokes; now and then a few of them paused.
std::string chunk(Random& random, int first) {
    std::string script;
    for (int t = first; t < first + kTicksPerChunk; t += kTicksPerStroke) {
        if (t % kTicksPerRefill == 0) script += crowd(random, t / kTicksPerRefill);
        script += stroke(random);
        if (random.between(0, 9) == 0) {
            line(script, {"pause"});
            line(script, {"tick", "3"});
            line(script, {"pause"});
            line(script, {"tick", n(kTicksPerStroke - 3)});
        } else {
            line(script, {"tick", n(kTicksPerStroke)});
        }
    }
    line(script, {"framehash"});
    if ((first / kTicksPerChunk) % kChunksPerDump == 0 || first + kTicksPerChunk == kTicks)
        line(script, {"dump"});
    return script;
}

int cellsWithoutAMaterial(const World& world) {
    int bad = 0;
    for (const Cell& c : world.cells)
        bad += c.material < 0 || c.material > kMaxMaterial || c.moved > 1;
    return bad;
}

struct SoakRun {
    std::vector<uint64_t> digests; // of each chunk's output: its frame hash and, now and then, a dump
    std::vector<long> held;        // bytes of memory held after each chunk (see heldBytes)
    long residentAtStart = 0;
    long residentAtEnd = 0;
    double seconds = 0;
};

SoakRun play(const World& started) {
    SoakRun run;
    run.digests.reserve(kTicks / kTicksPerChunk);
    run.held.reserve(kTicks / kTicksPerChunk);
    SceneRunner runner;
    DigestBuffer digest;
    std::ostream out(&digest);
    std::ostringstream err;
    Random random(20240611);
    const auto start = std::chrono::steady_clock::now();
    for (int first = 0; first < kTicks; first += kTicksPerChunk) {
        std::istringstream script(chunk(random, first));
        const int status = runner.run(script, out, err, "soak");
        EXPECT_EQ(status, kScriptOk) << err.str();
        EXPECT_EQ(runner.session().position(), static_cast<uint64_t>(first + kTicksPerChunk));
        EXPECT_EQ(cellsWithoutAMaterial(runner.world()), 0) << "after tick " << runner.session().position();
        EXPECT_TRUE(testing::sameStartUpParts(runner.world(), started))
            << "after tick " << runner.session().position();
        if (status != kScriptOk) break;
        run.digests.push_back(digest.take());
        // The game's history and recording grow by design, each up to its own budget: what they say they
        // hold is left out, so that what is left must stay as it was.
        const Session& session = runner.session();
        run.held.push_back(heldBytes() -
                           static_cast<long>(session.recording().bytes() + session.history().bytes()));
        if (run.held.size() == 1) run.residentAtStart = residentBytes();
    }
    run.residentAtEnd = residentBytes();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

void checkMemory(const SoakRun& run) {
    ASSERT_GE(run.held.size(), 2u);
    ASSERT_GT(run.held.front(), 0) << "no count of the " << kHeldName;
    const long after = *std::max_element(run.held.begin() + 1, run.held.end());
    std::printf("soak: %d ticks in %.1f s (%.0f ticks/s); %s %.2f MB after the first %d ticks, at most "
                "%.2f MB later; resident %.1f MB then, %.1f MB at the end\n",
                kTicks, run.seconds, kTicks / run.seconds, kHeldName, megabytes(run.held.front()),
                kTicksPerChunk, megabytes(after), megabytes(run.residentAtStart),
                megabytes(run.residentAtEnd));
    EXPECT_LE(after, run.held.front() + kMemorySlack) << kHeldName << " grows";
}

TEST(Soak, CrowdedRunKeepsItsMemoryAndItsCellsAndRepeatsItself) {
    const auto started = std::make_unique<World>();
    startUp(*started);

    const SoakRun first = play(*started);
    checkMemory(first);
    const SoakRun second = play(*started);
    checkMemory(second);
    ASSERT_EQ(first.digests.size(), static_cast<size_t>(kTicks / kTicksPerChunk));
    ASSERT_EQ(second.digests.size(), first.digests.size());
    for (size_t i = 0; i < first.digests.size(); ++i)
        ASSERT_EQ(first.digests[i], second.digests[i])
            << "the runs part in the ticks " << i * kTicksPerChunk << ".." << (i + 1) * kTicksPerChunk;
}

} // namespace
} // namespace granulix::tools::soak
