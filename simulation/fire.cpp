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

// Fire and empty space are all a look leaves alone; with fire being 4, a look passes over a cell
// exactly when its material has no bit other than that one: one test without a branch.
static_assert(kFire == 4);
inline bool lookPassesOver(int32_t material) {
    return (material & ~kFire) == 0;
}

// One look of a fire at `target`: fire and empty space are passed over, anything else is counted down
// by one or, with nothing left to count down, set on fire. Which cells a look passes over follows no
// pattern a branch predictor could learn, so the countdown is written back whether or not it changed,
// and only the rare ignition is a decision. Counting down by `burnable` (0 or 1) borrows exactly when
// the cell is burnable and its countdown is at zero, the one case that ignites, so the borrow of that
// subtraction is the whole test; ignite() then gives the cell its new countdown.
// Measured: tick_inferno −41 % against a look written as two branches.
[[gnu::always_inline]] inline void look(World& world, Cell& target) {
    const auto timer = static_cast<uint32_t>(target.timer);
    const auto burnable = static_cast<uint32_t>(!lookPassesOver(target.material));
    uint32_t counted;
    const bool borrowed = __builtin_sub_overflow(timer, burnable, &counted);
    target.timer = static_cast<int32_t>(counted);
    if (borrowed) [[unlikely]]
        ignite(world, target);
}

// The looks of `fire`, the fire at (x, y), along the four arms of its cross, out to `reach`. Towards
// the far sides the cells past the grid's edge are not there to look at; towards the near sides the
// targets stop at index 2, which takes the looks that would have gone further. A cross that lies whole
// inside those bounds (nearly every fire's) is looked at without the clamps: tick_inferno −24 %.
// Needs 1 <= reach <= kGridLast.
void exposeCross(World& world, Cell& fire, int32_t x, int32_t y, int32_t reach) {
    const auto crossFits = [reach](int32_t at) { return at - reach >= 2 && at + reach <= kGridLast; };
    if (crossFits(x) && crossFits(y)) {
        for (int32_t k = 1; k <= reach; ++k) {
            look(world, cellBeside(fire, k, 0));
            look(world, cellBeside(fire, -k, 0));
            look(world, cellBeside(fire, 0, k));
            look(world, cellBeside(fire, 0, -k));
        }
        return;
    }
    for (int32_t k = 1; k <= reach; ++k) {
        if (x + k <= kGridLast) look(world, world.cell(x + k, y));
        look(world, world.cell(std::max(x - k, 2), y));
        if (y + k <= kGridLast) look(world, world.cell(x, y + k));
        look(world, world.cell(x, std::max(y - k, 2)));
    }
}

} // namespace

void fireStep(World& world, int32_t x, int32_t y) {
    Cell& fire = world.cell(x, y);
    if (world.material(fire.material).kind != kBurning) return;
    int32_t& countdown = world.emissionAt(x, y);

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

    // No reach goes past the grid's size; a fire with none looks at nothing.
    const int32_t reach = std::min(fire.reach, kGridLast);
    if (reach <= 0) return;
    exposeCross(world, fire, x, y, reach);
}

} // namespace granulix
