// Falling, rising, flowing and decaying.
#include "scene.h"
#include "simulation/decay.h"
#include "simulation/moves.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

namespace granulix::testing {
namespace {

// One move of the cell at (x, y) by `step` rows (down when positive), with the catalogue's weights.
void moveStep(World& world, int32_t x, int32_t y, int32_t step, bool flows) {
    granulix::moveStep(world, world.cell(x, y), x, y, motionOf(step, flows));
}

struct Placed {
    int32_t x, y, m;
};

// Where one sand, water or gas cell at (100, 100) goes in one move, given its surroundings.
struct MoveCase {
    const char* what;
    int32_t mover;
    std::vector<Placed> around;
    int32_t toX, toY; // where the mover ends; (100, 100) when it stays
};

TEST(Moves, TriesInOrder) {
    const MoveCase cases[] = {
        {"jumps its whole step over anything in between",
         kSand,
         {{100, 101, kWall}, {100, 102, kWall}},
         100,
         103},
        {"one row when the full step is blocked", kSand, {{100, 103, kWall}}, 100, 101},
        {"down-left diagonal first", kSand, {{100, 103, kWall}, {100, 101, kWall}}, 99, 103},
        {"down-right diagonal last",
         kSand,
         {{100, 103, kWall}, {100, 101, kWall}, {99, 103, kWall}},
         101,
         103},
        {"sand never moves sideways",
         kSand,
         {{100, 103, kWall}, {100, 101, kWall}, {99, 103, kWall}, {101, 103, kWall}, {99, 100, kWall}},
         100,
         100},
        {"water moves right past an occupied left neighbour",
         kWater,
         {{100, 103, kWall}, {100, 101, kWall}, {99, 103, kWall}, {99, 100, kWall}},
         103,
         100},
        {"water moves left past an occupied right neighbour",
         kWater,
         {{100, 103, kWall}, {100, 101, kWall}, {99, 103, kWall}, {101, 100, kWall}},
         97,
         100},
        {"an isolated drop on a floor stays",
         kWater,
         {{100, 103, kWall}, {100, 101, kWall}, {99, 103, kWall}, {101, 103, kWall}},
         100,
         100},
        {"gas rises its whole step", kPropane, {{100, 99, kWall}}, 100, 94},
        {"gas up-right first", kPropane, {{100, 94, kWall}, {100, 99, kWall}}, 101, 94},
        {"gas jumps left over a left neighbour",
         kPropane,
         {{100, 94, kWall}, {100, 99, kWall}, {101, 94, kWall}, {99, 100, kWall}},
         94,
         100},
        {"gas up-left last", kPropane, {{100, 94, kWall}, {100, 99, kWall}, {101, 94, kWall}}, 99, 94},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        for (const Placed& p : c.around)
            s.put(p.x, p.y, p.m);
        s.put(100, 100, c.mover);
        const Tsur& m = s.w().material(c.mover);
        const int32_t step = m.weight / 10;
        moveStep(s.w(), 100, 100, step, m.flows);
        EXPECT_EQ(s.material(c.toX, c.toY), c.mover);
        if (c.toX != 100 || c.toY != 100) {
            EXPECT_EQ(s.material(100, 100), 0);
        }
    }
}

TEST(Moves, WaterSpreadingOnAWall) {
    Scene s;
    s.fill(20, 201, 40, 204, kWall);
    s.put(30, 200, kWater);
    s.put(31, 200, kWater);
    s.run();
    EXPECT_EQ(s.material(27, 200), kWater);
    EXPECT_TRUE(s.at(27, 200).moved);
    EXPECT_EQ(s.material(30, 200), 0);
    EXPECT_EQ(s.material(31, 200), kWater);
    s.run(3);
    for (int32_t x = 20; x <= 40; ++x)
        EXPECT_EQ(s.material(x, 200), x == 27 || x == 31 ? kWater : 0) << x;
}

TEST(Moves, GasUnderACeiling) {
    Scene s;
    s.fill(40, 90, 60, 99, kWall);
    s.put(49, 100, kPropane);
    s.put(50, 100, kPropane);
    s.run();
    EXPECT_EQ(s.material(49, 100), 0);
    EXPECT_EQ(s.material(50, 100), kPropane);
    EXPECT_EQ(s.material(55, 100), kPropane);
    EXPECT_FALSE(s.at(55, 100).moved);
    s.run(3);
    for (int32_t x = 40; x <= 60; ++x)
        EXPECT_EQ(s.material(x, 100), x == 50 || x == 55 ? kPropane : 0) << x;
}

TEST(Moves, SteamAtTheEndOfItsLifeBecomesWaterAndStillRisesOnce) {
    Scene s;
    s.put(100, 50, kSteam).timer = 0;
    s.run();
    EXPECT_EQ(s.surface.pixel(100, 50), s.color(kSteam));
    const Cell& water = s.at(100, 47);
    EXPECT_EQ(water.material, kWater);
    EXPECT_EQ(water.timer, -1);
    EXPECT_EQ(water.reach, 1);
    EXPECT_FALSE(water.moved);
    EXPECT_EQ(s.material(100, 50), 0);
    EXPECT_EQ(s.at(100, 50).product, kSteam); // water's catalogue product stays with the old place
    s.run();
    EXPECT_EQ(s.material(100, 50), kWater);
}

TEST(Moves, DensitySwap) {
    struct SwapCase {
        const char* what;
        int32_t upper, lower;
        bool swaps;
    };
    const SwapCase cases[] = {
        {"water sinks through sand", kWater, kSand, true},
        {"water sinks through oil", kWater, kOil, true},
        {"sand rests on water", kSand, kWater, false},
        {"equal weights never swap", kWater, kWater, false},
        {"nothing sinks through wall", kWater, kWall, false},
        {"sand sinks through the let-through material", kSand, kSieve, true},
        {"rising oxygen sinks through propane, unmarked", kOxygen, kPropane, true},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        // Walls around keep every move try from succeeding, upwards as downwards.
        s.fill(95, 90, 105, 104, kWall);
        s.put(100, 100, c.upper).timer = 11;
        s.put(100, 101, c.lower).timer = 22;
        s.at(100, 100).reach = 3;
        s.at(100, 101).reach = 4;
        s.put(100, 102, kWall);
        s.put(100, 103, kWall);
        s.put(99, 103, kWall);
        const int32_t step = s.w().material(c.upper).weight / 10;
        const bool falling = step >= 0;
        moveStep(s.w(), 100, 100, step, s.w().material(c.upper).flows);
        EXPECT_EQ(s.material(100, 100), c.swaps ? c.lower : c.upper);
        EXPECT_EQ(s.material(100, 101), c.swaps ? c.upper : c.lower);
        EXPECT_EQ(s.at(100, 100).timer, c.swaps ? 22 : 11);
        EXPECT_EQ(s.at(100, 101).timer, c.swaps ? 11 : 22);
        EXPECT_EQ(s.at(100, 100).reach, 3); // reach stays with its place
        EXPECT_EQ(s.at(100, 101).reach, 4);
        // Only a falling cell marks the two cells it swaps.
        EXPECT_EQ(s.at(100, 100).moved, c.swaps && falling ? 1 : 0);
        EXPECT_EQ(s.at(100, 101).moved, c.swaps && falling ? 1 : 0);
    }
}

TEST(Moves, RisingCellNeverSwapsWithEmptySpaceButAnEmptiedCellLiftsGas) {
    Scene s;
    s.fill(98, 94, 102, 99, kWall);
    s.put(100, 100, kPropane); // nothing above it is free, the empty cell below is not lighter
    moveStep(s.w(), 100, 100, -6, true);
    EXPECT_EQ(s.material(100, 100), kPropane);

    // A decaying wall that vanishes this turn, boxed in, with propane below: the gas moves up a row.
    Scene t;
    t.fill(95, 95, 105, 103, kWall);
    t.put(100, 100, kCrumblingWall).timer = 0;
    t.put(100, 101, kPropane);
    decayStep(t.w(), t.at(100, 100));
    moveStep(t.w(), 100, 100, 2, true);
    EXPECT_EQ(t.material(100, 100), kPropane);
    EXPECT_EQ(t.material(100, 101), 0);
    EXPECT_TRUE(t.at(100, 100).moved);

    // The same through the tick: the turn moves the cell its own decay has just emptied.
    Scene u;
    u.fill(95, 95, 105, 103, kWall);
    u.put(100, 100, kCrumblingWall).timer = 0;
    u.put(100, 101, kPropane);
    u.run();
    EXPECT_EQ(u.material(100, 100), kPropane);
    EXPECT_TRUE(u.at(100, 100).moved);
    EXPECT_EQ(u.material(100, 101), 0);
    EXPECT_EQ(u.at(100, 101).timer, -1) << "the emptied cell's timer went down with it";
}

// A move takes material and timer to the target; only the full step takes the reach as well, and the
// target keeps its own product and burning whichever try it was.
TEST(Moves, OnlyTheFullStepCarriesReachAndNoMoveCarriesProductOrBurning) {
    for (const bool fullStep : {true, false}) {
        SCOPED_TRACE(fullStep ? "the full step" : "one row");
        Scene s;
        if (!fullStep) s.put(100, 103, kWall);
        const int32_t to = fullStep ? 103 : 101;
        Cell& water = s.put(100, 100, kWater);
        water.timer = 17;
        water.reach = 9;
        water.product = kSteam;
        water.burning = 3;
        Cell& target = s.at(100, to);
        target.reach = 4;
        target.product = 5;
        target.burning = 8;
        s.run();
        EXPECT_EQ(target.material, kWater);
        EXPECT_EQ(target.timer, 17);
        EXPECT_EQ(target.reach, fullStep ? 9 : 4);
        EXPECT_EQ(target.product, 5);
        EXPECT_EQ(target.burning, 8);
    }
}

// A moving material whose weight gives a step of 0 counts as falling: its straight try is its own cell,
// so it goes down one row, and being marked there it rests for the rest of the tick.
TEST(Moves, AStepOfZeroFallsOneRowATick) {
    Scene s;
    registerMaterial(s.w(), "step zero", kMoving, 0x123456, 0, 5, false, 0, 0, 0);
    const int32_t light = s.w().state.count;
    s.put(100, 100, light);
    for (const int32_t row : {101, 102, 103}) {
        s.run();
        EXPECT_EQ(s.material(100, row), light) << "row " << row;
    }
}

TEST(Moves, DecayCountsDownThenTurnsIntoTheProductOrVanishes) {
    Scene s;
    Cell& steam = s.put(10, 10, kSteam);
    steam.timer = 1;
    steam.burning = 8;
    decayStep(s.w(), steam);
    EXPECT_EQ(steam.material, kSteam);
    EXPECT_EQ(steam.timer, 0);
    decayStep(s.w(), steam);
    EXPECT_EQ(steam.material, kWater);
    EXPECT_EQ(steam.timer, -1); // water's catalogue timer 0, minus one
    EXPECT_EQ(steam.product, kSteam);
    EXPECT_EQ(steam.burning, 8) << "decay leaves burning alone";

    Cell& wall = s.put(20, 20, kCrumblingWall);
    wall.timer = 0;
    wall.product = 5;
    decayStep(s.w(), wall);
    EXPECT_EQ(wall.material, 0);
    EXPECT_EQ(wall.product, 0);
    EXPECT_EQ(wall.timer, -1);

    Cell& old = s.put(30, 30, kCrumblingWall);
    old.timer = INT32_MIN; // wraps instead of overflowing
    decayStep(s.w(), old);
    EXPECT_EQ(old.material, 0);
    EXPECT_EQ(old.timer, INT32_MAX);
}

TEST(Moves, KindThreeChangesInItsTimerPlusFirstTurn) {
    Scene s;
    s.fill(90, 97, 110, 103, kWall);
    s.put(100, 100, kCrumblingWall).timer = 2; // walled in: it cannot move
    s.run(2);
    EXPECT_EQ(s.material(100, 100), kCrumblingWall);
    s.run();
    EXPECT_EQ(s.material(100, 100), 0);
}

TEST(Moves, SidewaysBoundsAndStepOfOne) {
    // A sideways move lands in column 2 at the leftmost. Water (step 3) beside an occupied right
    // neighbour jumps left by 3; propane (step -6) beside an occupied left neighbour jumps left by 6.
    // Everything else around them is walled.
    const struct {
        int32_t material;
        int32_t column;
        int32_t landsIn; // 0: stays
    } cases[] = {
        {kWater, 3, 0}, {kWater, 4, 0}, {kWater, 5, 2}, {kPropane, 7, 0}, {kPropane, 8, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "material " << c.material << " in column " << c.column);
        Scene s;
        s.fill(1, 90, 12, 99, kWall);   // above
        s.fill(1, 101, 12, 104, kWall); // below
        const bool falling = s.w().material(c.material).weight > 0;
        s.put(falling ? c.column + 1 : c.column - 1, 100, kWall);
        s.put(c.column, 100, c.material);
        s.run();
        if (c.landsIn == 0) {
            EXPECT_EQ(s.material(c.column, 100), c.material);
        } else {
            EXPECT_EQ(s.material(c.column, 100), 0);
            EXPECT_EQ(s.material(c.landsIn, 100), c.material);
        }
    }

    // A gas of step -1 never moves sideways: its target would be the neighbour itself.
    Scene t;
    t.fill(40, 90, 60, 99, kWall);
    t.put(50, 100, kShoot);
    t.put(49, 100, kWall);
    t.put(51, 100, kWall);
    t.run();
    EXPECT_EQ(t.material(50, 100), kShoot);
}

TEST(Moves, FallingLeftRestsARisingRightMovesAgain) {
    Scene s;
    s.put(100, 103, kWall);
    s.put(100, 101, kWall);
    s.put(100, 100, kSand);
    s.run();
    EXPECT_EQ(s.material(99, 103), kSand);
    s.run(); // rests: its mark was set behind the sweep
    EXPECT_EQ(s.material(99, 103), kSand);
    s.run();
    EXPECT_EQ(s.material(99, 106), kSand);

    // Propane blocked straight up goes up-right, is visited again in the next column and rises again.
    Scene t;
    t.put(100, 94, kWall);
    t.put(100, 99, kWall);
    t.put(100, 100, kPropane);
    t.run();
    EXPECT_EQ(t.material(101, 88), kPropane);
}

TEST(Moves, EdgesOfTheField) {
    Scene s;
    s.put(424, 200, kWall);
    s.put(424, 202, kWall);
    s.put(423, 202, kWall);
    s.put(424, 199, kSand); // slides down-right into column 425, out of the swept area
    s.run();
    EXPECT_EQ(s.material(425, 202), kSand);
    s.run(5);
    EXPECT_EQ(s.material(425, 202), kSand);

    // Falling off the bottom: through the sink row into row 307, where the first arrival stays.
    Scene b;
    b.put(100, 304, kSand);
    b.run();
    EXPECT_EQ(b.material(100, 307), kSand);
    b.put(100, 304, kSand);
    b.run(3);
    EXPECT_EQ(b.material(100, 307), kSand);
    for (int32_t y = 300; y <= 306; ++y)
        EXPECT_EQ(b.material(100, y), 0) << y;

    // Rising off the top: a gas whose target row lies above row 0 leaves the field.
    Scene t;
    t.put(100, 3, kPropane);
    t.run();
    for (int32_t y = 0; y <= 10; ++y)
        EXPECT_EQ(t.material(100, y), 0) << y;
    Scene r;
    r.put(100, 6, kPropane); // lands exactly in row 0 and stays there unseen
    r.run(3);
    EXPECT_EQ(r.material(100, 0), kPropane);
}

// The sweep leaves out the edge checks only where the widest-reaching moving material cannot be carried
// out of the grid. A gas rising 300 rows from row 200 leaves the field (unchecked, its straight target
// would be row 901 of the column to the left); a weight falling 300 rows lands under the field.
TEST(Moves, FarReachingMaterialsKeepTheirEdgeChecks) {
    Scene s;
    registerMaterial(s.w(), "Far gas", kMoving, 0x102030, -1, -3000, true, 0, 0, 0);
    const int32_t gas = s.w().state.count;
    registerMaterial(s.w(), "Far weight", kMoving, 0x203040, -1, 3000, true, 0, 0, 0);
    const int32_t weight = s.w().state.count;
    s.put(350, 200, gas);
    s.put(360, 100, weight);
    s.run();
    EXPECT_EQ(s.material(350, 200), 0);
    EXPECT_EQ(s.material(349, 901), 0);
    EXPECT_EQ(s.material(360, 100), 0);
    EXPECT_EQ(s.material(360, 400), weight);
}

// A move takes a fast way when all its targets lie inside the grid and an edge-safe way otherwise; the
// test that chooses may send an inside cell the edge-safe way too. Both must leave the same cells, for
// every kind of motion and whatever surrounds the mover.
TEST(Moves, BothWaysOfMovingAgreeInsideTheGrid) {
    Scene a, b;
    const int32_t around[] = {0, 0, 0, kWall, kSand, kWater, kOil, kPropane, 52 /* weight 10 */};
    std::mt19937 random(2026);
    std::uniform_int_distribution<size_t> pick(0, std::size(around) - 1);
    std::uniform_int_distribution<int32_t> counter(-3, 3);
    constexpr int32_t kX = 200, kY = 150, kSpan = 7;
    for (const int32_t mover : {kSand, kWater, kOil, kPropane, kSteam, kCrumblingWall}) {
        const Tsur& record = a.w().material(mover);
        const Motion motion = motionOf(record.weight / 10, record.flows != 0);
        for (int trial = 0; trial < 300; ++trial) {
            for (int32_t x = kX - kSpan; x <= kX + kSpan; ++x)
                for (int32_t y = kY - kSpan; y <= kY + kSpan; ++y)
                    a.at(x, y) = b.at(x, y) =
                        Cell{around[pick(random)], counter(random), 0, counter(random), 0, 0};
            a.at(kX, kY).material = b.at(kX, kY).material = mover;
            EXPECT_EQ(detail::moveInside(a.at(kX, kY), kX, motion),
                      detail::moveNearEdge(b.at(kX, kY), kX, kY, motion));
            for (int32_t x = kX - kSpan; x <= kX + kSpan; ++x)
                for (int32_t y = kY - kSpan; y <= kY + kSpan; ++y) {
                    const Cell& p = a.at(x, y);
                    const Cell& q = b.at(x, y);
                    ASSERT_EQ(std::tie(p.material, p.timer, p.moved, p.reach),
                              std::tie(q.material, q.timer, q.moved, q.reach))
                        << "mover " << mover << ", trial " << trial << ", cell " << x << "," << y;
                }
        }
    }
}

} // namespace
} // namespace granulix::testing
