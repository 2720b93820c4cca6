// Fire: burning down, leaving a product or going out, emission, and the exposure of cells within reach.
#include "scene.h"
#include "simulation/fire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace granulix::testing {
namespace {

// A fire cell set up directly, as ignition would leave it.
Cell& setFire(Scene& s, int32_t x, int32_t y, int32_t timer, int32_t reach, int32_t product = 0,
              int32_t burning = 0) {
    Cell& c = s.at(x, y);
    c.material = kFire;
    c.timer = timer;
    c.reach = reach;
    c.product = product;
    c.burning = burning;
    c.moved = 0;
    return c;
}

// One turn of the fire at (x, y), as the tick would give it to an unmarked cell.
void fireTurn(Scene& s, int32_t x, int32_t y) {
    s.at(x, y).moved = 0;
    fireStep(s.w(), x, y);
}

struct LifeCase {
    const char* name;
    int32_t timer;
    int32_t product;
    int actingTurns; // turns in which the neighbour is exposed
    int lastTurn;    // the turn in which the cell stops being fire
    int32_t endMaterial;
    int32_t endTimer;
};

TEST(Fire, LifeCycleFollowsTimerAndProduct) {
    const LifeCase cases[] = {
        {"timer 3 with a product", 3, kSteam, 2, 3, kSteam, 301},
        {"timer 1 with a product", 1, kSteam, 0, 1, kSteam, 301},
        {"timer 3 without a product", 3, 0, 4, 4, 0, -1},
        {"timer 1 without a product", 1, 0, 2, 2, 0, -1},
        {"timer 0 loses its product", 0, kSteam, 1, 1, 0, -1},
        {"negative timer loses its product", -4, kGreenSmoke, 1, 1, 0, -1},
    };
    for (const LifeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        setFire(s, 100, 100, c.timer, 1, c.product, kWater);
        Cell& probe = s.put(101, 100, kWall);
        probe.timer = 1000;

        int turn = 0;
        while (s.material(100, 100) == kFire && turn < 50) {
            ++turn;
            fireTurn(s, 100, 100);
        }
        EXPECT_EQ(turn, c.lastTurn);
        EXPECT_EQ(1000 - probe.timer, c.actingTurns);

        const Cell& end = s.at(100, 100);
        EXPECT_EQ(end.material, c.endMaterial);
        EXPECT_EQ(end.timer, c.endTimer);
        EXPECT_EQ(end.reach, 1); // the fire's reach stays with the cell
        EXPECT_EQ(end.product, 0);
        EXPECT_EQ(end.burning, 0);
        EXPECT_EQ(end.moved, c.endMaterial != 0 ? 1 : 0); // only turning into a product marks the cell
        if (c.endMaterial == 0) {
            EXPECT_EQ(s.w().emissionAt(100, 100), -1);
        }
    }
}

TEST(Fire, PaintedFireActsInThreeTurnsAndGoesOutInTheThird) {
    Scene s;
    s.put(200, 150, kFire);
    EXPECT_EQ(s.at(200, 150).timer, 2);
    EXPECT_EQ(s.at(200, 150).reach, 3);
    s.put(203, 150, kWall); // at the edge of the reach
    s.put(200, 147, kWall);
    s.put(204, 150, kWall); // just beyond it

    const int32_t fireAfter[] = {kFire, kFire, 0, 0};
    const int32_t exposedTimer[] = {-2, -3, -4, -4};
    for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(t + 1);
        s.run();
        EXPECT_EQ(s.material(200, 150), fireAfter[t]);
        EXPECT_EQ(s.at(203, 150).timer, exposedTimer[t]);
        EXPECT_EQ(s.at(200, 147).timer, exposedTimer[t]);
        EXPECT_EQ(s.at(204, 150).timer, -1);
    }
    EXPECT_EQ(s.material(203, 150), kWall); // worn down, never set alight
}

