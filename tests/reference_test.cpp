// The tick against its plain reference (tests/reference): both run on copies of one random World, each
// drawing into its own surface, and after every tick the two Worlds and pictures must be the same in
// every cell, every field and every pixel. The fields are made by a generator of this file's own, so
// every standard library builds the same scenes.
#include "display/memory_surface.h"
#include "display/turbopixels.h"
#include "simulation/tick.h"
#include "tests/reference/reference_tick.h"
#include "world/catalogue.h"
#include "world/helpers.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace granulix::testing {
namespace {

// SplitMix64: small, fast and the same everywhere.
class Dice {
public:
    explicit Dice(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // lo..hi, both included.
    int32_t between(int32_t lo, int32_t hi) {
        const uint64_t span = static_cast<uint64_t>(int64_t{hi} - lo) + 1;
        return static_cast<int32_t>(lo + static_cast<int64_t>(next() % span));
    }
    bool percent(int32_t p) { return between(0, 99) < p; }
    template <typename T, size_t N> T pick(const T (&values)[N]) { return values[next() % N]; }

    // A counter of any size: mostly small, sometimes at the edges of 32 bits or anywhere in them.
    int32_t wild() {
        static constexpr int32_t kEdges[] = {INT32_MIN,  INT32_MIN + 1, INT32_MAX,     INT32_MAX - 1, 1 << 30,
                                             -(1 << 30), 999,           1000,          1001,          -1000,
                                             576,        577,           INT32_MAX / 10};
        switch (between(0, 5)) {
        case 0:
            return 0;
        case 1:
        case 2:
            return between(-3, 3);
        case 3:
            return between(-100, 400);
        case 4:
            return pick(kEdges);
        default:
            return static_cast<int32_t>(static_cast<uint32_t>(next()));
        }
    }

private:
    uint64_t state_;
};

constexpr int32_t kOddNumbers[] = {-1, 101, 102, 255, 257, 1000, INT32_MIN, INT32_MAX, 63, 77, 99, 100};

// A cell as the brush would paint it: the material with its catalogue timer and reach.
Cell painted(const World& world, int32_t m) {
    return Cell{m, world.material(m).timer, 0, world.material(m).reach, 0, 0};
}

// ---- The mixes a scene's cells are drawn from ----

Cell catalogueMix(Dice& dice, const World& world) {
    if (dice.percent(40)) return Cell{};
    Cell c = painted(world, dice.between(1, kLastBuiltInMaterial));
    c.moved = dice.percent(5) ? 1 : 0;
    return c;
}

Cell wildCountersMix(Dice& dice, const World&) {
    // Empty cells carry leftovers too: moves and the sink row leave them behind.
    const int32_t m = dice.percent(35) ? 0 : dice.between(1, kLastBuiltInMaterial);
    return Cell{m,           dice.wild(), static_cast<uint8_t>(dice.percent(10) ? 1 : 0),
                dice.wild(), dice.wild(), dice.wild()};
}

Cell oddNumbersMix(Dice& dice, const World& world) {
    if (dice.percent(6)) {
        Cell c{dice.pick(kOddNumbers), dice.between(-2, 2), 0, dice.between(0, 3), 0, 0};
        if (dice.percent(30)) c.material = dice.between(63, kMaxMaterial);
        return c;
    }
    return dice.percent(50) ? wildCountersMix(dice, world) : catalogueMix(dice, world);
}

Cell burningMix(Dice& dice, const World& world) {
    // clang-format off
    static constexpr int32_t kFuel[] = {
        kOil, kOil, kWater, kGreenSmokeBomb, kPlant, kNapalm, kRedSmokeBomb, kGunpowder, kYellowSmokeBomb,
        kWhiteWax, kMoltenWhiteWax, kDynamite, kDynamite, kFuse, kC4, kWhitePhosphorus, kSemtex, kFirework,
        kSeedbed, kSpirit,
    };
    // clang-format on
    const int32_t roll = dice.between(0, 999);
    if (roll < 300) return Cell{};
    if (roll < 450) {
        const int32_t product = dice.percent(50) ? 0 : dice.between(0, kLastBuiltInMaterial);
        const int32_t burning = dice.percent(30) ? 0 : dice.between(0, kLastBuiltInMaterial);
        return Cell{kFire, dice.between(0, 30), 0, dice.between(0, 60), product, burning};
    }
    if (roll < 452) {
        static constexpr int32_t kExplosions[] = {kSmallExplosion, kMediumExplosion, kLargeExplosion};
        Cell c = painted(world, dice.pick(kExplosions));
        c.timer = dice.between(1, 300);
        return c;
    }
    if (roll < 800) return painted(world, dice.pick(kFuel));
    return catalogueMix(dice, world);
}

Cell cloudMix(Dice& dice, const World& world) {
    if (dice.percent(6)) {
        Cell c = painted(world, kCloud);
        c.product = dice.percent(90) ? dice.between(0, kLastBuiltInMaterial) : dice.pick(kOddNumbers);
        return c;
    }
    if (dice.percent(55)) return Cell{};
    return catalogueMix(dice, world);
}

// Materials past the built-in ones that the catalogue could hold: behaviours at the corners of their
// numbers. Registered after start-up as 63 and on.
void registerOddMaterials(World& world) {
    registerMaterial(world, "fire of its own", kBurning, 0x110000, 5, 500, false, 4, 3, 0); // 63
    registerMaterial(world, "still swapper", kSwapping, 0x220000, 2, 0, true, 0, 0, 0);     // 64
    registerMaterial(world, "sinking swapper", kSwapping, 0x330000, 50, 60, true, 0, 0, 0); // 65
    registerMaterial(world, "far gas", kMoving, 0x440000, 0, -3000, true, 0, 2, 0);         // 66
    registerMaterial(world, "far weight", kMoving, 0x550000, 0, 3000, true, 0, 2, 0);       // 67
    registerMaterial(world, "kind seven", 7, 0x660000, 0, 30, true, 0, 0, 0);               // 68
    registerMaterial(world, "still decay", kDecaying, 0x770000, 3, 5, true, 0, 0, kWater);  // 69
    registerMaterial(world, "wet blast", kExploding, 0x880000, 20, 0, false, 0, 0, kWater); // 70
    registerMaterial(world, "kind minus one", -1, 0x990000, 1, -20, true, 1, 1, 0);         // 71
    registerMaterial(world, "rising cloud", kRaining, 0xAA0000, -1, -20, true, 0, 0, 0);    // 72
    registerMaterial(world, "slow gas", kDecaying, 0xBB0000, 4, -1, true, 0, 0, kPropane);  // 73
    registerMaterial(world, "two step gas", kMoving, 0xCC0000, 1, -25, true, 3, 1, kFire);  // 74
    setEmission(world, 63, 63, 2);
}

Cell oddMaterialsMix(Dice& dice, const World& world) {
    if (dice.percent(45)) return Cell{};
    if (dice.percent(40)) {
        Cell c = painted(world, dice.between(63, 74));
        if (c.material == 72) c.product = dice.between(0, 74);
        if (c.material == 63) c.burning = dice.percent(50) ? 63 : dice.between(0, 74);
        return c;
    }
    return dice.percent(20) ? wildCountersMix(dice, world) : catalogueMix(dice, world);
}

// A catalogue and a reaction table holding anything at all, as plain data lets anyone write them:
// kinds outside 0..6, steps past the grid's size, reaches, timers, counts and products of any size,
// reactions to any number. Some records keep their built-in values, so the field still moves and burns.
void scrambleTables(Dice& dice, World& world) {
    const auto number = [&dice] { return dice.percent(85) ? dice.between(0, kMaxMaterial) : dice.wild(); };
    for (int32_t m = 0; m <= kMaxMaterial; ++m) {
        if (!dice.percent(40)) continue;
        Tsur& record = world.state.catalogue[m];
        record.kind = static_cast<Kind>(dice.percent(85) ? dice.between(0, 7) : dice.wild());
        record.weight = dice.percent(50) ? dice.between(-10010, 10010) : dice.wild();
        record.timer = dice.wild();
        record.reach = dice.wild();
        record.burnTime = dice.wild();
        record.flows = static_cast<uint8_t>(dice.between(0, 255));
        record.color = static_cast<uint32_t>(dice.next());
        record.product = number();
        record.emitMaterial = number();
        record.emitInterval = dice.wild();
    }
    for (int32_t self = 0; self <= kMaxMaterial; ++self)
        for (int32_t neighbour = 0; neighbour <= kMaxMaterial; ++neighbour)
            if (dice.percent(3)) setReaction(world, self, neighbour, number());
}

using Mix = Cell (*)(Dice&, const World&);

struct SceneCase {
    const char* name;
    Mix mix;
    int32_t width, height; // of the surface
    int ticks;
    uint64_t seed;
    bool oddMaterials = false; // register the extra materials 63..74
    bool weather = false;      // random rain threshold, pause and refused locks now and then
    bool scrambled = false;    // a catalogue and reaction table holding anything (scrambleTables)
    int32_t pitch = 0;         // of the surface's rows, in bytes; 0 for rows without padding
};

// A failure names the scene, not its bytes.
void PrintTo(const SceneCase& scene, std::ostream* out) {
    *out << scene.name;
}

// ---- Comparing the two runs ----

struct Run {
    World* world;
    std::unique_ptr<MemorySurface> surface;
    Turbopixels pixels;
};

// The first cell of columns 0..lastColumn, rows 0..lastRow, whose fields or emission countdown differ.
// A column whose bytes are the same is passed over at once; the cells' padding is zero in both Worlds
// (see fillScene), so only a column with a difference, or with padding moved around, is read field by
// field.
std::optional<std::string> firstCellDifference(const World& a, const World& b, int32_t lastColumn,
                                               int32_t lastRow) {
    const size_t rows = static_cast<size_t>(lastRow) + 1;
    for (int32_t x = 0; x <= lastColumn; ++x) {
        if (std::memcmp(&a.cell(x, 0), &b.cell(x, 0), rows * sizeof(Cell)) == 0 &&
            std::memcmp(&a.emission[size_t{static_cast<uint32_t>(x)} * kGridSize],
                        &b.emission[size_t{static_cast<uint32_t>(x)} * kGridSize],
                        rows * sizeof(int32_t)) == 0)
            continue;
        for (int32_t y = 0; y <= lastRow; ++y) {
            const Cell& p = a.cell(x, y);
            const Cell& r = b.cell(x, y);
            if (p == r && a.emissionAt(x, y) == b.emissionAt(x, y)) continue;
            const struct {
                const char* field;
                int64_t production, reference;
            } fields[] = {
                {"material", p.material, r.material},
                {"timer", p.timer, r.timer},
                {"moved", p.moved, r.moved},
                {"reach", p.reach, r.reach},
                {"product", p.product, r.product},
                {"burning", p.burning, r.burning},
                {"emission", a.emissionAt(x, y), b.emissionAt(x, y)},
            };
            for (const auto& f : fields)
                if (f.production != f.reference) {
                    std::ostringstream out;
                    out << "cell (" << x << ", " << y << ") " << f.field << ": tick " << f.production
                        << ", reference " << f.reference;
                    return out.str();
                }
        }
    }
    return std::nullopt;
}

std::optional<std::string> firstDifference(const Run& production, const Run& reference, int32_t lastColumn,
                                           int32_t lastRow) {
    const World& a = *production.world;
    const World& b = *reference.world;
    if (auto cell = firstCellDifference(a, b, lastColumn, lastRow)) return cell;
    if (a.randomSeed != b.randomSeed) {
        std::ostringstream out;
        out << "randomSeed: tick " << a.randomSeed << ", reference " << b.randomSeed;
        return out.str();
    }
    const MemorySurface& s = *production.surface;
    const MemorySurface& t = *reference.surface;
    const size_t bytes = static_cast<size_t>(s.pitch()) * static_cast<size_t>(s.height());
    if (bytes != 0 && std::memcmp(s.bytes(), t.bytes(), bytes) != 0) {
        for (int32_t y = 0; y < s.height(); ++y)
            for (int32_t x = 0; x < s.width(); ++x)
                if (s.pixel(x, y) != t.pixel(x, y)) {
                    std::ostringstream out;
                    out << "pixel (" << x << ", " << y << "): tick 0x" << std::hex << s.pixel(x, y)
                        << ", reference 0x" << t.pixel(x, y);
                    return out.str();
                }
        // Every pixel alike, so the difference lies in the padding after a row, where nothing draws.
        size_t at = 0;
        while (s.bytes()[at] == t.bytes()[at])
            ++at;
        std::ostringstream out;
        out << "byte " << at << " of the surface, in the padding after row "
            << at / static_cast<size_t>(s.pitch()) << ": tick " << int{s.bytes()[at]} << ", reference "
            << int{t.bytes()[at]};
        return out.str();
    }
    if (s.presentCount() != t.presentCount() || s.locked() || t.locked())
        return std::string("the surfaces were not presented and unlocked alike");
    return std::nullopt;
}

// The Worlds the scenes are built in, made once for all of them: a World is large, and the memory of a
// fresh one costs more to bring in than a whole scene's ticks.
struct Worlds {
    World started;    // just after start-up, never ticked
    World production; // the tick's copy of a scene
    World reference;  // the reference's copy

