// Explosions: two shrinking rings of fire per turn around the cell, sparing armour, then the countdown.
#include "scene.h"
#include "simulation/explosion.h"
#include "simulation/fire.h"
#include "world/helpers.h"
#include "world/rings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

namespace granulix::testing {
namespace {

using Point = std::pair<int64_t, int64_t>;

// The distinct cells of one ring as the explosion places it: 361 whole-degree angles.
std::set<Point> ring(int32_t cx, int32_t cy, int32_t r) {
    std::set<Point> points;
    for (int32_t a = 0; a <= 360; ++a) {
        const GridPoint p = ringPoint(cx, cy, a, r);
        points.insert({p.x, p.y});
    }
    return points;
}

// What one turn with outer radius t should write: both rings, without points off the grid, in row 0 or
// column 0, and without the centre.
std::set<Point> expectedTurn(int32_t cx, int32_t cy, int32_t t) {
    std::set<Point> points;
    for (int32_t r : {t, t - 1})
        for (const Point& p : ring(cx, cy, r))
            if (p.first > 0 && p.second > 0 && p.first <= kGridLast && p.second <= kGridLast &&
                p != Point{cx, cy})
                points.insert(p);
    return points;
}

std::set<Point> neighbours(int32_t cx, int32_t cy) {
    std::set<Point> points;
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0) points.insert({cx + dx, cy + dy});
    return points;
}

// Calls f(x, y, cell) for every grid cell within `margin` of the centre.
template <typename F> void forWindow(Scene& s, int32_t cx, int32_t cy, int32_t margin, F f) {
    for (int32_t x = std::max(0, cx - margin); x <= std::min(kGridLast, cx + margin); ++x)
        for (int32_t y = std::max(0, cy - margin); y <= std::min(kGridLast, cy + margin); ++y)
            f(x, y, s.at(x, y));
}

// The cells that hold fresh ring fire.
std::set<Point> ringFire(Scene& s, int32_t cx, int32_t cy, int32_t margin) {
    std::set<Point> points;
    forWindow(s, cx, cy, margin, [&](int32_t x, int32_t y, const Cell& c) {
        if (c.material == kFire && c.timer == kRingTimer) points.insert({x, y});
    });
    return points;
}

Cell& putExplosion(Scene& s, int32_t x, int32_t y, int32_t material, int32_t timer) {
    Cell& c = s.put(x, y, material);
    c.timer = timer;
    return c;
}

TEST(Explosion, RingOfRadiusOneIsTheEightNeighbours) {
    EXPECT_EQ(ring(100, 100, 1), neighbours(100, 100));
}

TEST(Explosion, RingOfRadiusTwoIsSixteenCells) {
    // The 5 x 5 border without its corners, which round inwards to the diagonal neighbours.
    std::set<Point> expected;
    for (int32_t dx = -2; dx <= 2; ++dx)
        for (int32_t dy = -2; dy <= 2; ++dy) {
            const int32_t ax = std::abs(dx), ay = std::abs(dy);
            if ((std::max(ax, ay) == 2 && ax + ay < 4) || (ax == 1 && ay == 1))
                expected.insert({100 + dx, 100 + dy});
        }
    ASSERT_EQ(expected.size(), 16u);
    EXPECT_EQ(ring(100, 100, 2), expected);
}

TEST(Explosion, NoRingCoversMoreThan360Cells) {
    for (int32_t r = 1; r <= 301; ++r)
        EXPECT_LE(explosionRing(r).size(), 360u) << "radius " << r;
}

TEST(Explosion, ATurnWritesBothRingsAsFreshFireAndCountsDown) {
    for (const int32_t t : {2, 3, 10, 59, 60, 101, 201, 301}) {
        SCOPED_TRACE(t);
        Scene s;
        const Cell& centre = putExplosion(s, 500, 500, kLargeExplosion, t);
        explosionStep(s.w(), 500, 500);

        EXPECT_EQ(ringFire(s, 500, 500, t + 1), expectedTurn(500, 500, t));
        int stray = 0;
        forWindow(s, 500, 500, t + 1, [&](int32_t x, int32_t y, const Cell& c) {
            if (x == 500 && y == 500) return;
            const bool ok =
                c.material == 0 || (c.material == kFire && c.timer == kRingTimer && c.reach == kRingReach &&
                                    c.product == 0 && c.burning == 0 && c.moved == 0);
            if (!ok) ++stray;
        });
        EXPECT_EQ(stray, 0);
        EXPECT_EQ(centre.material, kLargeExplosion);
        EXPECT_EQ(centre.timer, t - 1);
    }
}

TEST(Explosion, RadiusTwoThenOneFillTheSquareAroundTheCentre) {
    Scene s;
    const Cell& centre = putExplosion(s, 100, 100, kSmallExplosion, 2);
    explosionStep(s.w(), 100, 100);
    std::set<Point> square; // 5 x 5 without its corners and without the centre
    for (int32_t dx = -2; dx <= 2; ++dx)
        for (int32_t dy = -2; dy <= 2; ++dy)
            if ((dx != 0 || dy != 0) && std::abs(dx) + std::abs(dy) < 4) square.insert({100 + dx, 100 + dy});
    EXPECT_EQ(ringFire(s, 100, 100, 3), square);
    EXPECT_EQ(centre.material, kSmallExplosion);
    EXPECT_EQ(centre.timer, 1);
    explosionStep(s.w(), 100, 100);
    EXPECT_EQ(centre.material, 0);
}

TEST(Explosion, FinalTurnLeavesTheCentreToTheCountdown) {
    for (const int32_t t : {1, 0, -3}) {
        SCOPED_TRACE(t);
        Scene s;
        Cell& centre = putExplosion(s, 100, 100, kSmallExplosion, t);
        centre.product = 5;
        centre.burning = 7;
        explosionStep(s.w(), 100, 100);

        const std::set<Point> written = ringFire(s, 100, 100, 6);
        EXPECT_EQ(written, expectedTurn(100, 100, t));
        if (t >= 0) { // radius 0 is the centre, -1 the neighbours
            EXPECT_EQ(written, neighbours(100, 100));
        }
        EXPECT_EQ(centre.material, 0);
        EXPECT_EQ(centre.product, 0);
        EXPECT_EQ(centre.burning, 0);
        EXPECT_EQ(centre.timer, t - 1);
        int emptyWithRingTimer = 0;
        forWindow(s, 100, 100, 6, [&](int32_t, int32_t, const Cell& c) {
            if (c.material == 0 && c.timer == kRingTimer) ++emptyWithRingTimer;
        });
        EXPECT_EQ(emptyWithRingTimer, 0);
    }
}

TEST(Explosion, ArmourSurvivesUntouched) {
    Scene s;
    putExplosion(s, 200, 150, kSmallExplosion, 5);
    Cell& outer = s.put(205, 150, kArmour); // radius 5, to the right
    Cell& inner = s.put(200, 146, kArmour); // radius 4, upwards
    for (Cell* c : {&outer, &inner}) {
        c->reach = 3;
        c->product = 7;
        c->burning = 2;
    }
    s.put(200, 155, kWall); // radius 5, downwards
    explosionStep(s.w(), 200, 150);

    for (const Cell* c : {&outer, &inner}) {
        EXPECT_EQ(c->material, kArmour);
        EXPECT_EQ(c->timer, -1);
        EXPECT_EQ(c->reach, 3);
        EXPECT_EQ(c->product, 7);
        EXPECT_EQ(c->burning, 2);
    }
    EXPECT_EQ(s.material(200, 155), kFire);
    std::set<Point> expected = expectedTurn(200, 150, 5);
    expected.erase({205, 150});
    expected.erase({200, 146});
    EXPECT_EQ(ringFire(s, 200, 150, 6), expected);
}

TEST(Explosion, ExplosivesHitByARingBecomePlainFire) {
    Scene s;
    putExplosion(s, 200, 150, kSmallExplosion, 5);
    s.put(205, 150, kDynamite);
    s.put(195, 150, kC4);
    s.put(200, 155, kSemtex);
    putExplosion(s, 200, 146, kMediumExplosion, 50);
    s.at(205, 150).product = kSmallExplosion; // as if it were already burning
    s.at(205, 150).burning = kDynamite;
    s.at(195, 150).product = kMediumExplosion;
    s.at(195, 150).burning = kC4;
    explosionStep(s.w(), 200, 150);

    for (const Point& p : {Point{205, 150}, Point{195, 150}, Point{200, 155}, Point{200, 146}}) {
        SCOPED_TRACE(::testing::Message() << p.first << "," << p.second);
        const Cell& c = s.at(static_cast<int32_t>(p.first), static_cast<int32_t>(p.second));
        EXPECT_EQ(c.material, kFire);
        EXPECT_EQ(c.timer, kRingTimer);
        EXPECT_EQ(c.reach, kRingReach);
        EXPECT_EQ(c.product, 0);
        EXPECT_EQ(c.burning, 0);
    }
    // The former dynamite burns for eleven turns and goes out without exploding.
    Cell& d = s.at(205, 150);
    int turns = 0;
    while (d.material == kFire && turns < 50) {
        ++turns;
        d.moved = 0;
        fireStep(s.w(), 205, 150);
    }
    EXPECT_EQ(turns, 11);
    EXPECT_EQ(d.material, 0);
}

TEST(Explosion, RingsLeaveMarksAndEmissionCountdownsAlone) {
    Scene s;
    putExplosion(s, 200, 150, kSmallExplosion, 5);
    s.at(205, 150).moved = 1;
    s.w().emissionAt(205, 150) = 5;
    s.w().emissionAt(195, 150) = -9;
    explosionStep(s.w(), 200, 150);
    EXPECT_EQ(s.material(205, 150), kFire);
    EXPECT_EQ(s.at(205, 150).moved, 1);
    EXPECT_EQ(s.at(195, 150).moved, 0);
    EXPECT_EQ(s.w().emissionAt(205, 150), 5);
    EXPECT_EQ(s.w().emissionAt(195, 150), -9);
}

TEST(Explosion, PointsOffTheEdgesAreDroppedAndTheRestDrawn) {
    struct Centre {
        int32_t x, y;
    };
    for (const Centre c :
         {Centre{3, 150}, Centre{150, 2}, Centre{1, 1}, Centre{2, 4}, Centre{998, 998}, Centre{1000, 500}}) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        Scene s;
        // Walls in column 0 and row 0 would turn to fire if a ring wrote there.
        for (int32_t i = 0; i <= 20; ++i) {
            s.put(0, std::clamp(c.y - 10 + i, 0, kGridLast), kWall);
            s.put(std::clamp(c.x - 10 + i, 0, kGridLast), 0, kWall);
        }
        putExplosion(s, c.x, c.y, kSmallExplosion, 6);
        explosionStep(s.w(), c.x, c.y);

        const std::set<Point> expected = expectedTurn(c.x, c.y, 6);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(ringFire(s, c.x, c.y, 8), expected);
        int edgeWalls = 0;
        forWindow(s, c.x, c.y, 8, [&](int32_t x, int32_t y, const Cell& cell) {
            if ((x == 0 || y == 0) && cell.material == kWall && cell.timer == -1) ++edgeWalls;
            if (x == 0 || y == 0) {
                EXPECT_NE(cell.material, kFire) << x << "," << y;
            }
        });
        if (c.x <= 8 || c.y <= 8) {
            EXPECT_GT(edgeWalls, 0);
        }
    }
}