TEST(Fire, WaterCatchesAtOnceAndBecomesSteamInItsFirstTurnAsFire) {
    Scene s;
    setFire(s, 99, 100, 5, 1);
    s.put(100, 100, kWater);
    Cell& probe = s.put(100, 101, kWall);

    fireTurn(s, 99, 100);
    const Cell& c = s.at(100, 100);
    EXPECT_EQ(c.material, kFire);
    EXPECT_EQ(c.timer, 1);
    EXPECT_EQ(c.reach, 1);
    EXPECT_EQ(c.product, kSteam);
    EXPECT_EQ(c.burning, kWater);
    EXPECT_EQ(c.moved, 1);

    fireTurn(s, 100, 100);
    EXPECT_EQ(c.material, kSteam);
    EXPECT_EQ(c.timer, 301);
    EXPECT_EQ(c.moved, 1);
    EXPECT_EQ(probe.timer, -1); // turning into the product is not a turn of acting on neighbours
}

TEST(Fire, SmokeBombEmitsFor160TurnsThenBecomesSmoke) {
    Scene s;
    setFire(s, 99, 100, 1000, 1);
    s.put(100, 100, kGreenSmokeBomb);

    fireTurn(s, 99, 100);
    EXPECT_EQ(s.material(100, 100), kGreenSmokeBomb); // the first exposure only wears it down
    EXPECT_EQ(s.at(100, 100).timer, 0);
    fireTurn(s, 99, 100);
    const Cell& bomb = s.at(100, 100);
    ASSERT_EQ(bomb.material, kFire);
    EXPECT_EQ(bomb.timer, 160);
    EXPECT_EQ(bomb.reach, 1);
    EXPECT_EQ(bomb.product, kGreenSmoke);
    EXPECT_EQ(bomb.burning, kGreenSmokeBomb);

    Cell& above = s.at(100, 99);
    int emissions = 0, turns = 0;
    while (bomb.material == kFire && turns < 500) {
        ++turns;
        above.product = 7;
        above.burning = 8;
        fireTurn(s, 100, 100);
        if (above.material == kGreenSmoke) {
            ++emissions;
            EXPECT_EQ(above.reach, 0);
            EXPECT_EQ(above.product, 0);
            EXPECT_EQ(above.burning, 0);
            // The smoke is put in before the fire acts on its neighbours, so a burning turn exposes it
            // at once; the last turn, in which the bomb becomes smoke itself, does not.
            EXPECT_EQ(above.timer, bomb.material == kFire ? 199 : 200);
        }
        above.material = 0; // the smoke rises away
    }
    EXPECT_EQ(turns, 160);
    EXPECT_EQ(emissions, 160);
    EXPECT_EQ(bomb.material, kGreenSmoke);
    EXPECT_EQ(bomb.timer, 201);
}

TEST(Fire, DynamiteCatchesAtItsThirtyFirstExposureAndLeavesAnExplosion) {
    Scene s;
    setFire(s, 99, 100, 1000, 1);
    const Cell& d = s.put(100, 100, kDynamite);
    for (int i = 1; i <= 30; ++i) {
        fireTurn(s, 99, 100);
        ASSERT_EQ(d.material, kDynamite) << "exposure " << i;
        EXPECT_EQ(d.timer, 30 - i);
    }
    fireTurn(s, 99, 100);
    ASSERT_EQ(d.material, kFire);
    EXPECT_EQ(d.timer, 35);
    EXPECT_EQ(d.reach, 2);
    EXPECT_EQ(d.product, kSmallExplosion);
    EXPECT_EQ(d.burning, kDynamite);

    const Cell& probe = s.put(102, 100, kWall);
    int turns = 0;
    while (d.material == kFire && turns < 100) {
        ++turns;
        fireTurn(s, 100, 100);
    }
    EXPECT_EQ(turns, 35);
    EXPECT_EQ(d.material, kSmallExplosion);
    EXPECT_EQ(d.timer, 101);
    EXPECT_EQ(probe.timer, -1 - 34);
}

