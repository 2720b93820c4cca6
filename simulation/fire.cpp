#include "simulation/fire.h"

#include <algorithm>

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
void expose(World& world, int64_t x, int64_t y) {
    if (x > kGridLast || y > kGridLast) return; // a reach past the grid's edge finds nothing there
    Cell& target = world.cell(static_cast<int32_t>(x), static_cast<int32_t>(y));
    if (target.material == 0 || target.material == kFire) return;
    if (target.timer != 0)
        target.timer = wrapDecrement(target.timer);
    else
        ignite(world, target);
}

// No target lies beyond the grid on the right or below, so a longer reach only keeps hitting the
// clamped cells in column 2 and row 2; the cap keeps a corrupt reach from stalling a tick.
constexpr int32_t kLongestReach = kGridLast;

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

    const int32_t reach = std::min(fire.reach, kLongestReach);
    for (int32_t k = 1; k <= reach; ++k) {
        expose(world, int64_t{x} + k, y);
        expose(world, std::max(x - k, 2), y);
        expose(world, x, int64_t{y} + k);
        expose(world, x, std::max(y - k, 2));
    }
}

} // namespace granulix
