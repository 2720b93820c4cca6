// The random generator and the clouds that rain with it.
#include "scene.h"
#include "simulation/cloud.h"
#include "simulation/random.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace granulix::testing {
namespace {

// The generator's state after n draws, worked out independently of the code under test.
uint32_t seedAfter(uint32_t seed, int draws) {
    for (int i = 0; i < draws; ++i)
        seed = static_cast<uint32_t>((uint64_t{seed} * 134775813u + 1u) & 0xFFFFFFFFu);
    return seed;
}

TEST(Random, FirstDrawsBelowFiftyFromTheStartSeed) {
    auto w = std::make_unique<World>();
    std::vector<int32_t> draws;
    for (int i = 0; i < 10; ++i)
        draws.push_back(randomBelow(*w, 50));
    EXPECT_EQ(draws, (std::vector<int32_t>{0, 1, 43, 10, 13, 33, 15, 8, 18, 21}));
    EXPECT_EQ(w->randomSeed, seedAfter(0, 10));
}

TEST(Random, ResultIsTheHighHalfOfSeedTimesRange) {
    auto w = std::make_unique<World>();
    EXPECT_EQ(randomBelow(*w, 7), 0);
    EXPECT_EQ(w->randomSeed, 1u);
    EXPECT_EQ(randomBelow(*w, 50), 1);
    EXPECT_EQ(w->randomSeed, 134775814u);

    // Near the top of the seed's range the product needs all 64 bits.
    w->randomSeed = 0xFFFFFFFFu;
    EXPECT_EQ(randomBelow(*w, 1000), 968);
    EXPECT_EQ(w->randomSeed, 4160191484u);
    w->randomSeed = 0xFFFFFFFFu;
    EXPECT_EQ(randomBelow(*w, 0x7FFFFFFF), 2080095741);
    w->randomSeed = 0xFFFFFFFFu;
    EXPECT_EQ(randomBelow(*w, 1), 0);
}

struct DrawCase {
    const char* name;
    bool belowOccupied;
    bool aboveOccupied;
    int32_t product;
    uint32_t seed; // from seed 0 the next draw is 0 (fails at threshold 0), from seed 1 it is 1
    int draws;
    int32_t below; // what stands below and above afterwards
    int32_t above;
};

TEST(Cloud, DrawsExactlyAsOftenAsTheNeighboursAndTheProductDemand) {
    const DrawCase cases[] = {
        {"both occupied", true, true, kSand, 1, 0, kWall, kWall},
        {"above free, falling rain", true, false, kSand, 1, 1, kWall, 0},
        {"above free, rising rain", true, false, kPropane, 1, 1, kWall, kPropane},
        {"below free, falling rain", false, true, kSand, 1, 1, kSand, kWall},
        {"below free, rising rain", false, true, kPropane, 1, 1, 0, kWall},
        {"both free, falling rain, draw succeeds", false, false, kSand, 1, 1, kSand, 0},
        {"both free, falling rain, draw fails", false, false, kSand, 0, 2, 0, 0},
        {"both free, rising rain", false, false, kPropane, 1, 2, 0, kPropane},
        {"both free, oxygen after a failed draw", false, false, kOxygen, 0, 2, 0, kOxygen},
        {"both free, nothing to rain", false, false, kEmpty, 1, 2, 0, 0},
        {"both free, weightless rain", false, false, kCorrodedFuse, 1, 2, 0, 0},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.put(100, 100, kCloud).product = c.product;
        if (c.belowOccupied) s.put(100, 101, kWall);
        if (c.aboveOccupied) s.put(100, 99, kWall);
        s.w().randomSeed = c.seed;
        cloudStep(s.w(), 100, 100);
        EXPECT_EQ(s.w().randomSeed, seedAfter(c.seed, c.draws));
        EXPECT_EQ(s.material(100, 101), c.below);
        EXPECT_EQ(s.material(100, 99), c.above);
        EXPECT_EQ(s.material(100, 100), kCloud);
        EXPECT_EQ(s.at(100, 100).product, c.product);
    }
}

TEST(Cloud, DropTakesCatalogueTimerAndReachAndKeepsTheRestOfTheCell) {
    struct DropCase {
        int32_t product;
        int32_t y; // where the drop lands
    };
    for (const DropCase c : {DropCase{kSand, 101}, DropCase{kPropane, 99}, DropCase{kOxygen, 99}}) {
        SCOPED_TRACE(c.product);
        Scene s;
        s.put(100, 100, kCloud).product = c.product;
        if (c.y == 99) s.put(100, 101, kWall);
        Cell& target = s.at(100, c.y);
        target = Cell{0, 55, 1, 9, 7, 8};
        s.w().randomSeed = 1;
        cloudStep(s.w(), 100, 100);
        EXPECT_EQ(target.material, c.product);
        EXPECT_EQ(target.timer, s.w().material(c.product).timer);
        EXPECT_EQ(target.reach, s.w().material(c.product).reach);
        EXPECT_EQ(target.moved, 1);
        EXPECT_EQ(target.product, 7);
        EXPECT_EQ(target.burning, 8);
    }
}

// The draw is compared with the threshold as a signed number: a threshold below zero lets every draw
// through.
TEST(Cloud, ThresholdOf49OrMoreStopsTheRain) {
    for (const int32_t threshold : {-1, 48, 49, 50}) {
        for (const int32_t product : {kSand, kPropane}) {
            SCOPED_TRACE(::testing::Message() << "threshold " << threshold << ", product " << product);
            Scene s;
            s.w().state.rainThreshold = threshold;
            s.put(100, 100, kCloud).product = product;
            int drops = 0;
            for (int i = 0; i < 1000; ++i) {
                cloudStep(s.w(), 100, 100);
                for (const int32_t y : {99, 101})
                    if (s.material(100, y) != 0) {
                        ++drops;
                        s.at(100, y).material = 0;
                    }
            }
            if (threshold >= 49)
                EXPECT_EQ(drops, 0);
            else if (threshold < 0)
                EXPECT_EQ(drops, 1000); // every draw
            else
                EXPECT_GT(drops, 0); // at 48 only a draw of 49 gets through
        }
    }
}

TEST(Cloud, FallingRainMovesInTheTickItIsDropped) {
    Scene s;
    s.put(100, 50, kCloud).product = kWater;
    s.run(); // draws 0 (below, fails) and 1 (above, but water does not rise)
    EXPECT_EQ(s.w().randomSeed, seedAfter(0, 2));
    EXPECT_EQ(s.material(100, 51), 0);
    EXPECT_EQ(s.material(100, 49), 0);
    s.run(); // draws 43: the drop lands below and falls at once
    EXPECT_EQ(s.w().randomSeed, seedAfter(0, 3));
    EXPECT_EQ(s.material(100, 51), 0);
    EXPECT_EQ(s.material(100, 54), kWater);
}

TEST(Cloud, RisingRainWaitsForTheNextTick) {
    Scene s;
    s.put(100, 50, kCloud).product = kPropane;
    s.run(); // draws 0 (below, fails), then 1 (above): propane above
    EXPECT_EQ(s.material(100, 49), kPropane);
    EXPECT_EQ(s.at(100, 49).timer, 0);
    EXPECT_EQ(s.at(100, 49).reach, 8);
    s.run(); // the first drop rises six rows before the cloud's turn, which puts the next one
    EXPECT_EQ(s.material(100, 43), kPropane);
    EXPECT_EQ(s.material(100, 49), kPropane);
}

TEST(Cloud, InRowOneRisingRainFillsRowZeroWhichThenBlocks) {
    Scene s;
    s.put(100, 1, kCloud).product = kOxygen;
    s.run();
    EXPECT_EQ(s.material(100, 0), kOxygen);
    EXPECT_EQ(s.w().randomSeed, seedAfter(0, 2));
    s.run(3); // one draw a tick, for the free cell below
    EXPECT_EQ(s.material(100, 0), kOxygen);
    EXPECT_EQ(s.material(100, 2), 0);
    EXPECT_EQ(s.w().randomSeed, seedAfter(0, 5));
}

TEST(Cloud, InTheLastRowFallingRainVanishesInTheSinkRow) {
    Scene s;
    s.put(100, 305, kCloud).product = kSand;
    for (int t = 0; t < 5; ++t) {
        const uint32_t before = s.w().randomSeed;
        s.run();
        EXPECT_NE(s.w().randomSeed, before);
        EXPECT_EQ(s.material(100, 306), 0);
        EXPECT_EQ(s.material(100, 307), 0);
    }
}

} // namespace
} // namespace granulix::testing