struct ExposureCase {
    const char* name;
    int32_t material;
    int32_t timer;
    int32_t material2; // after one exposure
    int32_t timer2;
    int32_t reach2, product2, burning2; // checked when the cell caught fire
};

TEST(Fire, OneExposureWearsDownOrIgnites) {
    const ExposureCase cases[] = {
        {"wall wears further below zero", kWall, -1, kWall, -2, 0, 0, 0},
        {"the most negative timer wraps", kWall, INT32_MIN, kWall, INT32_MAX, 0, 0, 0},
        {"sand with time left", kSand, 3, kSand, 2, 0, 0, 0},
        {"oil at zero catches", kOil, 0, kFire, 1, 4, 0, kOil},
        {"solid wax at zero", kWhiteWax, 0, kFire, 35, 2, kMoltenWhiteWax, kWhiteWax},
        {"molten wax at zero", kMoltenWhiteWax, 0, kFire, 35, 2, kWhiteWax, kMoltenWhiteWax},
        {"swapper loses one", kGreenSmoke, 200, kGreenSmoke, 199, 0, 0, 0},
        {"explosion at zero", kSmallExplosion, 0, kFire, 0, 0, kFire, kSmallExplosion},
        {"unregistered material at zero", kCorrodedFuse, 0, kFire, 0, 0, 0, kCorrodedFuse},
        {"fire at zero is immune", kFire, 0, kFire, 0, 0, 0, 0},
        {"fire with time left is immune", kFire, 7, kFire, 7, 0, 0, 0},
        {"empty space at zero", kEmpty, 0, kEmpty, 0, 0, 0, 0},
        {"empty space with a timer", kEmpty, 3, kEmpty, 3, 0, 0, 0},
    };
    for (const ExposureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        setFire(s, 99, 100, 5, 1);
        Cell& t = s.at(100, 100);
        t.material = c.material;
        t.timer = c.timer;
        fireTurn(s, 99, 100);
        EXPECT_EQ(t.material, c.material2);
        EXPECT_EQ(t.timer, c.timer2);
        const bool caught = c.material != kFire && c.material2 == kFire;
        EXPECT_EQ(t.moved, caught ? 1 : 0);
        if (caught) {
            EXPECT_EQ(t.reach, c.reach2);
            EXPECT_EQ(t.product, c.product2);
            EXPECT_EQ(t.burning, c.burning2);
        }
    }
}

// Any kind-2 material burns like fire, but only fire and empty space are passed over by looks: a fire
// of another material must still never look at its own cell, whatever its reach.
TEST(Fire, AFireOfAnotherMaterialNeverExposesItself) {
    for (const int32_t reach : {1, 2, 3, 6, 50}) {
        SCOPED_TRACE(reach);
        Scene s;
        registerMaterial(s.w(), "Test fire", kBurning, 0, 0, 500, false, 0, 0, 0);
        const int32_t ownFire = s.w().state.count;
        Cell& f = s.at(200, 150);
        f = Cell{ownFire, 5, 0, reach, 0, 0};
        s.at(200 + reach, 150) = Cell{kWall, -1, 0, 0, 0, 0};
        s.at(200, 150 - reach) = Cell{kWall, -1, 0, 0, 0, 0};
        fireStep(s.w(), 200, 150);
        EXPECT_EQ(f.material, ownFire);
        EXPECT_EQ(f.timer, 4); // its own burning down, nothing more
        EXPECT_EQ(s.at(200 + reach, 150).timer, -2);
        EXPECT_EQ(s.at(200, 150 - reach).timer, -2);
    }
}

// How many looks the cell at index `p` of an axis takes from a fire at index `at` of reach `reach`:
// one for each distance 1..reach that lands on it, forwards up to the last index, backwards stopping
// at index 2.
int32_t looksAlongAxis(int32_t at, int32_t reach, int32_t p) {
    int32_t looks = 0;
    for (int32_t k = 1; k <= reach; ++k)
        looks += static_cast<int32_t>(at + k == p) + static_cast<int32_t>(std::max(at - k, 2) == p);
    return looks;
}

