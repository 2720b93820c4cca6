// A crowded World with every field of every cell set, for the tests of the state image and the undo
// history: what the coding keeps must be every value, not only the usual ones.
#pragma once

#include "world/world.h"

#include <cstdint>
#include <random>

namespace granulix::testing {

// Every cell under the surface (and a few far beyond it) set to random values each field may hold:
// materials 0..62, any timer, reach and countdown, moved marks, products and burning materials; the
// inputs and the cursor too.
inline void crowd(World& world, uint32_t seed) {
    std::mt19937 random(seed);
    const auto below = [&](uint32_t n) { return static_cast<int32_t>(random() % n); };
    for (int32_t x = 1; x <= 424; ++x)
        for (int32_t y = 1; y <= 305; ++y) {
            Cell& c = world.cell(x, y);
            // Heaps of one material in stretches, as a field at play has them.
            if (below(6) != 0 && y > 1) {
                c = world.cell(x, y - 1);
                continue;
            }
            c.material = below(63);
            c.timer = below(3) == 0 ? static_cast<int32_t>(random()) : world.material(c.material).timer;
            c.moved = static_cast<uint8_t>(below(2));
            c.reach = below(4) == 0 ? static_cast<int32_t>(random()) : world.material(c.material).reach;
            c.product = below(3) == 0 ? below(101) : 0;
            c.burning = below(5) == 0 ? below(101) : 0;
            if (below(7) == 0) world.emissionAt(x, y) = static_cast<int32_t>(random());
        }
    world.cell(kGridLast, kGridLast).material = kMaxMaterial;
    world.cell(kGridLast, 0).timer = INT32_MIN;
    world.emissionAt(0, kGridLast) = INT32_MAX;
    world.state.selectedMaterial = below(101);
    world.state.brushRadius = below(37);
    world.state.rainThreshold = below(51);
    world.state.painting = 1;
    world.state.rightButton = 1;
    world.mouseX = -123456;
    world.mouseY = 7890123;
    world.paused = 1;
    world.fpsPrefix = "LOL: ";
    world.randomSeed = static_cast<uint32_t>(random());
}

// Whether two Worlds hold the same state: every cell, every countdown and every value outside the
// grids (the catalogue and the reaction table included).
inline bool sameState(const World& a, const World& b) {
    return std::equal(a.cells.begin(), a.cells.end(), b.cells.begin()) &&
           std::equal(a.emission.begin(), a.emission.end(), b.emission.begin()) &&
           a.state.catalogue == b.state.catalogue && a.state.count == b.state.count &&
           a.state.selectedMaterial == b.state.selectedMaterial &&
           a.state.brushRadius == b.state.brushRadius && a.state.painting == b.state.painting &&
           a.state.rightButton == b.state.rightButton && a.state.rainThreshold == b.state.rainThreshold &&
           a.reactions == b.reactions && a.mouseX == b.mouseX && a.mouseY == b.mouseY &&
           a.paused == b.paused && a.fpsPrefix == b.fpsPrefix && a.randomSeed == b.randomSeed;
}

} // namespace granulix::testing
