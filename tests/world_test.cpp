// The World's operations, its helpers and the built-in catalogue.
#include "world/catalogue.h"
#include "world/helpers.h"
#include "world/rings.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <tuple>

namespace granulix {
namespace {

// Holds the World to tables written by hand and to numbers worked out by hand. The catalogue tests
// each take a World that startUp has filled and compare it with the two constant tables, first row
// by row and then by count, so that extra entries show as well as wrong ones. The World tests
// begin with a bare World instead and do their own registering and writing. The ring tests rebuild
// each ring from ringPoint, so they mean something only while the ringPoint tests above them pass.
struct ExpectedMaterial {
    // The catalogue index to look up: a row checks the record of this number, wherever the row
    // stands in the table.
    int32_t number;
    const char* name;
    int32_t kind, timer, weight;
    // Kept as a bool for reading; the catalogue stores a number, so the test compares it with 1 or
    // 0.
    bool flows;
    struct {
        int32_t r, g, b;
    } colour;
    // Rows are filled by position, and reach stands before burnTime here while registerMaterial
    // takes them the other way round. Row 8 ends in 1, 160, 9, 9, 1: reach 1, burn time 160,
    // product 9, and material 9 emitted at interval 1.
    int32_t reach, burnTime, product, emitMaterial, emitInterval;
};

// The built-in catalogue, written out by hand a row per material, so that a slip in the registering
// code shows as a difference here. In bare numbers, as scene scripts name materials: a name given the
// wrong number in world/materials.h shows here too.
const ExpectedMaterial kExpectedMaterials[] = {
    {1, "Zeď", 0, -1, 500, true, {128, 128, 128}, 0, 0, 0, 0, 0},
    {2, "Písek", 1, -1, 32, false, {248, 205, 33}, 0, 0, 0, 0, 0},
    {3, "Olej", 1, 0, 35, true, {103, 44, 50}, 4, 1, 0, 0, 0},
    {4, "Oheň", 2, 2, 500, true, {198, 20, 0}, 3, 5, 0, 0, 0},
    {5, "Propan", 1, 0, -60, true, {5, 7, 20}, 8, 3, 6, 0, 0},
    {6, "Efekt", 3, 80, 10, true, {255, 255, 0}, 0, 0, 0, 0, 0},
    {7, "Voda", 1, 0, 36, true, {67, 88, 233}, 1, 1, 62, 0, 0},
    {8, "Dýmovnice", 1, 1, 31, false, {2, 111, 16}, 1, 160, 9, 9, 1},
    {9, "Efekt", 5, 200, -60, true, {2, 77, 12}, 0, 0, 0, 0, 0},
    {10, "Kytka", 0, 1, 500, true, {0, 210, 0}, 2, 5, 0, 0, 0},
    {11, "Mrak", 4, -1, 500, true, {63, 63, 63}, 0, 0, 0, 0, 0},
    {12, "Napalm", 1, 0, 31, true, {249, 174, 21}, 50, 2, 13, 0, 0},
    {13, "Efekt", 5, 200, -60, true, {157, 26, 2}, 0, 0, 0, 0, 0},
    {14, "Dýmovnice", 1, 1, 31, false, {91, 0, 0}, 1, 160, 13, 13, 1},
    {15, "Střelný prach", 1, 0, 32, false, {78, 50, 57}, 6, 1, 0, 0, 0},
    {16, "Dýmovnice", 1, 1, 31, false, {247, 168, 4}, 1, 160, 17, 17, 1},
    {17, "Efekt", 5, 200, -60, true, {247, 168, 4}, 0, 0, 0, 0, 0},
    {18, "Dýmovnice", 1, 1, 31, false, {147, 104, 124}, 1, 160, 19, 19, 1},
    {19, "Efekt", 5, 200, -60, true, {147, 104, 124}, 0, 0, 0, 0, 0},
    {20, "Dýmovnice", 1, 1, 31, false, {12, 43, 236}, 1, 160, 21, 21, 1},
    {21, "Efekt", 5, 200, -60, true, {12, 43, 236}, 0, 0, 0, 0, 0},
    {22, "Dýmovnice", 1, 1, 31, false, {103, 105, 92}, 1, 160, 23, 23, 1},
    {23, "Efekt", 5, 200, -60, true, {103, 105, 92}, 0, 0, 0, 0, 0},
    {24, "Vosk", 0, 30, 500, true, {255, 255, 183}, 2, 35, 25, 0, 0},
    {25, "Vosk", 3, 100, 33, true, {255, 255, 183}, 2, 35, 24, 0, 0},
    {26, "Vosk", 0, 30, 500, true, {242, 129, 60}, 2, 35, 27, 0, 0},
    {27, "Vosk", 3, 100, 33, true, {242, 129, 60}, 2, 35, 26, 0, 0},
    {28, "Efekt", 6, 100, 2, true, {0, 0, 0}, 0, 0, 4, 0, 0},
    {29, "Dynamit", 0, 30, 500, true, {255, 0, 0}, 2, 35, 28, 0, 0},
    {30, "Žíravina", 1, -1, 31, true, {146, 253, 9}, 0, 0, 0, 0, 0},
    {31, "Zeď", 3, 15, 20, true, {128, 128, 128}, 0, 0, 0, 0, 0},
    {32, "Stonek", 3, 15, 20, true, {0, 210, 0}, 0, 0, 0, 0, 0},
    {33, "Zápalnice", 0, 1, 500, true, {160, 121, 82}, 3, 30, 0, 0, 0},
    {34, "Vosk", 3, 80, 20, true, {255, 255, 183}, 0, 0, 0, 0, 0},
    {35, "Vosk", 3, 80, 20, true, {242, 129, 60}, 0, 0, 0, 0, 0},
    {36, "Virus", 1, -1, 31, true, {120, 0, 120}, 0, 0, 0, 36, 1},
    {37, "Virus", 0, -1, 500, true, {120, 0, 120}, 0, 0, 0, 37, 1},
    {38, "Mrak", 3, 15, 20, true, {63, 63, 63}, 0, 0, 0, 0, 0},
    {39, "Efekt", 6, 200, 2, true, {0, 0, 0}, 0, 0, 4, 0, 0},
    {40, "C4", 0, 30, 500, true, {255, 255, 183}, 2, 35, 39, 0, 0},
    {41, "Anti-virus", 3, 180, 35, true, {64, 64, 255}, 0, 0, 0, 0, 0},
    {42, "Efekt", 6, 300, 2, true, {0, 0, 0}, 0, 0, 4, 0, 0},
    {43, "Bílý fosfor", 1, 2, 32, false, {255, 255, 255}, 2, 8, 44, 0, 0},
    {44, "Bílý fosfor", 3, 120, -32, true, {255, 255, 255}, 0, 0, 45, 0, 0},
    {45, "Červený fosfor", 1, -1, 32, true, {128, 0, 0}, 0, 0, 0, 0, 0},
    {46, "Efekt", 3, 2, 32, true, {128, 0, 0}, 0, 0, 47, 0, 0},
    {47, "Semtex", 0, 2, 500, false, {114, 81, 14}, 1, 1, 42, 0, 0},
    {48, "Kyslík", 1, -1, -32, true, {2, 6, 53}, 0, 0, 0, 0, 0},
    {49, "Ohňostroj", 1, 3, 32, false, {128, 128, 255}, 2, 2, 50, 0, 0},
    {50, "Efekt", 3, 50, -50, false, {255, 0, 0}, 0, 0, 28, 0, 0},
    {51, "Beton", 3, 150, 39, true, {120, 120, 120}, 0, 0, 1, 0, 0},
    {52, "Propouštěč", 0, -1, 10, true, {128, 128, 128}, 0, 0, 0, 0, 0},
    {53, "Jed", 1, -1, 39, true, {0, 64, 64}, 0, 0, 0, 0, 0},
    {54, "Zkažená voda", 1, -1, 37, true, {105, 150, 117}, 0, 0, 0, 0, 0},
    {55, "Rašelina", 1, -1, 37, false, {60, 142, 74}, 0, 0, 0, 0, 0},
    {56, "Semínko", 1, -1, 34, false, {128, 64, 0}, 0, 0, 0, 0, 0},
    {57, "Efekt", 3, 2, 10, false, {0, 210, 0}, 0, 0, 4, 0, 0},
    {58, "Efekt", 1, 10, 30, false, {255, 255, 255}, 1, 120, 0, 59, 1},
    {59, "Efekt", 3, 119, -10, false, {0, 210, 0}, 0, 0, 10, 0, 0},
    {60, "Líh", 1, 2, 37, true, {222, 234, 234}, 1, 300, 0, 0, 0},
    {61, "Pancíř", 0, -1, 500, true, {189, 185, 206}, 0, 0, 0, 0, 0},
    {62, "Pára", 3, 300, -37, true, {6, 7, 38}, 0, 0, 7, 0, 0},
};

// A rule has a direction: it gives the result for self beside neighbour and says nothing of the
// reverse. Materials 4 and 37 have one each way, {4, 37, 36} and {37, 4, 37}.
struct ExpectedRule {
    int32_t self, neighbour, result;
};

// Each pair of self and neighbour may stand here once, as the test counts distinct pairs. A new
// reaction needs a row here and a change to both counts of 46 below.
const ExpectedRule kExpectedRules[] = {
    {1, 30, 31},  {1, 36, 31},  {3, 37, 4},   {3, 36, 4},   {4, 37, 36},  {4, 36, 36},  {7, 10, 10},
    {7, 36, 36},  {7, 37, 36},  {7, 54, 54},  {7, 53, 54},  {10, 37, 37}, {10, 36, 37}, {10, 30, 32},
    {10, 54, 55}, {10, 53, 55}, {10, 55, 55}, {11, 30, 38}, {11, 37, 36}, {11, 36, 38}, {12, 46, 46},
    {15, 37, 4},  {15, 36, 4},  {24, 30, 34}, {26, 30, 35}, {30, 7, 7},   {30, 12, 4},  {30, 29, 28},
    {30, 36, 36}, {30, 37, 37}, {33, 30, 99}, {36, 4, 37},  {36, 41, 41}, {36, 37, 37}, {37, 4, 37},
    {37, 41, 41}, {40, 30, 4},  {44, 46, 28}, {44, 4, 4},   {45, 12, 46}, {45, 46, 46}, {48, 44, 28},
    {48, 43, 53}, {51, 48, 1},  {55, 57, 58}, {56, 55, 57},
};

// Each call builds a separate World, so a test may change its own without another seeing it.
std::unique_ptr<World> startedWorld() {
    auto world = std::make_unique<World>();
    startUp(*world);
    return world;
}

TEST(Catalogue, EveryMaterialHasTheListedFields) {
    const auto world = startedWorld();
    // Numbers are handed out from one upwards, so 62 is also the highest registered. A new
    // material changes this count and needs a row in the table.
    ASSERT_EQ(world->state.count, 62);
    for (const ExpectedMaterial& e : kExpectedMaterials) {
        // Many records share a name, such as Efekt or Vosk, so the number is what identifies a
        // failing row.
        SCOPED_TRACE(e.number);
        const Tsur& m = world->state.catalogue[e.number];
        EXPECT_EQ(m.name, e.name);
        EXPECT_EQ(m.kind, e.kind);
        EXPECT_EQ(m.timer, e.timer);
        EXPECT_EQ(m.weight, e.weight);
        EXPECT_EQ(m.flows, e.flows ? 1 : 0);
        EXPECT_EQ(m.color, makeColor(e.colour.r, e.colour.g, e.colour.b));
        EXPECT_EQ(m.reach, e.reach);
        EXPECT_EQ(m.burnTime, e.burnTime);
        EXPECT_EQ(m.product, e.product);
        EXPECT_EQ(m.emitMaterial, e.emitMaterial);
        EXPECT_EQ(m.emitInterval, e.emitInterval);
    }
}

TEST(Catalogue, UnregisteredRecordsStayZero) {
    const auto world = startedWorld();
    // Both ends of the unused range: 0 lies before the first registered number, 63 just after the
    // last, and 100 is the last slot of the catalogue. 99 is the result of the rule {33, 30, 99},
    // yet no material is registered under it.
    for (int32_t m : {0, 63, 99, 100}) {
        SCOPED_TRACE(m);
        const Tsur& r = world->state.catalogue[m];
        EXPECT_EQ(std::tie(r.kind, r.timer, r.weight, r.flows, r.color, r.reach, r.burnTime, r.emitMaterial,
                           r.emitInterval, r.product),
                  std::make_tuple(0, 0, 0, uint8_t{0}, 0u, 0, 0, 0, 0, 0));
        EXPECT_TRUE(r.name.empty());
    }
    // Out-of-range numbers read as a never-registered material, whatever a cell holds.
    EXPECT_EQ(world->material(-5).kind, 0);
    EXPECT_TRUE(world->material(1000).name.empty());
}

// Works in two halves: every listed rule must be found, then the non-zero pairs of the whole table
// are counted. With 46 distinct rules found and 46 non-zero pairs in all, no unlisted reaction can
// exist.
TEST(Catalogue, ExactlyTheListedReactions) {
    const auto world = startedWorld();
    std::set<std::pair<int32_t, int32_t>> listed;
    for (const ExpectedRule& rule : kExpectedRules) {
        EXPECT_EQ(world->reaction(rule.self, rule.neighbour), rule.result)
            << rule.self << " next to " << rule.neighbour;
        listed.insert({rule.self, rule.neighbour});
    }
    // A row entered twice would leave the set smaller than the table, and this count would show
    // it.
    EXPECT_EQ(listed.size(), 46u);
    int nonZero = 0;
    for (int32_t self = 0; self <= kMaxMaterial; ++self)
        for (int32_t neighbour = 0; neighbour <= kMaxMaterial; ++neighbour)
            if (world->reaction(self, neighbour) != 0) ++nonZero;
    EXPECT_EQ(nonZero, 46);
    EXPECT_EQ(world->reaction(30, 7), 7);
    // The reverse of the rule just above reads 0, which stands for no reaction.
    EXPECT_EQ(world->reaction(7, 30), 0);
    EXPECT_EQ(world->reaction(33, 30), 99);
}

TEST(Catalogue, StartUpDefaults) {
    const auto world = startedWorld();
    EXPECT_EQ(world->state.selectedMaterial, 1);
    EXPECT_EQ(world->state.brushRadius, 1);
    EXPECT_EQ(world->state.painting, 0);
    EXPECT_EQ(world->state.rainThreshold, 0);
    EXPECT_EQ(world->paused, 0);
    EXPECT_EQ(world->fpsPrefix, "FPS: ");
    EXPECT_EQ(world->randomSeed, 0u);
    int emitting = 0;
    for (int32_t m = 1; m <= kMaxMaterial; ++m)
        if (world->state.catalogue[m].emitMaterial != 0) ++emitting;
    // Six are the materials 8, 14, 16, 18, 20 and 22; the other three are 36, 37 and 58.
    EXPECT_EQ(emitting, 9);
    EXPECT_EQ(world->material(28).color, 0u);
    EXPECT_EQ(world->material(52).color, 0x00808080u);
}

TEST(World, RegisterMaterialNumbersFromOneAndStopsAtTheEnd) {
    auto world = std::make_unique<World>();
    setEmission(*world, 1, 7, 3); // set before registration: must survive it
    // The arguments differ from one another so that a swapped pair shows: 8 must land in burnTime
    // and 9 in reach.
    registerMaterial(*world, "A", 1, 0x123456, 5, 30, true, 8, 9, 2);
    EXPECT_EQ(world->state.count, 1);
    const Tsur& a = world->state.catalogue[1];
    EXPECT_EQ(std::tie(a.kind, a.color, a.timer, a.weight, a.flows, a.burnTime, a.reach, a.product),
              std::make_tuple(1, 0x123456u, 5, 30, uint8_t{1}, 8, 9, 2));
    EXPECT_EQ(a.emitMaterial, 7);
    EXPECT_EQ(a.emitInterval, 3);
    EXPECT_TRUE(world->state.catalogue[0].name.empty());

    // One material is in already, so 99 of these calls fill numbers 2 to 100 and the other 51 must
    // do nothing.
    for (int i = 0; i < 150; ++i)
        registerMaterial(*world, "X", 0, 0, 0, 0, false, 0, 0, 0);
    EXPECT_EQ(world->state.count, 100);
    EXPECT_TRUE(world->state.catalogue[101].name.empty()); // the stand-in record past the catalogue

    // The count is plain data anyone can write: one below zero registers nothing, anywhere.
    auto odd = std::make_unique<World>();
    // Counting on from -5 would give number -4, which lies ahead of the catalogue's start.
    odd->state.count = -5;
    registerMaterial(*odd, "Y", 1, 0, 0, 0, false, 0, 0, 0);
    EXPECT_EQ(odd->state.count, -5);
    // Compares every record with those of an untouched World, so a stray write anywhere in the
    // catalogue shows.
    EXPECT_TRUE(odd->state.catalogue == std::make_unique<World>()->state.catalogue);
}

TEST(World, SetReactionReplacesAndIgnoresBadNumbers) {
    auto world = std::make_unique<World>();
    setReaction(*world, 5, 6, 7);
    // The same pair again with another result: the later call wins.
    setReaction(*world, 5, 6, 8);
    EXPECT_EQ(world->reaction(5, 6), 8);
    setReaction(*world, 101, 0, 3);
    setReaction(*world, -1, 0, 3);
    setEmission(*world, 101, 1, 1);
    setEmission(*world, -1, 1, 1);
    EXPECT_EQ(world->reaction(101, 0), 0);
    // Nor is an emission written for them: what numbers outside 0..100 read stays all zero.
    EXPECT_TRUE(world->material(101) == Tsur{});
    EXPECT_TRUE(world->material(-1) == Tsur{});
    // Bad neighbour numbers take part in no reaction either: nothing is written in their place.
    setReaction(*world, 5, 101, 3);
    setReaction(*world, 5, -1, 3);
    EXPECT_EQ(world->reaction(5, 101), 0);
    EXPECT_EQ(world->reaction(5, 500), 0);
    // Guards against a bad neighbour spilling into the next row. If rows were 102 wide, the write
    // for (5, -1) would go to 5 x 102 - 1 = 509, which is also 4 x 102 + 101, the place of (4,
    // 101).
    EXPECT_EQ(world->reaction(4, 101), 0);
}

// The grids own memory of their own: a World made where an earlier one was freed still starts all zero,
// and a copied World shares nothing with its original.
TEST(World, GridsStartZeroAndCopiesAreIndependent) {
    // The first cell, one well inside and the last corner, so a grid cleared or copied only in
    // part is likely to show.
    const std::pair<int32_t, int32_t> spots[] = {{0, 0}, {500, 300}, {kGridLast, kGridLast}};
    // Fills every field of a cell, and the separate emission grid too, so that anything left over
    // or shared can be seen. The third value is the moved flag, which is set to 1.
    const auto dirty = [&spots](World& w, int32_t value) {
        for (const auto& [x, y] : spots) {
            w.cell(x, y) = Cell{value, value, 1, value, value, value};
            w.emissionAt(x, y) = value;
        }
    };
    // Each round's World is freed at the end of the loop body, so the next one may be given the
    // same memory.
    for (int round = 0; round < 3; ++round) {
        auto world = std::make_unique<World>();
        for (const auto& [x, y] : spots) {
            const Cell& c = world->cell(x, y);
            EXPECT_EQ(std::tie(c.material, c.timer, c.moved, c.reach, c.product, c.burning),
                      std::make_tuple(0, 0, uint8_t{0}, 0, 0, 0))
                << "round " << round << " at " << x << "," << y;
            EXPECT_EQ(world->emissionAt(x, y), 0);
        }
        // Comes after the checks: it leaves 7, 8 or 9 behind in the memory about to be freed,
        // which a World that skipped clearing could then read back.
        dirty(*world, 7 + round);
    }

    auto original = std::make_unique<World>();
    dirty(*original, 5);
    auto copy = std::make_unique<World>(*original);
    EXPECT_EQ(copy->cell(500, 300).material, 5);
    EXPECT_EQ(copy->emissionAt(kGridLast, kGridLast), 5);
    // Overwrites the copy with 9 while the original must go on reading 5; had the two shared a
    // grid, the 9 would show in both.
    dirty(*copy, 9);
    EXPECT_EQ(original->cell(500, 300).material, 5);
    EXPECT_EQ(original->emissionAt(0, 0), 5);

    *copy = *original; // assignment copies the cells back
    EXPECT_EQ(copy->cell(kGridLast, kGridLast).timer, 5);
    // Another name for the copy itself, so the assignment below has one object on both sides. An
    // assignment that released its grids before reading the source would lose the 5 here.
    const World& same = *copy;
    *copy = same; // and assigning a World to itself keeps them
    EXPECT_EQ(copy->emissionAt(500, 300), 5);
}

TEST(World, CountersWrapWithoutOverflow) {
    // Signed overflow is undefined in C++, so a plain decrement could not be relied on to give
    // this result.
    EXPECT_EQ(wrapDecrement(INT32_MIN), INT32_MAX);
    EXPECT_EQ(wrapAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(wrapDecrement(0), -1);
}

TEST(Helpers, MakeColor) {
    EXPECT_EQ(makeColor(255, 0, 0), 0x00FF0000u);
    EXPECT_EQ(makeColor(0, 0, 255), 0x000000FFu);
    // Only the low eight bits of a component count: 256 is 0x100 and leaves 0, while -1 leaves
    // 0xFF, full red.
    EXPECT_EQ(makeColor(256, 0, 0), 0u);
    EXPECT_EQ(makeColor(-1, 0, 0), 0x00FF0000u);
    EXPECT_EQ(makeColor(248, 205, 33), 0x00F8CD21u);
}

TEST(Helpers, SignOf) {
    // Each row is a, b and the result: the size of a with the sign of b, or a unchanged when b is
    // 0. So -4 with 5 gives 4. INT32_MIN has no positive counterpart in 32 bits and stays as it
    // is.
    const std::tuple<int32_t, int32_t, int32_t> cases[] = {
        {1, -6, -1}, {1, 0, 1}, {1, 3, 1}, {-4, 5, 4}, {4, -5, -4}, {-4, 0, -4}, {INT32_MIN, 1, INT32_MIN},
    };
    for (const auto& [a, b, expected] : cases)
        EXPECT_EQ(signOf(a, b), expected) << a << ", " << b;
}

TEST(Helpers, RingPoint) {
    // Angles start along +y and turn towards +x: the sine goes to x and the cosine to y. Hence 0
    // degrees raises y by one, and 90 degrees raises x.
    EXPECT_EQ(ringPoint(100, 100, 0, 1), (GridPoint{100, 101}));
    EXPECT_EQ(ringPoint(100, 100, 90, 1), (GridPoint{101, 100}));
    EXPECT_EQ(ringPoint(100, 100, 180, 2), (GridPoint{100, 98}));
    // Both offsets are about 0.71 and round to 1, so the diagonal cell belongs to the ring of
    // radius 1.
    EXPECT_EQ(ringPoint(100, 100, 45, 1), (GridPoint{101, 101}));
    EXPECT_EQ(ringPoint(100, 100, 270, 3), (GridPoint{97, 100}));
    EXPECT_EQ(ringPoint(100, 100, 360, 5), ringPoint(100, 100, 0, 5));
    // Halves go to the even neighbour: sin 30 x 2 = 1 exactly, cos 60 x 4 = 2.
    EXPECT_EQ(ringPoint(0, 0, 30, 2).x, 1);
    // Huge radii stay representable instead of overflowing.
    EXPECT_EQ(ringPoint(0, 0, 90, INT32_MAX).x, INT32_MAX);
}

TEST(Helpers, RingPointTableMatchesDirectEvaluation) {
    // Both ends are included, as 360 is a valid angle of its own. The radii run 1, 8, 15 and so on
    // up to 295.
    for (int32_t a = 0; a <= 360; ++a)
        for (int32_t r = 1; r <= 301; r += 7) {
            const double rad = a * 3.14159265358979323846 / 180.0;
            // In the default rounding mode nearbyint sends halves to the even neighbour, the rule
            // ringPoint has to match.
            const GridPoint direct{static_cast<int64_t>(std::nearbyint(std::sin(rad) * r)),
                                   static_cast<int64_t>(std::nearbyint(std::cos(rad) * r))};
            // Stops at the first mismatch; a wrong table would otherwise report thousands of
            // points.
            ASSERT_EQ(ringPoint(0, 0, a, r), direct) << a << " " << r;
        }
}

} // namespace
} // namespace granulix

namespace granulix {
namespace {

// The precomputed rings must name exactly the cells the whole-degree points round to.
TEST(Rings, TablesHoldTheDistinctPointsOfEveryRing) {
    // Collects the cells the ring's angles round to. Neighbouring angles often share a cell, and
    // 360 repeats 0, so the set keeps one of each. The step must be above zero, or the loop would
    // not end.
    const auto distinct = [](int32_t radius, int32_t angleStep) {
        std::set<std::pair<int64_t, int64_t>> cells;
        for (int32_t a = 0; a <= 360; a += angleStep) {
            const GridPoint p = ringPoint(0, 0, a, radius);
            cells.insert({p.x, p.y});
        }
        return cells;
    };
    const auto tabled = [](std::span<const RingOffset> ring) {
        std::set<std::pair<int64_t, int64_t>> cells;
        for (const RingOffset o : ring)
            cells.insert({o.dx, o.dy});
        // The set would hide a repeated cell, so its size is compared with the length of the ring
        // before the cells are compared.
        EXPECT_EQ(cells.size(), ring.size()) << "a ring lists a cell twice";
        return cells;
    };
    for (int32_t r = 0; r <= kLargestTabledRing; ++r)
        ASSERT_EQ(tabled(explosionRing(r)), distinct(r, 1)) << "explosion ring " << r;
    // A brush ring takes 10 x ring steps round the circle, in whole degrees rounded down: 36
    // degrees for ring 1, 360 / 70 = 5 for ring 7 and 1 for ring 36. Ring 37 would give a step of
    // 0, so 36 is the last.
    for (int32_t ring = 1; ring <= 36; ++ring)
        ASSERT_EQ(tabled(brushRing(ring)), distinct(ring, 360 / (10 * ring))) << "brush ring " << ring;
    EXPECT_EQ(explosionRing(1).size(), 8u);
    // A quarter of this ring holds (0, 2), (1, 2), (1, 1) and (2, 1), four cells and so 16 in all.
    // The corner (2, 2) is not among them: at 45 degrees both offsets are about 1.41 and round to
    // 1.
    EXPECT_EQ(explosionRing(2).size(), 16u);
    // A radius outside the tables gives an empty ring, so a caller's loop over it simply does
    // nothing.
    EXPECT_TRUE(explosionRing(-1).empty());
    EXPECT_TRUE(explosionRing(kLargestTabledRing + 1).empty());
    // Brush rings start at 1, unlike the explosion rings, whose radius 0 is the centre cell alone.
    EXPECT_TRUE(brushRing(0).empty());
    EXPECT_TRUE(brushRing(37).empty());
}

} // namespace
} // namespace granulix