// A fire looks at the cells on the four arms of its cross out to its reach, odd or even, and at nothing
// past their ends or off them: far from the edges, and where its reach just fits between it and an
// edge, or just does not.
TEST(Fire, LooksCoverEachArmOfTheCrossExactlyToTheReach) {
    for (const int32_t reach : {1, 2, 3, 4, 5, 6, 7, 50}) {
        for (const int32_t at : {150, 2 + reach, 1 + reach, kGridLast - reach, kGridLast - reach + 1}) {
            SCOPED_TRACE("reach " + std::to_string(reach) + " at " + std::to_string(at));
            Scene s;
            // Walls with a negative countdown along both axes through (at, at) count their looks.
            const int32_t first = std::max(at - reach - 1, 0), last = std::min(at + reach + 1, kGridLast);
            for (int32_t p = first; p <= last; ++p) {
                if (p == at) continue;
                s.at(p, at) = Cell{kWall, -1, 0, 0, 0, 0};
                s.at(at, p) = Cell{kWall, -1, 0, 0, 0, 0};
            }
            const int32_t beside = at < kGridLast ? at + 1 : at - 1;
            s.at(beside, beside) = Cell{kWall, -1, 0, 0, 0, 0};
            setFire(s, at, at, 5, reach);
            fireTurn(s, at, at);
            for (int32_t p = first; p <= last; ++p) {
                if (p == at) continue;
                const int32_t expected = -1 - looksAlongAxis(at, reach, p);
                EXPECT_EQ(s.at(p, at).timer, expected) << "row, column " << p;
                EXPECT_EQ(s.at(at, p).timer, expected) << "column, row " << p;
            }
            EXPECT_EQ(s.at(beside, beside).timer, -1) << "off the arms";
            EXPECT_EQ(s.at(at, at).timer, 4);
        }
    }
}

TEST(Fire, NegativeTimersAreWornDownForeverAndNeverCatch) {
    Scene s;
    setFire(s, 99, 100, 1000, 1);
    s.put(100, 100, kWall);
    for (int i = 0; i < 200; ++i)
        fireTurn(s, 99, 100);
    EXPECT_EQ(s.material(100, 100), kWall);
    EXPECT_EQ(s.at(100, 100).timer, -201);
}

// One axis through (100, 100), for cases that run along a row and again along a column: a position is
// a column on row 100, or a row on column 100.
struct Axis {
    Scene& s;
    bool vertical;
    Cell& at(int32_t pos) const { return vertical ? s.at(100, pos) : s.at(pos, 100); }
    void fireStepAt(int32_t pos) const { fireStep(s.w(), vertical ? 100 : pos, vertical ? pos : 100); }
    const char* name() const { return vertical ? " (row)" : " (column)"; }
};

// Walls along the axis through a fire near the left or top edge; their timers count the exposures.
struct EdgeCase {
    const char* name;
    int32_t firePos;                      // column (or row) of the fire
    std::vector<int32_t> positions;       // columns (or rows) of the walls
    std::vector<int32_t> timersAfterTurn; // wall timers after one turn of reach 3
};

TEST(Fire, LeftwardAndUpwardTargetsStopAtTwo) {
    const EdgeCase cases[] = {
        // From column 1 every leftward target is column 2, which is also the first rightward one.
        {"fire at 1", 1, {0, 2, 3, 4, 5}, {-1, -5, -2, -2, -1}},
        // From column 2 every leftward target is the fire itself.
        {"fire at 2", 2, {0, 1, 3, 4, 5, 6}, {-1, -1, -2, -2, -2, -1}},
        // From column 4 the targets two and three to the left both fall on column 2.
        {"fire at 4", 4, {0, 1, 2, 3, 5}, {-1, -1, -3, -2, -2}},
    };
    for (const bool vertical : {false, true}) {
        for (const EdgeCase& c : cases) {
            Scene s;
            const Axis axis{s, vertical};
            SCOPED_TRACE(std::string(c.name) + axis.name());
            for (int32_t p : c.positions)
                axis.at(p) = Cell{kWall, -1, 0, 0, 0, 0};
            axis.at(c.firePos) = Cell{kFire, 5, 0, 3, 0, 0};
            axis.fireStepAt(c.firePos);
            for (size_t i = 0; i < c.positions.size(); ++i)
                EXPECT_EQ(axis.at(c.positions[i]).timer, c.timersAfterTurn[i]) << "at " << c.positions[i];
        }
    }
}