TEST(Explosion, WholeExplosionLeavesTheNearestGapsAtTwentyFourAndTwentyTwo) {
    Scene s;
    const int32_t cx = 212, cy = 152;
    const Cell& centre = putExplosion(s, cx, cy, kSmallExplosion, 101);
    int turns = 0;
    while (centre.material == kSmallExplosion && turns < 500) {
        ++turns;
        explosionStep(s.w(), cx, cy);
    }
    EXPECT_EQ(turns, 101);
    EXPECT_EQ(centre.material, 0); // the centre itself is never written

    const Point gaps[] = {{24, 22}, {-24, 22}, {24, -22}, {-24, -22},
                          {22, 24}, {-22, 24}, {22, -24}, {-22, -24}};
    for (const Point& g : gaps)
        EXPECT_EQ(s.material(cx + static_cast<int32_t>(g.first), cy + static_cast<int32_t>(g.second)), 0)
            << g.first << "," << g.second;

    // Every cell nearer to the centre than those gaps was written.
    const int64_t gapDistance = 24 * 24 + 22 * 22;
    int unwritten = 0;
    for (int32_t dx = -33; dx <= 33; ++dx)
        for (int32_t dy = -33; dy <= 33; ++dy)
            if ((dx != 0 || dy != 0) && dx * dx + dy * dy < gapDistance &&
                s.material(cx + dx, cy + dy) != kFire)
                ++unwritten;
    EXPECT_EQ(unwritten, 0);
}

