// The tick: sweep order, drawing, the sink row, marks, pause, the reaction pass and the dispatch.
#include "scene.h"
#include "simulation/reactions.h"

#include <cstring>

#include <gtest/gtest.h>

namespace granulix::testing {
namespace {

// The reactions of the cell at (x, y) alone, as its turn begins them.
void reactionPass(World& world, int32_t x, int32_t y) {
    Cell& cell = world.cell(x, y);
    reactionPassAt(world, cell, world.reactionRow(cell.material));
}

TEST(Tick, SandWaterAndWallSettleAsWorkedOut) {
    Scene s;
    s.fill(9, 100, 11, 103, kWall);
    s.put(10, 95, kSand);
    s.put(10, 99, kSand);
    s.put(10, 98, kWater);

    s.run();
    EXPECT_EQ(s.material(10, 95), 0);
    EXPECT_EQ(s.material(10, 96), kSand);
    EXPECT_EQ(s.material(10, 97), 0);
    EXPECT_EQ(s.material(10, 98), kSand);
    EXPECT_EQ(s.material(10, 99), kWater);
    EXPECT_TRUE(s.at(10, 98).moved);  // the swap marks both cells...
    EXPECT_FALSE(s.at(10, 99).moved); // ...and the lower one's mark is cleared at its visit
    // The frame shows what each cell held when the sweep reached it.
    EXPECT_EQ(s.surface.pixel(10, 95), s.color(kSand));
    EXPECT_EQ(s.surface.pixel(10, 96), s.color(kSand));
    EXPECT_EQ(s.surface.pixel(10, 97), 0u);
    EXPECT_EQ(s.surface.pixel(10, 98), s.color(kWater));
    EXPECT_EQ(s.surface.pixel(10, 99), s.color(kWater));
    EXPECT_EQ(s.surface.pixel(10, 100), 0x808080u);

    s.run();
    EXPECT_EQ(s.material(10, 96), 0);
    EXPECT_EQ(s.material(10, 97), kSand);
    EXPECT_EQ(s.material(10, 98), kSand);
    EXPECT_EQ(s.material(10, 99), kWater);

    for (int i = 0; i < 5; ++i) {
        s.run();
        EXPECT_EQ(s.material(10, 97), kSand);
        EXPECT_EQ(s.material(10, 98), kSand);
        EXPECT_EQ(s.material(10, 99), kWater);
    }
}

TEST(Tick, ReactionChangesTheCellButTheTurnKeepsItsOldKind) {
    Scene s;
    s.fill(19, 100, 21, 103, kPlant);
    Cell& water = s.put(20, 99, kWater);
    water.product = kGreenSmoke; // left behind by something burnt here before: the reaction clears both
    water.burning = kGreenSmokeBomb;

    s.run();
    const Cell& c = s.at(20, 99);
    EXPECT_EQ(c.material, kPlant);
    EXPECT_EQ(c.timer, 1);
    EXPECT_EQ(c.reach, 2);
    EXPECT_EQ(c.product, 0);
    EXPECT_EQ(c.burning, 0);
    EXPECT_TRUE(c.moved);
    EXPECT_EQ(s.surface.pixel(20, 99), s.color(kWater));

    s.run();
    EXPECT_EQ(s.surface.pixel(20, 99), s.color(kPlant));
    EXPECT_FALSE(s.at(20, 99).moved);
    EXPECT_EQ(s.material(20, 99), kPlant);

    // With room three rows down, the new plant (static by its own kind) goes on as the water would:
    // straight down by water's step.
    Scene t;
    t.fill(19, 100, 21, 101, kPlant);
    t.put(20, 99, kWater);
    t.run();
    EXPECT_EQ(t.material(20, 99), 0);
    EXPECT_EQ(t.material(20, 102), kPlant);
}

// The result of a reaction takes its catalogue timer, reach and product (water's product is steam),
// whatever the cell held before.
TEST(Tick, ReactionGivesTheResultItsCatalogueTimerReachAndProduct) {
    Scene s;
    Cell& acid = s.put(100, 100, kAcid);
    acid.timer = 40;
    acid.reach = 7;
    acid.product = kSand;
    s.put(100, 101, kWater); // acid above water turns into water
    reactionPass(s.w(), 100, 100);
    EXPECT_EQ(acid.material, kWater);
    EXPECT_EQ(acid.timer, s.w().material(kWater).timer);
    EXPECT_EQ(acid.reach, s.w().material(kWater).reach);
    EXPECT_EQ(acid.product, kSteam);
}

TEST(Tick, EmptyWorldDrawsTheSweptAreaBlackOnly) {
    Scene s(false);
    for (int32_t y = 0; y < 305; ++y)
        for (int32_t x = 0; x < 425; ++x)
            std::memcpy(s.surface.bytes() + y * s.surface.pitch() + x * 4, "\x11\x11\x11\x00", 4);
    s.run();
    EXPECT_EQ(s.surface.pixel(0, 0), 0x111111u);
    EXPECT_EQ(s.surface.pixel(0, 200), 0x111111u); // column 0 is never drawn
    EXPECT_EQ(s.surface.pixel(200, 0), 0x111111u); // nor is row 0
    EXPECT_EQ(s.surface.pixel(1, 1), 0u);
    EXPECT_EQ(s.surface.pixel(424, 304), 0u);
    EXPECT_EQ(s.surface.presentCount(), 1);
    EXPECT_FALSE(s.surface.locked());
}

TEST(Tick, SinkRowEmptiesButKeepsTheOtherFields) {
    Scene s;
    Cell& sink = s.at(50, 306);
    sink = {kWall, 77, 1, 5, 6, 8};
    s.run();
    EXPECT_EQ(sink.material, 0);
    EXPECT_EQ(sink.timer, 77);
    EXPECT_EQ(sink.moved, 0);
    EXPECT_EQ(sink.reach, 5);
    EXPECT_EQ(sink.product, 6);
    EXPECT_EQ(sink.burning, 8);
}

TEST(Tick, OnlyTheSweptAreaTakesTurns) {
    Scene s;
    // Sand just inside the swept area falls; just outside it stays put and is never drawn.
    const std::pair<int32_t, int32_t> inside[] = {{1, 100}, {424, 100}, {100, 1}, {100, 300}};
    const std::pair<int32_t, int32_t> outside[] = {{0, 100}, {425, 100}, {100, 0}, {100, 307}, {900, 900}};
    for (auto [x, y] : inside)
        s.put(x, y, kSand);
    for (auto [x, y] : outside)
        s.put(x, y, kSand);
    s.run();
    for (auto [x, y] : inside)
        EXPECT_EQ(s.material(x, y), 0) << x << "," << y;
    for (auto [x, y] : outside)
        EXPECT_EQ(s.material(x, y), kSand) << x << "," << y;
    EXPECT_EQ(s.surface.pixel(0, 100), 0u);
}

TEST(Tick, PauseDrawsAndClearsMarksButNothingActs) {
    Scene s;
    s.put(100, 100, kSand);
    s.put(120, 100, kWater).moved = 1;
    s.put(140, 100, kWater);
    s.put(140, 101, kPlant);
    s.at(50, 306).material = kWall;
    s.w().paused = 1;
    s.run();
    EXPECT_EQ(s.material(100, 100), kSand);
    EXPECT_EQ(s.material(140, 100), kWater); // no reaction either
    EXPECT_EQ(s.at(120, 100).moved, 0);
    EXPECT_EQ(s.material(50, 306), 0);
    EXPECT_EQ(s.surface.pixel(100, 100), s.color(kSand));
    s.w().paused = 0;
    s.run();
    EXPECT_EQ(s.material(100, 100), 0);
}

TEST(Tick, MarkedCellIsDrawnSkippedAndCleared) {
    Scene s;
    s.put(100, 100, kSand).moved = 1;
    s.run();
    EXPECT_EQ(s.material(100, 100), kSand);
    EXPECT_EQ(s.at(100, 100).moved, 0);
    EXPECT_EQ(s.surface.pixel(100, 100), s.color(kSand));
}

// One turn of the reaction pass around a water cell at (50, 50), with static neighbours.
struct ReactionCase {
    const char* what;
    int32_t below, above, right, left;
    bool aboveMarked, leftMarked;
    int32_t expected;
};

TEST(Tick, ReactionPassOrderAndMarks) {
    const ReactionCase cases[] = {
        {"below wins over above", kPlant, kFoulWater, 0, 0, false, false, kPlant},
        {"above fires alone", 0, kFoulWater, 0, 0, false, false, kFoulWater},
        {"a marked upper cell does not take part", 0, kFoulWater, 0, 0, true, false, kWater},
        {"right wins over left", 0, 0, kPlant, kFoulWater, false, false, kPlant},
        {"a marked left cell does not take part", 0, 0, 0, kFoulWater, false, true, kWater},
        {"the horizontal pair uses the new material", kPlant, 0, kPeat, 0, false, false, kPeat},
        {"the new material's row may find nothing", kFoulWater, 0, kPlant, 0, false, false, kFoulWater},
    };
    for (const ReactionCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.w().paused = 0;
        auto place = [&](int32_t x, int32_t y, int32_t m, bool marked) {
            if (m == 0) return;
            s.put(x, y, m).moved = marked ? 1 : 0;
        };
        // Sand-free frame: the water sits on a wall so it cannot move anywhere after reacting.
        s.fill(48, 52, 52, 52, kWall);
        s.fill(49, 49, 49, 51, kWall);
        s.fill(51, 49, 51, 51, kWall);
        s.fill(50, 48, 50, 48, kWall);
        place(50, 51, c.below, false);
        place(50, 49, c.above, c.aboveMarked);
        place(51, 50, c.right, false);
        place(49, 50, c.left, c.leftMarked);
        s.put(50, 50, kWater);
        reactionPass(s.w(), 50, 50);
        EXPECT_EQ(s.material(50, 50), c.expected);
        EXPECT_EQ(s.at(50, 50).moved, c.expected != kWater ? 1 : 0);
    }
}

// Through the tick, a cell's turn first screens its four neighbours for a reaction; each of them alone
// must get through the screen to the pass, the upper and the left one included.
TEST(Tick, AnyOneNeighbourAloneStartsAReaction) {
    const struct {
        const char* what;
        int32_t x, y;
    } neighbours[] = {{"below", 50, 51}, {"above", 50, 49}, {"right", 51, 50}, {"left", 49, 50}};
    for (const auto& n : neighbours) {
        SCOPED_TRACE(n.what);
        Scene s;
        s.fill(44, 44, 56, 56, kWall);
        s.put(50, 50, kWater);
        s.put(n.x, n.y, kPlant);
        s.run();
        EXPECT_EQ(s.material(50, 50), kPlant);
    }
}

// Before its reaction pass a moving cell's four neighbours are screened. A neighbour holding a number
// outside 0..100 (or numbers whose bits together pass 100) must still reach the pass, which reads them
// safely: the water reacts with the plant beside it, then sinks through the odd number below it, which
// weighs nothing (257 included, whose low byte is the wall's number).
TEST(Tick, MovingCellBesideNumbersOutsideTheCatalogue) {
    struct Case {
        int32_t below;
        int32_t right;
        int32_t sunk; // what sits under the odd number after the turn
    };
    const Case cases[] = {
        {-1, kPlant, kPlant},  {2'000'000'000, kPlant, kPlant},
        {100, kPlant, kPlant}, {INT32_MIN, kWall, kWater},
        {-1, kWall, kWater},   {101, kWall, kWater},
        {257, kWall, kWater},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "below " << c.below << ", right " << c.right);
        Scene s;
        s.fill(44, 44, 56, 56, kWall);
        s.put(50, 50, kWater);
        s.put(51, 50, c.right);
        s.at(50, 51).material = c.below;
        s.run();
        EXPECT_EQ(s.material(50, 50), c.below);
        EXPECT_EQ(s.material(50, 51), c.sunk);
    }
}

TEST(Tick, ConcreteTouchingOxygenBecomesWallAndDecaysAway) {
    Scene s;
    s.fill(60, 61, 60, 61, kWall);
    s.put(60, 60, kConcrete);
    s.put(61, 60, kOxygen);        // to its right
    s.fill(61, 59, 61, 59, kWall); // keeps the oxygen from rising first
    s.fill(61, 61, 61, 61, kWall);
    s.fill(62, 60, 62, 60, kWall);
    s.run();
    // The wall made by the reaction runs concrete's decay in the same turn: timer -1, no product. It
    // vanishes where it stands rather than falling into the free cells below.
    EXPECT_EQ(s.material(60, 60), 0);
    for (int32_t y = 62; y <= 64; ++y)
        EXPECT_EQ(s.material(60, y), 0) << "row " << y;
}

TEST(Tick, FrameRateLabel) {
    Scene s;
    EXPECT_EQ(frameRateLabel(s.w(), 33), "FPS: 33");
    s.w().fpsPrefix = "LOL: ";
    EXPECT_EQ(frameRateLabel(s.w(), 0), "LOL: 0");
}

TEST(Tick, SurfaceLargerThanTheGridIsSweptOnlyWithinIt) {
    Scene s;
    MemorySurface huge(5000, 5000);
    s.put(999, 997, kSand);
    s.put(500, 500, kWater);
    tick(s.w(), huge, s.pixels); // must stay inside the grid; the sanitizer build checks the reads
    EXPECT_EQ(s.material(500, 500), 0);
    // The sweep ends at its sink row, 999, the last that leaves a row below it inside the grid. The sand
    // falls three rows, into row 1000, which no sweep reaches, and stays there.
    EXPECT_EQ(s.material(999, 1000), kSand);
}

} // namespace
} // namespace granulix::testing