TEST(Fire, IgnitionAtTheBoundTakesTheTargetsOwnBurnData) {
    Scene s;
    setFire(s, 1, 100, 5, 3);
    s.put(2, 100, kOil);
    fireStep(s.w(), 1, 100);
    const Cell& c = s.at(2, 100);
    EXPECT_EQ(c.material, kFire);
    EXPECT_EQ(c.timer, 1); // caught once; the later hits found fire and left it alone
    EXPECT_EQ(c.reach, 4);
    EXPECT_EQ(c.burning, kOil);
}

// From index 4 with reach 3, index 2 takes two looks: its own and the one aimed at index 1, which lands
// there too. Both count down a burnable cell, and the one that finds its countdown at zero ignites it.
TEST(Fire, LooksPiledOnIndexTwoCountDownAndIgnite) {
    struct Case {
        int32_t timer;
        bool ignites;
        int32_t timerAfter; // of the oil, when it does not ignite
    };
    const Case cases[] = {{3, false, 1}, {2, false, 0}, {1, true, 0}, {0, true, 0}};
    for (const bool vertical : {false, true})
        for (const Case& c : cases) {
            Scene s;
            const Axis axis{s, vertical};
            SCOPED_TRACE(::testing::Message() << "countdown " << c.timer << axis.name());
            axis.at(2) = Cell{kOil, c.timer, 0, 0, 0, 0};
            axis.at(4) = Cell{kFire, 5, 0, 3, 0, 0};
            axis.fireStepAt(4);
            EXPECT_EQ(axis.at(2).material, c.ignites ? kFire : kOil);
            if (c.ignites)
                EXPECT_EQ(axis.at(2).burning, kOil);
            else
                EXPECT_EQ(axis.at(2).timer, c.timerAfter);
        }
}

TEST(Fire, EveryExposureInATickCounts) {
    Scene s;
    s.put(99, 100, kFire);
    s.put(101, 100, kFire);
    s.put(100, 100, kDynamite);
    s.run();
    EXPECT_EQ(s.at(100, 100).timer, 28); // one hit from each side
    s.run(2);
    EXPECT_EQ(s.at(100, 100).timer, 24);
    EXPECT_EQ(s.material(99, 100), 0); // both went out in their third turn
    EXPECT_EQ(s.material(101, 100), 0);
    s.run();
    EXPECT_EQ(s.at(100, 100).timer, 24);
}

TEST(Fire, TargetsAheadOfTheSweepBurnOneTickEarlierThanThoseBehind) {
    Scene s;
    s.put(200, 150, kFire);
    s.put(199, 150, kPlant).timer = 0; // behind the sweep
    s.put(201, 150, kPlant).timer = 0; // ahead of it

    s.run();
    EXPECT_EQ(s.material(199, 150), kFire);
    EXPECT_EQ(s.material(201, 150), kFire);
    EXPECT_EQ(s.at(199, 150).timer, 5);
    EXPECT_EQ(s.at(201, 150).timer, 5);
    EXPECT_EQ(s.at(199, 150).moved, 1); // waits for its visit in the next tick
    EXPECT_EQ(s.at(201, 150).moved, 0); // skipped later in this tick

    s.run();
    EXPECT_EQ(s.at(199, 150).timer, 5);
    EXPECT_EQ(s.at(201, 150).timer, 4);
    s.run();
    EXPECT_EQ(s.at(199, 150).timer, 4);
    EXPECT_EQ(s.at(201, 150).timer, 3);
}

