#include "simulation/fire.h"

#include <algorithm>
#include <cstddef>

namespace granulix {

void ignite(World& world, Cell& target) {
    const int32_t burnt = target.material;
    const Tsur& record = world.material(burnt);
    target.timer = record.burnTime;
    target.reach = record.reach;
    target.product = record.product;
    target.burning = burnt;
    target.material = kFire;
    target.moved = 1;
}

namespace {

// One look of the fire at a cell: fire and empty space are left alone; a cell with time left loses one,
// a cell with none catches fire.
inline void expose(World& world, Cell& target) {
    if (target.material == 0 || target.material == kFire) return;
    if (target.timer != 0)
        target.timer = wrapDecrement(target.timer);
    else
        ignite(world, target);
}

// No target lies beyond the grid on the right or below, so a longer reach only keeps hitting the
// clamped cells in column 2 and row 2; the cap keeps a corrupt reach from stalling a tick.
constexpr int32_t kLongestReach = kGridLast;

// Exposes the cells at distance 1..reach from `origin` (at index `at` on one axis), `stride` cells
// apart. Towards the far side, cells past the grid's edge are not there to expose; towards the near
// side, targets stop at index 2 (not 1) and that cell takes the rest of the looks.
void exposeTowardsFar(World& world, Cell* origin, int32_t at, int32_t reach, std::ptrdiff_t stride) {
    const int32_t steps = std::min(reach, kGridLast - at);
    Cell* target = origin;
    for (int32_t k = 1; k <= steps; ++k)
        expose(world, *(target += stride));
}
void exposeTowardsNear(World& world, Cell* origin, int32_t at, int32_t reach, std::ptrdiff_t stride) {
    const int32_t unclamped = std::clamp(at - 2, 0, reach); // at - k is still 2 or more
    Cell* target = origin;
    for (int32_t k = 1; k <= unclamped; ++k)
        expose(world, *(target -= stride));
    Cell& edge = *(origin - static_cast<std::ptrdiff_t>(at - 2) * stride); // index 2 on this axis
    for (int32_t k = unclamped + 1; k <= reach; ++k)
        expose(world, edge);
}

} // namespace

void fireStep(World& world, int32_t x, int32_t y) {
    Cell& fire = world.cell(x, y);
    int32_t& countdown = world.emissionAt(x, y);
    if (world.material(fire.material).kind != kBurning) return;

    // Burnt out: the cell empties, but still takes the rest of this turn.
    if (fire.timer <= 0) {
        fire.material = 0;
        fire.product = 0;
        fire.burning = 0;
        fire.timer = 0;
        countdown = 0;
    }
    fire.timer = wrapDecrement(fire.timer);

    // Emission into the free cell above, at most once per emitInterval turns.
    const Tsur& burning = world.material(fire.burning);
    if (burning.emitMaterial > 0 && countdown <= 0) {
        Cell& above = world.cell(x, y - 1);
        if (above.material == 0) {
            const Tsur& emitted = world.material(burning.emitMaterial);
            above.material = burning.emitMaterial;
            above.timer = emitted.timer;
            above.reach = emitted.reach;
            above.product = 0;
            above.burning = 0;
            countdown = burning.emitInterval;
        }
    }
    countdown = wrapDecrement(countdown);

    // Burnt down to the product: it rests until the next tick and does not spread fire this turn.
    if (fire.product > 0 && fire.timer <= 0) {
        const int32_t product = fire.product;
        fire.material = product;
        fire.timer = wrapAdd(world.material(product).timer, 1);
        fire.moved = 1;
        fire.product = 0;
        fire.burning = 0;
        return;
    }

    // Every look of one fire touches one cell and depends on nothing else, so the looks are taken axis
    // by axis (right, left, down, up) rather than in rings of rising distance: each cell ends the
    // same, since what a cell becomes depends only on how many looks it takes.
    const int32_t reach = std::min(fire.reach, kLongestReach);
    if (reach <= 0) return;
    exposeTowardsFar(world, &fire, x, reach, kGridSize);
    exposeTowardsNear(world, &fire, x, reach, kGridSize);
    exposeTowardsFar(world, &fire, y, reach, 1);
    exposeTowardsNear(world, &fire, y, reach, 1);
}

} // namespace granulix
