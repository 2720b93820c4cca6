// Painting and the mouse: the brush stamp, its rings and bounds, and the mouse handlers' World writes.
#include "scene.h"

#include "simulation/brush.h"
#include "simulation/input.h"
#include "world/helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <utility>
#include <vector>

namespace granulix {
namespace {

// Every ring point of a brush of `radius` rings around (cx, cy), in the order the stamp is defined:
// ring by ring outwards, each ring by rising angle from 0 to 360 inclusive. Points repeat (angle 360
// is angle 0, and small rings round several angles to one cell) and may lie outside the grid; the
// caller decides which to keep. The brush itself writes each distinct cell once, from precomputed rings;
// this walk is the definition the tests hold it to.
template <class Visit> void forEachRingPoint(int32_t cx, int32_t cy, int32_t radius, Visit&& visit) {
    const int32_t rings = std::min(radius, kMaxBrushRadius);
    for (int32_t ring = 1; ring <= rings; ++ring) {
        const int32_t angleStep = 360 / (10 * ring);
        for (int32_t angle = 0; angle <= 360; angle += angleStep)
            visit(ringPoint(cx, cy, angle, ring));
    }
}

using testing::Scene;
using Offset = std::pair<int64_t, int64_t>;

// The ring offsets of the first two rings, in the order the brush visits them (angle 0 is straight down).
const std::vector<Offset> kRing1 = {{0, 1},   {1, 1},  {1, 0},  {1, 0},  {1, -1}, {0, -1},
                                    {-1, -1}, {-1, 0}, {-1, 0}, {-1, 1}, {0, 1}};
const std::vector<Offset> kRing2 = {{0, 2},   {1, 2},  {1, 2},  {2, 1},  {2, 1},   {2, 0},   {2, -1},
                                    {2, -1},  {1, -2}, {1, -2}, {0, -2}, {-1, -2}, {-1, -2}, {-2, -1},
                                    {-2, -1}, {-2, 0}, {-2, 1}, {-2, 1}, {-1, 2},  {-1, 2},  {0, 2}};

// A scene ready to paint: the surface's memory is recorded as after the first frame, so the brush can
// draw its centre pixel.
struct PaintScene : Scene {
    PaintScene() {
        lockSurface(pixels, surface);
        unlockSurface(pixels);
    }
    void paint(int32_t x, int32_t y, int32_t material, int32_t radius, bool right = false) {
        world->state.selectedMaterial = material;
        world->state.brushRadius = radius;
        mouseMove(*world, x, y);
        mouseDown(*world, right);
        brushStamp(*world, pixels);
        mouseUp(*world);
    }
    std::set<Offset> occupied() const {
        std::set<Offset> cells;
        for (int32_t x = 0; x < kGridSize; ++x)
            for (int32_t y = 0; y < kGridSize; ++y)
                if (world->cell(x, y).material != 0) cells.insert({x, y});
        return cells;
    }
};

std::set<Offset> around(int64_t cx, int64_t cy, const std::vector<std::vector<Offset>>& rings) {
    std::set<Offset> cells = {{cx, cy}};
    for (const auto& ring : rings)
        for (auto [dx, dy] : ring)
            cells.insert({cx + dx, cy + dy});
    return cells;
}

TEST(Brush, RadiusOneStampsCentreAndNeighboursWithCatalogueTimerAndReach) {
    struct Case {
        int32_t material;
        int32_t timer, reach; // as the catalogue lists them
        uint32_t color;
    };
    for (const Case& c :
         {Case{kSand, -1, 0, makeColor(248, 205, 33)}, Case{kFire, 2, 3, makeColor(198, 20, 0)},
          Case{kOil, 0, 4, makeColor(103, 44, 50)}}) {
        SCOPED_TRACE(c.material);
        PaintScene s;
        s.at(101, 101).product = 9; // a leftover the brush must not touch
        s.at(101, 101).burning = 5;
        s.at(101, 101).moved = 1;
        s.paint(100, 100, c.material, 1);

        EXPECT_EQ(s.occupied(), around(100, 100, {kRing1}));
        for (const auto& [x, y] : s.occupied()) {
            const Cell& cell = s.at(static_cast<int32_t>(x), static_cast<int32_t>(y));
            EXPECT_EQ(cell.material, c.material);
            EXPECT_EQ(cell.timer, c.timer);
            EXPECT_EQ(cell.reach, c.reach);
        }
        EXPECT_EQ(s.at(101, 101).product, 9);
        EXPECT_EQ(s.at(101, 101).burning, 5);
        EXPECT_EQ(s.at(101, 101).moved, 1);
        // Only the centre is drawn at once; ring points wait for the next frame.
        EXPECT_EQ(s.surface.pixel(100, 100), c.color);
        EXPECT_EQ(s.surface.pixel(101, 100), 0u);
        EXPECT_EQ(s.surface.pixel(100, 101), 0u);
    }
}

TEST(Brush, RingPointsComeInAngleOrderRingByRing) {
    std::vector<Offset> visited;
    forEachRingPoint(500, 400, 2, [&](GridPoint p) { visited.push_back({p.x - 500, p.y - 400}); });
    std::vector<Offset> expected = kRing1;
    expected.insert(expected.end(), kRing2.begin(), kRing2.end());
    EXPECT_EQ(visited, expected);
}

TEST(Brush, PointsPerStampFollowTheAngleSteps) {
    const std::pair<int32_t, int> kCases[] = {{0, 0},   {1, 11},    {2, 32},    {4, 104},
                                              {8, 381}, {16, 1559}, {24, 4087}, {32, 6975}};
    for (auto [radius, points] : kCases) {
        SCOPED_TRACE(radius);
        int visits = 0;
        std::set<Offset> distinct = {{300, 300}};
        forEachRingPoint(300, 300, radius, [&](GridPoint p) {
            ++visits;
            distinct.insert({p.x, p.y});
        });
        EXPECT_EQ(visits, points);

        // The stamp writes exactly those points and the centre.
        PaintScene s;
        s.paint(300, 300, kWater, radius);
        EXPECT_EQ(s.occupied(), distinct);
    }
}

TEST(Brush, RingsAreCappedSoAHugeRadiusStillEnds) {
    PaintScene capped;
    capped.paint(400, 400, kSand, kMaxBrushRadius);
    EXPECT_EQ(capped.material(400, 400 + kMaxBrushRadius), kSand) << "the last ring is stamped";
    EXPECT_EQ(capped.material(400, 401 + kMaxBrushRadius), 0);
    for (int32_t radius : {37, 1000, INT_MAX}) {
        SCOPED_TRACE(radius);
        PaintScene s;
        s.paint(400, 400, kSand, radius);
        EXPECT_EQ(s.occupied(), capped.occupied());
    }
    int visits = 0;
    forEachRingPoint(400, 400, INT_MAX, [&](GridPoint) { ++visits; });
    EXPECT_GT(visits, 6975);
}

TEST(Brush, RightButtonPaintsCloudsThatRainTheSelectedMaterial) {
    for (auto [selected, product] : {std::pair{kOil, kOil}, {kEmpty, kEmpty}, {kWater, kWater}}) {
        SCOPED_TRACE(selected);
        PaintScene s;
        s.paint(150, 60, selected, 1, /*right=*/true);
        EXPECT_EQ(s.occupied(), around(150, 60, {kRing1}));
        for (const auto& [x, y] : s.occupied()) {
            const Cell& cell = s.at(static_cast<int32_t>(x), static_cast<int32_t>(y));
            EXPECT_EQ(cell.material, kCloud);
            EXPECT_EQ(cell.product, product);
            EXPECT_EQ(cell.timer, -1);
        }
        EXPECT_EQ(s.surface.pixel(150, 60), makeColor(63, 63, 63));
    }
}

TEST(Brush, EraserEmptiesCellsAndBlacksOutTheCentre) {
    PaintScene s;
    s.fill(40, 40, 60, 60, kFire); // a timer and a reach to clear
    s.run();                       // draws the fire
    ASSERT_EQ(s.surface.pixel(50, 50), s.color(kFire));
    s.paint(50, 50, kEmpty, 1);
    for (auto [dx, dy] : kRing1) {
        const Cell& cell = s.at(static_cast<int32_t>(50 + dx), static_cast<int32_t>(50 + dy));
        EXPECT_EQ(cell.material, 0);
        EXPECT_EQ(cell.timer, 0);
        EXPECT_EQ(cell.reach, 0);
    }
    EXPECT_EQ(s.at(50, 50).material, 0);
    EXPECT_EQ(s.surface.pixel(50, 50), 0u);
    EXPECT_EQ(s.surface.pixel(51, 50), s.color(kFire)); // ring points are not drawn at once
    EXPECT_EQ(s.at(52, 50).material, kFire);
}

TEST(Brush, CursorAtOrLeftOfTheEdgeStampsTheCornerAndOnlyInnerRingPoints) {
    struct Case {
        int32_t mouseX, mouseY, radius;
        std::set<Offset> cells;
    };
    const Case kCases[] = {
        {0, 0, 1, {{0, 0}, {1, 1}}},
        {-5, -3, 1, {{0, 0}, {1, 1}}}, // a left-button drag past the corner
        {-5, 10, 1, {{0, 10}, {1, 9}, {1, 10}, {1, 11}}},
        {0, 0, 2, {{0, 0}, {1, 1}, {1, 2}, {2, 1}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.mouseX << "," << c.mouseY << " r" << c.radius);
        PaintScene s;
        s.paint(c.mouseX, c.mouseY, kSand, c.radius);
        EXPECT_EQ(s.occupied(), c.cells);
        const auto [cx, cy] = *c.cells.begin();
        EXPECT_EQ(s.surface.pixel(static_cast<int32_t>(cx), static_cast<int32_t>(cy)), s.color(kSand));
    }
}

TEST(Brush, DragsBeyondTheGridNeverWriteOutsideIt) {
    // Cells that only ring offsets up and to the left reach from the far corner.
    std::set<Offset> cornerRings;
    for (const auto* ring : {&kRing1, &kRing2})
        for (auto [dx, dy] : *ring)
            if (dx <= 0 && dy <= 0) cornerRings.insert({1000 + dx, 1000 + dy});
    struct Case {
        int32_t mouseX, mouseY;
        Offset centre;
    };
    const Case kCases[] = {{5000, 5000, {1000, 1000}},       {99999, 99999, {1000, 1000}},
                           {1000000, 1000000, {1000, 1000}}, {INT_MAX, INT_MAX, {1000, 1000}},
                           {5000, 200, {1000, 200}},         {-1000000, 1000000, {0, 1000}},
                           {1000000, -1000000, {1000, 0}},   {INT_MIN, INT_MIN, {0, 0}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.mouseX << "," << c.mouseY);
        PaintScene s;
        const auto reactions = s.world->reactions;
        s.paint(c.mouseX, c.mouseY, kSand, 2);
        const std::set<Offset> cells = s.occupied();
        // The centre, and the ring points that lie on the grid past its first row and column; a write
        // past an edge would land in another column and show here as a cell too many.
        std::set<Offset> inside = {c.centre};
        for (const auto* ring : {&kRing1, &kRing2})
            for (auto [dx, dy] : *ring) {
                const Offset point{c.centre.first + dx, c.centre.second + dy};
                if (point.first >= 1 && point.first <= 1000 && point.second >= 1 && point.second <= 1000)
                    inside.insert(point);
            }
        EXPECT_EQ(cells, inside);
        if (c.centre == Offset{1000, 1000}) {
            std::set<Offset> expected = cornerRings;
            expected.insert({1000, 1000});
            EXPECT_EQ(cells, expected);
        }
        EXPECT_EQ(s.world->reactions, reactions); // the array after the grid is untouched
        EXPECT_EQ(s.world->mouseX, c.mouseX);
        EXPECT_EQ(s.world->mouseY, c.mouseY);
    }
    // The widest brush at the far corner stays inside as well.
    PaintScene s;
    s.paint(20000, 20000, kSand, kMaxBrushRadius);
    for (const auto& [x, y] : s.occupied())
        EXPECT_TRUE(x > 1000 - 37 && y > 1000 - 37);
}

TEST(Brush, StampKeepsTheFieldsItDoesNotPaint) {
    PaintScene s;
    Cell& cell = s.at(70, 80);
    cell = Cell{kOil, 0, 1, 4, 12, 7};
    s.world->emissionAt(70, 80) = 5;

    // A cloud takes the selected material as its product; the mark and the burning material stay.
    s.paint(70, 80, kGunpowder, 0, /*right=*/true);
    EXPECT_EQ(cell.material, kCloud);
    EXPECT_EQ(cell.product, kGunpowder);
    EXPECT_EQ(cell.moved, 1);
    EXPECT_EQ(cell.burning, 7);

    // Sand over the cloud keeps the cloud's product.
    s.paint(70, 80, kSand, 0);
    EXPECT_EQ(cell.material, kSand);
    EXPECT_EQ(cell.timer, -1);
    EXPECT_EQ(cell.reach, 0);
    EXPECT_EQ(cell.product, kGunpowder);
    EXPECT_EQ(cell.moved, 1);
    EXPECT_EQ(cell.burning, 7);
    EXPECT_EQ(s.world->emissionAt(70, 80), 5);
}

TEST(Brush, StampCellWritesOneCell) {
    Scene s;
    s.w().state.selectedMaterial = kAcid;
    stampCell(s.w(), 0, 1000, kCloud);
    EXPECT_EQ(s.at(0, 1000).material, kCloud);
    EXPECT_EQ(s.at(0, 1000).product, kAcid);
    stampCell(s.w(), 1000, 0, kSpirit);
    EXPECT_EQ(s.at(1000, 0).material, kSpirit);
    EXPECT_EQ(s.at(1000, 0).timer, 2); // spirit withstands two exposures
    EXPECT_EQ(s.at(1000, 0).reach, 1);
    EXPECT_EQ(s.at(1000, 0).product, 0);
}

TEST(Brush, PausedWorldStillTakesTheStamp) {
    PaintScene s;
    s.w().paused = 1;
    s.paint(100, 100, kSand, 1);
    EXPECT_EQ(s.occupied(), around(100, 100, {kRing1}));
    s.run(3);
    EXPECT_EQ(s.occupied(), around(100, 100, {kRing1})); // drawn, not moved
    EXPECT_EQ(s.surface.pixel(100, 101), s.color(kSand));
    s.w().paused = 0;
    s.run();
    EXPECT_NE(s.occupied(), around(100, 100, {kRing1}));
}

TEST(Brush, NothingHappensWithoutAHeldButton) {
    PaintScene s;
    s.w().state.selectedMaterial = kSand;
    mouseMove(s.w(), 100, 100);
    brushStamp(s.w(), s.pixels);
    EXPECT_TRUE(s.occupied().empty());
    EXPECT_EQ(s.surface.pixel(100, 100), 0u);
}

TEST(Mouse, ButtonsSwitchPaintingAndTheLastPressDecidesTheMaterial) {
    Scene s;
    World& w = s.w();
    mouseDown(w, false);
    EXPECT_EQ(w.state.painting, 1);
    EXPECT_EQ(w.state.rightButton, 0);
    mouseDown(w, true); // a second button while the first is held
    EXPECT_EQ(w.state.painting, 1);
    EXPECT_EQ(w.state.rightButton, 1);
    mouseUp(w); // one release ends painting, though the first button is still down
    EXPECT_EQ(w.state.painting, 0);
    EXPECT_EQ(w.state.rightButton, 1);
    mouseUp(w);
    EXPECT_EQ(w.state.painting, 0);
    mouseDown(w, false);
    EXPECT_EQ(w.state.rightButton, 0);
}

TEST(Mouse, MoveRecordsTheCursorAndNamesTheMaterialUnderIt) {
    Scene s;
    s.put(30, 40, kWater);
    s.put(1000, 1000, kArmour);
    s.put(0, 40, kSand);
    s.put(30, 0, kSand);
    struct Case {
        int32_t x, y;
        const char* name; // nullptr: the read-out keeps its text
    };
    const Case kCases[] = {
        {30, 40, "Voda"},       {31, 40, ""},
        {1000, 1000, "Pancíř"}, {0, 40, nullptr},
        {30, 0, nullptr},       {-5, 40, nullptr},
        {30, -5, nullptr},      {1001, 40, nullptr},
        {30, 1001, nullptr},    {INT_MAX, INT_MAX, nullptr},
        {INT_MIN, 7, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        const std::string* name = mouseMove(s.w(), c.x, c.y);
        EXPECT_EQ(s.w().mouseX, c.x);
        EXPECT_EQ(s.w().mouseY, c.y);
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr);
        } else {
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(*name, c.name);
        }
    }
}

} // namespace
} // namespace granulix