TEST(Fire, StaticCellTurnedToFireByAReactionBurnsInTheSameTurn) {
    Scene s;
    s.put(100, 100, kC4);
    s.put(100, 101, kAcid);
    const Cell& probe = s.put(97, 100, kWall);
    s.run();
    const Cell& c = s.at(100, 100);
    EXPECT_EQ(c.material, kFire);
    EXPECT_EQ(c.timer, 1); // fire's catalogue timer 2, burnt down once already
    EXPECT_EQ(c.reach, 3);
    EXPECT_EQ(c.product, 0);
    EXPECT_EQ(c.burning, 0);
    EXPECT_EQ(probe.timer, -2);
}

// Next to either virus, fire becomes the falling virus. The turn is still the fire's, but the cell no
// longer holds fire, so it neither burns down nor looks at anything.
TEST(Fire, FireTurnedIntoVirusByAReactionDoesNothingMoreThatTurn) {
    for (const int32_t virus : {kStaticVirus, kVirus}) {
        SCOPED_TRACE(virus);
        Scene s;
        s.fill(99, 101, 101, 101, kWall); // a floor, so the new virus stays where it is
        setFire(s, 100, 100, 5, 3);
        s.put(101, 100, virus);
        const Cell& probe = s.put(100, 97, kWall); // within the fire's reach of 3
        const int32_t probeTimer = probe.timer;
        s.run();
        const Cell& c = s.at(100, 100);
        EXPECT_EQ(c.material, kVirus);
        EXPECT_EQ(c.timer, s.w().material(kVirus).timer) << "not burnt down";
        EXPECT_EQ(probe.timer, probeTimer) << "nothing looked at";
    }
}

TEST(Fire, MovingCellTurnedToFireByAReactionMovesInstead) {
    Scene s;
    s.put(200, 100, kOil);
    s.put(201, 100, kStaticVirus);
    const Cell& probe = s.put(200, 106, kWall);
    s.run();
    EXPECT_EQ(s.material(200, 100), 0);
    const Cell& c = s.at(200, 103); // oil's step of 3
    EXPECT_EQ(c.material, kFire);
    EXPECT_EQ(c.timer, 2);
    EXPECT_EQ(probe.timer, -1);
    s.run();
    EXPECT_EQ(c.timer, 1);
    EXPECT_EQ(probe.timer, -2);
}

struct IntervalCase {
    int32_t interval;
    std::vector<int> emittingTurns; // among turns 1..8, the cell above freed after each turn
};

TEST(FireEmission, CountdownSpacesEmissionsByTheInterval) {
    const IntervalCase cases[] = {
        {1, {1, 2, 3, 4, 5, 6, 7, 8}},
        {3, {1, 4, 7}},
        {5, {1, 6}},
        {0, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.interval);
        Scene s;
        setEmission(s.w(), kGreenSmokeBomb, kGreenSmoke, c.interval);
        setFire(s, 100, 100, 1000, 0, 0, kGreenSmokeBomb);
        std::vector<int> emitted;
        for (int turn = 1; turn <= 8; ++turn) {
            fireTurn(s, 100, 100);
            if (s.material(100, 99) == kGreenSmoke) emitted.push_back(turn);
            s.at(100, 99).material = 0;
        }
        EXPECT_EQ(emitted, c.emittingTurns);
    }
}

