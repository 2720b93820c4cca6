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

// Fire and empty space are all a look leaves alone; with fire being 4, a look passes over a cell
// exactly when its material has no bit other than that one: one test without a branch.
static_assert(kFire == 4);
inline bool lookPassesOver(int32_t material) {
    return (material & ~kFire) == 0;
}

// `looks` looks of fires at one cell: a cell with time left loses one per look, a cell with none
// catches fire, and looks at it after that pass over.
[[gnu::noinline]] void exposeRepeatedly(World& world, Cell& target, int64_t looks) {
    if (lookPassesOver(target.material)) return;
    const int32_t timer = target.timer;
    if (timer > 0 && timer >= looks) {
        target.timer = timer - static_cast<int32_t>(looks);
    } else if (timer >= 0) {
        ignite(world, target); // its time runs out within these looks
    } else {
        // Counting down from below zero never reaches zero again within any number of looks a tick has.
        target.timer = wrapAdd(timer, static_cast<int32_t>(-looks));
    }
}

// One look at `target`. Which cells a look passes over (fire, empty space) and which it counts down
// follow no pattern a branch predictor could learn, so the countdown is written back whether or not
// it changed, and only the rare ignition is a decision. Counting down by `burnable` (0 or 1) borrows
// exactly when the cell is burnable and its countdown is at zero, the one case that ignites, so the
// borrow of that subtraction is the whole test; ignite() then gives the cell its new countdown.
[[gnu::always_inline]] inline void look(World& world, Cell& target) {
    const auto timer = static_cast<uint32_t>(target.timer);
    const auto burnable = static_cast<uint32_t>(!lookPassesOver(target.material));
    uint32_t counted;
    const bool borrowed = __builtin_sub_overflow(timer, burnable, &counted);
    target.timer = static_cast<int32_t>(counted);
    if (borrowed) [[unlikely]]
        ignite(world, target);
}

// One look at each of `count` cells, `stride` cells apart, starting at `first`. Each cell is looked at
// once and a look changes only its own cell, so the order within the run does not matter. Looks are
// taken four at a time without first asking whether the four hold anything a look changes: in a
// burning field that answer follows the field, and guessing it wrong costs more than the looks.
[[gnu::always_inline]] inline void exposeRun(World& world, Cell* first, std::ptrdiff_t stride,
                                             int32_t count) {
    Cell* target = first;
    int32_t left = count;
    for (; left >= 4; left -= 4, target += 4 * stride) {
        look(world, target[0]);
        look(world, target[stride]);
        look(world, target[2 * stride]);
        look(world, target[3 * stride]);
    }
    for (; left > 0; --left, target += stride)
        look(world, *target);
}

// One look at each pair of cells k strides after and k strides before `origin`, for k = 1..count, two
// pairs at a time. A fire reaches as far on both sides, so pairing the sides leaves one pair over for
// an odd reach and nothing for an even one, where runs along each side end in up to three single
// looks; the fire's own cell, which a look would pass over, is not looked at.
[[gnu::always_inline]] inline void exposePairs(World& world, Cell* origin, std::ptrdiff_t stride,
                                               int32_t count) {
    Cell* after = origin + stride;
    Cell* before = origin - stride;
    for (int32_t pairs = count / 2; pairs > 0; --pairs, after += 2 * stride, before -= 2 * stride) {
        look(world, after[0]);
        look(world, before[0]);
        look(world, after[stride]);
        look(world, before[-stride]);
    }
    if (count % 2 != 0) {
        look(world, *after);
        look(world, *before);
    }
}

// A reach counts only as far as the grid is wide. No target lies beyond the grid on the right or below,
// and towards the left and the top the looks past index 2 all land on index 2, so what the cap limits is
// how many looks pile up there.
constexpr int32_t kLongestReach = kGridLast;

// Exposes the cells at distance 1..reach from `origin` (at index `at` on one axis), `stride` cells
// apart, on both sides. Towards the far side, cells past the grid's edge are not there to expose;
// towards the near side, targets stop at index 2 (not 1) and that cell takes the rest of the looks.
[[gnu::always_inline]] inline void exposeAxis(World& world, Cell* origin, int32_t at, int32_t reach,
                                              std::ptrdiff_t stride) {
    const int32_t far = std::min(reach, kGridLast - at);
    const int32_t near = std::clamp(at - 2, 0, reach); // at - k is still 2 or more
    if (far == reach && near == reach) return exposePairs(world, origin, stride, reach);
    // Near an edge of the grid: each side as far as it goes, then the looks that pile up on index 2.
    if (far > 0) exposeRun(world, origin + stride, stride, far);
    if (near > 0) exposeRun(world, origin - static_cast<std::ptrdiff_t>(near) * stride, stride, near);
    if (reach > near)
        exposeRepeatedly(world, *(origin - static_cast<std::ptrdiff_t>(at - 2) * stride), reach - near);
}

// Exposes the cells of the cross through the fire at (x, y), out to `reach` (1..kLongestReach) on each
// of its four arms. Most fires lie at least their reach away from every edge (from index 2 on the near
// sides, from the last index on the far ones), which both coordinates are tested for at once; the
// others take the edge-aware way.
void exposeCross(World& world, Cell& fire, int32_t x, int32_t y, int32_t reach) {
    if (reach <= (kGridLast - 2) / 2) {
        const auto room = static_cast<uint32_t>(kGridLast - 2 - 2 * reach);
        if (bothWithin(x, y, 2 + reach, room)) {
            exposePairs(world, &fire, kGridSize, reach);
            exposePairs(world, &fire, 1, reach);
            return;
        }
    }
    exposeAxis(world, &fire, x, reach, kGridSize);
    exposeAxis(world, &fire, y, reach, 1);
}

} // namespace

void fireStep(World& world, int32_t x, int32_t y) {
    Cell& fire = world.cell(x, y);
    if (world.material(fire.material).kind == kBurning) burn(world, fire, x, y);
}

void burn(World& world, Cell& fire, int32_t x, int32_t y) {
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

    // Every look of one fire touches one cell and depends on nothing else, so the looks are taken axis
    // by axis (along the row, then along the column) rather than in rings of rising distance: each
    // cell ends the same, since what a cell becomes depends only on how many looks it takes.
    const int32_t reach = std::min(fire.reach, kLongestReach);
    if (reach <= 0) return;
    exposeCross(world, fire, x, y, reach);
}

} // namespace granulix