TEST(Explosion, RingFireAheadOfTheSweepBurnsInTheSameTick) {
    Scene s;
    putExplosion(s, 200, 150, kSmallExplosion, 3);
    s.run();
    // Ahead: a later column, or lower in the same column.
    EXPECT_EQ(s.material(203, 150), kFire);
    EXPECT_EQ(s.at(203, 150).timer, kRingTimer - 1);
    EXPECT_EQ(s.at(200, 153).timer, kRingTimer - 1);
    // Behind: an earlier column, or higher in the same column.
    EXPECT_EQ(s.material(197, 150), kFire);
    EXPECT_EQ(s.at(197, 150).timer, kRingTimer);
    EXPECT_EQ(s.at(200, 147).timer, kRingTimer);
}

// Ring fire within reach of the explosion wears its countdown down, a look at a time, so its rings
// shrink faster than one radius a tick. The look that finds the countdown at zero sets the cell on fire
// with no time to burn, and it goes out at its next turn without the last turn of rings (radii 1 and
// 0): the ring of radius 1 is drawn once, by the turn of radii 2 and 1, where a full life draws it twice.
TEST(Explosion, ItsOwnRingFireEndsItWithoutItsLastRings) {
    Scene s;
    const int32_t cx = 200, cy = 150;
    const Cell& centre = putExplosion(s, cx, cy, kSmallExplosion, 40);
    // On the ring of radius 1 only, and behind the sweep: fresh ring fire there keeps its full
    // countdown until the next tick, so each tick that ends with it there is a tick that drew it.
    const Cell& besideCentre = s.at(cx - 1, cy);
    int ticks = 0;
    bool caught = false;
    int radiusOneDrawn = 0;
    while (centre.material != 0 && ticks < 100) {
        s.run();
        ++ticks;
        caught |= centre.material == kFire && centre.burning == kSmallExplosion;
        if (besideCentre.material == kFire && besideCentre.timer == kRingTimer) ++radiusOneDrawn;
    }
    EXPECT_LT(ticks, 40) << "worn down faster than one radius a tick";
    EXPECT_TRUE(caught) << "ends as fire, not by its own countdown";
    EXPECT_EQ(centre.material, 0);
    EXPECT_EQ(radiusOneDrawn, 1);
}

TEST(Explosion, DynamiteBurntOutExplodesThroughTheTick) {
    Scene s;
    Cell& d = s.put(200, 150, kDynamite);
    ignite(s.w(), d);
    d.timer = 1;
    d.moved = 0;
    s.run(); // the fire becomes the explosion, marked
    EXPECT_EQ(d.material, kSmallExplosion);
    EXPECT_EQ(d.timer, 101);
    s.run(); // skipped for its mark
    EXPECT_EQ(s.material(200 + 101, 150), 0);
    s.run(); // first rings: radii 101 and 100
    EXPECT_EQ(s.material(200 + 101, 150), kFire);
    EXPECT_EQ(s.material(200, 150 - 100), kFire);
    EXPECT_EQ(s.material(200, 150 - 99), 0);
    EXPECT_EQ(d.material, kSmallExplosion);
}

} // namespace
} // namespace granulix::testing