// The emitted cell takes the emitted material with its catalogue timer and reach, and clears product
// and burning; its mark stays as it was, whatever an earlier occupant left there.
TEST(FireEmission, EmittedCellTakesItsCatalogueFieldsAndKeepsItsMark) {
    for (const uint8_t mark : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(static_cast<int>(mark));
        Scene s;
        setFire(s, 100, 100, 1000, 0, 0, kGreenSmokeBomb);
        Cell& above = s.at(100, 99);
        above = Cell{0, 5, mark, 9, 7, 8}; // empty, with the leftovers of an earlier occupant
        fireTurn(s, 100, 100);
        EXPECT_EQ(above.material, kGreenSmoke);
        EXPECT_EQ(above.timer, s.w().material(kGreenSmoke).timer); // a fire of reach 0 looks at nothing
        EXPECT_EQ(above.reach, s.w().material(kGreenSmoke).reach);
        EXPECT_EQ(above.product, 0);
        EXPECT_EQ(above.burning, 0);
        EXPECT_EQ(above.moved, mark);
    }
}

TEST(FireEmission, BlockedAboveTheCountdownKeepsFalling) {
    Scene s;
    setFire(s, 100, 100, 1000, 0, 0, kGreenSmokeBomb);
    s.put(100, 99, kWall);
    for (int turn = 1; turn <= 3; ++turn)
        fireTurn(s, 100, 100);
    EXPECT_EQ(s.w().emissionAt(100, 100), -3);
    EXPECT_EQ(s.material(100, 99), kWall);
    s.at(100, 99).material = 0;
    fireTurn(s, 100, 100);
    EXPECT_EQ(s.material(100, 99), kGreenSmoke);
    EXPECT_EQ(s.w().emissionAt(100, 100), 0); // reset to the interval 1, then lowered
}

TEST(FireEmission, CountdownIsNotResetWhenTheFireBecomesItsProduct) {
    Scene s;
    setFire(s, 100, 100, 1, 0, kGreenSmoke, kGreenSmokeBomb);
    s.put(100, 99, kWall);
    s.w().emissionAt(100, 100) = 7;
    fireTurn(s, 100, 100);
    EXPECT_EQ(s.material(100, 100), kGreenSmoke);
    EXPECT_EQ(s.w().emissionAt(100, 100), 6);
}

TEST(FireEmission, TheTurnOfTheProductStillEmits) {
    Scene s;
    setFire(s, 100, 100, 1, 0, kGreenSmoke, kGreenSmokeBomb);
    fireTurn(s, 100, 100);
    EXPECT_EQ(s.material(100, 100), kGreenSmoke);
    EXPECT_EQ(s.material(100, 99), kGreenSmoke);
}

TEST(FireEmission, GoingOutResetsTheCountdownAndEmitsNothing) {
    Scene s;
    setFire(s, 100, 100, 0, 0, kGreenSmoke, kGreenSmokeBomb);
    s.w().emissionAt(100, 100) = 7;
    fireTurn(s, 100, 100);
    EXPECT_EQ(s.material(100, 100), 0);
    EXPECT_EQ(s.material(100, 99), 0);
    EXPECT_EQ(s.w().emissionAt(100, 100), -1); // 0, then lowered by the same turn
}

TEST(FireEmission, FireWithNothingBurningNeverEmits) {
    Scene s;
    s.put(100, 100, kFire); // painted: burning 0
    s.run(3);
    EXPECT_EQ(s.material(100, 99), 0);
    EXPECT_EQ(s.material(100, 100), 0);
}

TEST(FireEmission, FireInRowOneEmitsIntoRowZeroWhichThenBlocks) {
    Scene s;
    setFire(s, 100, 1, 50, 1, 0, kGreenSmokeBomb);
    s.run();
    EXPECT_EQ(s.material(100, 0), kGreenSmoke);
    EXPECT_EQ(s.at(100, 0).timer, 200); // row 0 lies beyond every upward target
    EXPECT_EQ(s.w().emissionAt(100, 1), 0);
    s.run(3);
    EXPECT_EQ(s.material(100, 0), kGreenSmoke); // never swept, so it never rises away
    EXPECT_EQ(s.at(100, 0).timer, 200);
    EXPECT_EQ(s.w().emissionAt(100, 1), -3); // no emission since the first
    EXPECT_EQ(s.at(100, 1).timer, 46);
}

} // namespace
} // namespace granulix::testing
