// Rising swappers (the smokes): exchange material and timer with the cell a step away and wear down
// what they bring back.
#include "scene.h"
#include "simulation/swapper.h"
#include "world/helpers.h"

#include <gtest/gtest.h>

namespace granulix::testing {
namespace {

// Checks one turn of a rising swapper, called directly through swapperStep or reached through
// whole ticks. The swapper at row y exchanges material and timer with the cell at y + step; what
// arrives at the old position then loses one from its timer and is erased once that falls below
// zero. A target outside the grid makes the swapper vanish instead. The direct calls isolate a
// single exchange, while the ticks add the sweep from top to bottom, which decides how often a
// cell is exchanged in one tick.
constexpr int32_t kRise = -6; // the step of every smoke in the catalogue

TEST(Swapper, WallIsBroughtDownAndErasedInTheSameTurn) {
    Scene s;
    Cell& here = s.put(100, 100, kGreenSmoke);
    Cell& there = s.put(100, 94, kWall);
    // The values differ between the two cells, and only one is marked, so any field that travelled
    // by mistake would show.
    here.reach = 3;
    here.product = 4;
    here.burning = 5;
    there.reach = 6;
    there.product = 7;
    there.burning = 8;
    there.moved = 1;

    swapperStep(s.w(), 100, 100, kRise);
    EXPECT_EQ(there.material, kGreenSmoke);
    EXPECT_EQ(there.timer, 200); // the swapper's own turn does not count it down
    EXPECT_EQ(here.material, 0);
    // One less than the timer the wall brought along; being below zero, it erases the wall at
    // once.
    EXPECT_EQ(here.timer, -2);
    // Only material and timer travel; the rest stays with the positions, and no mark is set.
    EXPECT_EQ(here.reach, 3);
    EXPECT_EQ(here.product, 4);
    EXPECT_EQ(here.burning, 5);
    EXPECT_EQ(here.moved, 0);
    EXPECT_EQ(there.reach, 6);
    EXPECT_EQ(there.product, 7);
    EXPECT_EQ(there.burning, 8);
    EXPECT_EQ(there.moved, 1);
}

TEST(Swapper, PlantIsWornDownOverTwoPasses) {
    Scene s;
    s.put(100, 100, kGreenSmoke);
    s.put(100, 94, kPlant);
    swapperStep(s.w(), 100, 100, kRise);
    EXPECT_EQ(s.material(100, 100), kPlant);
    // The plant arrives with timer 1 and is worn to 0, which is not yet below zero, so it survives
    // this pass.
    EXPECT_EQ(s.at(100, 100).timer, 0);

    // Placed six rows below the plant's new position, so that its step lands exactly on it. The
    // second wear takes the timer from 0 to -1 and the plant is gone.
    s.put(100, 106, kRedSmoke);
    swapperStep(s.w(), 100, 106, kRise);
    EXPECT_EQ(s.material(100, 100), kRedSmoke);
    EXPECT_EQ(s.material(100, 106), 0);
    EXPECT_EQ(s.at(100, 106).timer, -1);
}

TEST(Swapper, PlantBetweenTwoSmokesInOneColumnIsGoneAfterOneTick) {
    Scene s;
    s.put(100, 94, kPlant);
    s.put(100, 100, kGreenSmoke);
    s.put(100, 106, kRedSmoke);
    // The upper smoke has its turn first and brings the plant to row 100; the lower one, reached
    // later in the same sweep, takes it on to row 106. In the opposite order the plant would
    // survive.
    s.run();
    EXPECT_EQ(s.material(100, 94), kGreenSmoke);
    EXPECT_EQ(s.material(100, 100), kRedSmoke);
    EXPECT_EQ(s.material(100, 106), 0);
}

TEST(Swapper, AnotherSwapperBroughtDownLosesOne) {
    Scene s;
    s.put(100, 100, kGreenSmoke);
    // A timer other than the usual 200 shows that the swapper's own remaining time travels with
    // it: 149 is 150 less one, where a fresh timer would give 199 or 200.
    s.put(100, 94, kRedSmoke).timer = 150;
    swapperStep(s.w(), 100, 100, kRise);
    EXPECT_EQ(s.material(100, 94), kGreenSmoke);
    EXPECT_EQ(s.material(100, 100), kRedSmoke);
    EXPECT_EQ(s.at(100, 100).timer, 149);
}

TEST(Swapper, RisesSixRowsATick) {
    Scene s;
    s.put(100, 200, kGreenSmoke);
    // The smoke lands in a row the sweep has already passed, so it moves once a tick: 194, 188 and
    // so on to 170.
    for (int t = 1; t <= 5; ++t) {
        s.run();
        EXPECT_EQ(s.material(100, 200 - 6 * t), kGreenSmoke) << "tick " << t;
        EXPECT_EQ(s.at(100, 200 - 6 * t).timer, 200);
        EXPECT_EQ(s.material(100, 200 - 6 * (t - 1)), 0);
    }
}

TEST(Swapper, RowSixExchangesWithRowZeroAndALaterSwapperBringsItBack) {
    Scene s;
    // Row 6 is the lowest number from which a step of -6 still ends inside the grid, at row 0.
    s.put(100, 6, kGreenSmoke);
    s.run();
    EXPECT_EQ(s.material(100, 0), kGreenSmoke);
    EXPECT_EQ(s.material(100, 6), 0);
    EXPECT_EQ(s.at(100, 6).timer, -1);
    s.run(3);
    EXPECT_EQ(s.material(100, 0), kGreenSmoke); // row 0 is never swept
    EXPECT_EQ(s.at(100, 0).timer, 200);

    s.put(100, 6, kRedSmoke);
    s.run();
    EXPECT_EQ(s.material(100, 0), kRedSmoke);
    EXPECT_EQ(s.material(100, 6), kGreenSmoke); // brought back, worn down by one
    EXPECT_EQ(s.at(100, 6).timer, 199);
    s.run(); // and rises again in its next turn
    EXPECT_EQ(s.material(100, 0), kGreenSmoke);
    EXPECT_EQ(s.material(100, 6), kRedSmoke);
    // This 199 belongs to the red smoke, which waited in row 0 with 200 and was worn by one on its
    // way down.
    EXPECT_EQ(s.at(100, 6).timer, 199);
}

TEST(Swapper, StepZeroExchangesWithItselfAndVanishesWhenItsTimerRunsOut) {
    for (const int32_t weight : {-9, 0, 9}) {
        SCOPED_TRACE(weight);
        Scene s;
        // The timer is 2, so the material stands for two ticks and goes in the third: 1, 0, -1.
        // The weight is varied because it must make no difference.
        registerMaterial(s.w(), "Dým", kSwapping, makeColor(9, 9, 9), 2, weight, true, 0, 0, 0);
        // Materials are numbered in order of registration, so the count is the number of the
        // newest.
        const int32_t still = s.w().state.count;
        s.put(100, 100, still);
        s.run();
        EXPECT_EQ(s.material(100, 100), still);
        EXPECT_EQ(s.at(100, 100).timer, 1);
        s.run();
        EXPECT_EQ(s.material(100, 100), still);
        EXPECT_EQ(s.at(100, 100).timer, 0);
        s.run();
        EXPECT_EQ(s.material(100, 100), 0);
        EXPECT_EQ(s.at(100, 100).timer, -1);
        EXPECT_EQ(s.material(100, 99), 0);
        EXPECT_EQ(s.material(100, 101), 0);
    }
}

TEST(Swapper, AboveRowZeroTheSwapperLeavesTheField) {
    for (int32_t y = 1; y <= 5; ++y) {
        SCOPED_TRACE(y);
        Scene s;
        Cell& c = s.put(100, y, kGreenSmoke);
        c.reach = 4;
        c.product = 5;
        c.burning = 6;
        // A step held back at row 0 instead of leaving would exchange with this wall, and its
        // timer of 5 would change.
        s.put(100, 0, kWall).timer = 5;
        swapperStep(s.w(), 100, y, kRise);
        EXPECT_EQ(c.material, 0);
        EXPECT_EQ(c.timer, -1);
        EXPECT_EQ(c.reach, 4);
        EXPECT_EQ(c.product, 5);
        EXPECT_EQ(c.burning, 6);
        EXPECT_EQ(s.material(100, 0), kWall); // row 0 is not the target
        EXPECT_EQ(s.at(100, 0).timer, 5);
    }
}

TEST(Swapper, LeavesTheFieldThroughTheTick) {
    Scene s;
    s.put(100, 3, kGreenSmoke);
    // From row 9 the first tick reaches row 3, still inside; the second aims at row -3 and the
    // smoke leaves.
    s.put(200, 9, kGreenSmoke);
    s.run();
    EXPECT_EQ(s.material(100, 3), 0);
    EXPECT_EQ(s.at(100, 3).timer, -1);
    EXPECT_EQ(s.material(100, 0), 0);
    EXPECT_EQ(s.material(200, 3), kGreenSmoke);
    s.run();
    EXPECT_EQ(s.material(200, 3), 0);
    EXPECT_EQ(s.at(200, 3).timer, -1);
}

TEST(Swapper, TargetBeyondTheBottomOfTheGridAlsoLeaves) {
    Scene s;
    s.put(100, 998, kGreenSmoke);
    // A downward step of 6 aims at row 1004, past the last row, 1000.
    swapperStep(s.w(), 100, 998, 6);
    EXPECT_EQ(s.material(100, 998), 0);
    EXPECT_EQ(s.at(100, 998).timer, -1);
}

} // namespace
} // namespace granulix::testing