    Worlds() { startUp(started); }
};

// Builds the scene, then runs both ticks side by side; the first difference fails the test.
void runSideBySide(Worlds& worlds, const SceneCase& scene) {
    SCOPED_TRACE(::testing::Message() << "scene " << scene.name << ", seed " << scene.seed);
    Dice dice(scene.seed);
    World* const world = &worlds.reference;
    *world = worlds.started;
    if (scene.oddMaterials) registerOddMaterials(*world);
    if (scene.scrambled) scrambleTables(dice, *world);
    world->randomSeed = static_cast<uint32_t>(dice.next());
    if (scene.weather) world->state.rainThreshold = dice.between(-5, 55);

    const int32_t w = std::clamp(scene.width, 0, kGridLast);
    const int32_t h = std::clamp(scene.height, 0, kGridLast - 2);
    // The swept area and a few cells around it: row 0, column 0, column W and the rows under the sink.
    const int32_t lastX = std::min(w + 2, kGridLast);
    const int32_t lastY = std::min(h + 4, kGridLast);
    for (int32_t x = 0; x <= lastX; ++x)
        for (int32_t y = 0; y <= lastY; ++y) {
            // Field by field, so that the cells' padding stays as zero as the grid came.
            const Cell made = scene.mix(dice, *world);
            Cell& c = world->cell(x, y);
            c.material = made.material;
            c.timer = made.timer;
            c.moved = made.moved;
            c.reach = made.reach;
            c.product = made.product;
            c.burning = made.burning;
            if (dice.percent(3))
                world->emissionAt(x, y) = dice.percent(80) ? dice.between(-3, 3) : dice.wild();
        }

    worlds.production = *world;
    Run production{
        &worlds.production, std::make_unique<MemorySurface>(scene.width, scene.height, scene.pitch), {}};
    Run reference{world, std::make_unique<MemorySurface>(scene.width, scene.height, scene.pitch), {}};

    // Moves and rings reach at most a few hundred cells past the surface, fire with a huge reach to the
    // grid's edge: the cells near the surface are compared after every tick, the whole grid every few.
    const int32_t nearColumns = std::min(w + 400, kGridLast);
    const int32_t nearRows = std::min(h + 400, kGridLast);
    for (int t = 1; t <= scene.ticks; ++t) {
        if (scene.weather) {
            // The pause switched now and then, and now and then a busy display refusing the lock.
            if (dice.percent(15)) {
                const uint8_t paused = production.world->paused ? 0 : 1;
                production.world->paused = reference.world->paused = paused;
            }
            const bool refuse = dice.percent(10);
            production.surface->refuseLocks(refuse);
            reference.surface->refuseLocks(refuse);
        }
        tick(*production.world, *production.surface, production.pixels);
        reference::tick(*reference.world, *reference.surface, reference.pixels);
        const bool whole = t % 8 == 0 || t == scene.ticks;
        if (auto difference = firstDifference(production, reference, whole ? kGridLast : nearColumns,
                                              whole ? kGridLast : nearRows))
            FAIL() << "scene " << scene.name << ", seed " << scene.seed << ", after tick " << t << ": "
                   << *difference;
    }
}

class ReferenceTick : public ::testing::TestWithParam<SceneCase> {
protected:
    static void SetUpTestSuite() { worlds_ = std::make_unique<Worlds>(); }
    static void TearDownTestSuite() { worlds_.reset(); }
    static std::unique_ptr<Worlds> worlds_;
};

std::unique_ptr<Worlds> ReferenceTick::worlds_;

TEST_P(ReferenceTick, MatchesTheTickCellForCellAndPixelForPixel) {
    runSideBySide(*worlds_, GetParam());
}

const SceneCase kScenes[] = {
    // name, mix, surface width and height, ticks, seed, odd materials, weather, scrambled tables, pitch
    {"catalogue", catalogueMix, 425, 305, 40, 1},
    {"catalogue_b", catalogueMix, 425, 305, 40, 2},
    {"wild_counters", wildCountersMix, 425, 305, 40, 3},
    {"wild_counters_b", wildCountersMix, 425, 305, 40, 4},
    {"odd_numbers", oddNumbersMix, 425, 305, 40, 5},
    {"burning", burningMix, 425, 305, 40, 6},
    {"burning_b", burningMix, 425, 305, 40, 7},
    {"clouds", cloudMix, 425, 305, 40, 8, false, true},
    {"clouds_b", cloudMix, 425, 305, 40, 9, false, true},
    {"odd_materials", oddMaterialsMix, 425, 305, 40, 10, true, true},
    {"one_pixel", wildCountersMix, 1, 1, 5, 11},
    {"ten_by_five", oddNumbersMix, 10, 5, 30, 12},
    {"two_by_two_clouds", cloudMix, 2, 2, 20, 13, false, true},
    {"tall_narrow", burningMix, 7, 990, 30, 14},
    {"wide_flat", oddMaterialsMix, 990, 3, 30, 15, true},
    {"empty_surface", wildCountersMix, 0, 0, 3, 16},
    {"whole_grid", oddNumbersMix, 1001, 1001, 3, 17},
    {"whole_grid_burning", burningMix, 1000, 999, 3, 18, false, true},
    {"nearly_whole_grid_odd_materials", oddMaterialsMix, 999, 997, 3, 19, true},
    {"scrambled_tables", catalogueMix, 425, 305, 30, 20, false, false, true},
    {"scrambled_tables_b", wildCountersMix, 425, 305, 30, 21, false, true, true},
    {"scrambled_odd_materials_padded", oddMaterialsMix, 300, 200, 30, 22, true, true, true, 4 * 300 + 52},
    {"scrambled_whole_grid", oddNumbersMix, 1001, 1001, 3, 23, false, false, true, 5000},
};

INSTANTIATE_TEST_SUITE_P(Scenes, ReferenceTick, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<SceneCase>& scene) {
                             return std::string(scene.param.name);
                         });

} // namespace
} // namespace granulix::testing
