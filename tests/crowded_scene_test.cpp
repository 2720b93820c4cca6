// A long run of a crowded field on the core alone: every cell keeps a material number, and nothing is
// written beyond what the farthest ring or move of a cell under the surface can reach.
#include "paintable.h"
#include "scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace granulix::testing {
namespace {

// Every paintable material in a crowded field with fires, explosions of every size and clouds raining a
// mix of materials, repainted every few hundred ticks as a user would. A long run must keep every cell a
// valid material and never reach past what the rings and moves of cells under the surface can reach.
TEST(CrowdedScene, LongRunKeepsEveryCellValid) {
    const int32_t rain[] = {kWater,     kSand,   kPropane, kNapalm, kDynamite, kGreenSmokeBomb,
                            kOxygen,    kVirus,  kAcid,    kEmpty,  kFirework, kWhitePhosphorus,
                            kGunpowder, kSpirit, kC4,      kOil};
    constexpr int32_t kPaintableCount = static_cast<int32_t>(std::size(kPaintable));
    Scene s;
    s.w().state.rainThreshold = 30;

    const auto paint = [&](int32_t round) {
        // Blocks of 40 x 30 cells, eight to a row, each followed by a strip of fire; every round shifts
        // them and changes which materials meet.
        const int32_t dx = (round * 7) % 13, dy = (round * 11) % 17;
        for (int32_t i = 0; i < kPaintableCount; ++i) {
            const int32_t m = kPaintable[(i + round * 5) % kPaintableCount];
            const int32_t x0 = 1 + dx + (i % 8) * 52;
            const int32_t y0 = 20 + dy + (i / 8) * 70;
            // The virus takes over whatever it touches, so it gets a small patch only.
            const int32_t size = m == kVirus ? 4 : 40;
            s.fill(x0, y0, std::min(x0 + size - 1, 424), y0 + std::min(size, 30) - 1, m);
            s.fill(std::min(x0 + 40, 424), y0 + 5, std::min(x0 + 41, 424), y0 + 20, kFire);
        }
        // Clouds along the top and the bottom, each raining one of the mix.
        for (int32_t x = 1; x <= 424; x += 3) {
            const int32_t product = rain[static_cast<size_t>(x / 3 + round) % std::size(rain)];
            s.put(x, 8, kCloud).product = product;
            s.put(x, 305, kCloud).product = product;
        }
        // Smoke near the top, some of it about to leave the field.
        for (int32_t y = 1; y <= 12; ++y)
            s.put(30 + y + round, y, kGreenSmoke);
        // Explosions of all three sizes, one near the top left corner, one in the bottom right.
        s.put(60 + 20 * round, 150, kSmallExplosion);
        s.put(250, 100 + 15 * round, kMediumExplosion);
        s.put(400 - 30 * round, 60, kLargeExplosion);
        s.put(3, 3, kSmallExplosion).timer = 40;
        s.put(424, 305, kLargeExplosion).timer = 301;
    };

    const auto check = [&](int tick) {
        int outOfRange = 0, beyondReach = 0;
        for (int32_t x = 0; x <= kGridLast; ++x)
            for (int32_t y = 0; y <= kGridLast; ++y) {
                const Cell& c = s.at(x, y);
                if (c.material < 0 || c.material > kMaxMaterial) ++outOfRange;
                // Rings of explosions under the surface (radius at most 301) are the farthest writes.
                if ((x > 424 + 301 || y > 305 + 301) && (c.material != 0 || c.timer != 0)) ++beyondReach;
            }
        EXPECT_EQ(outOfRange, 0) << "after tick " << tick;
        EXPECT_EQ(beyondReach, 0) << "after tick " << tick;
    };
    for (int t = 0; t < 3000; ++t) {
        if (t % 300 == 0) paint(t / 300);
        s.run();
        if ((t + 1) % 250 == 0) check(t + 1);
    }
}

} // namespace
} // namespace granulix::testing
