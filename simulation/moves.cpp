#include "simulation/moves.h"

namespace granulix {

void decayStep(const World& world, Cell& cell) {
    if (cell.timer <= 0) {
        const int32_t product = world.material(cell.material).product; // the catalogue's, not the cell's
        if (product > 0) {
            const Tsur& next = world.material(product);
            cell.timer = next.timer;
            cell.reach = next.reach;
            cell.product = next.product;
            cell.material = product;
        } else {
            cell.product = 0;
            cell.material = 0;
        }
    }
    cell.timer = wrapDecrement(cell.timer);
}

namespace detail {

// The same tries as moveInside, each target checked against the grid first. A target above the top of
// the grid takes the cell out of the field (gas rises out of sight, as falling material sinks out of
// sight at the bottom); other targets outside the grid are refused.
void moveNearEdge(World& world, int32_t x, int32_t y, const Motion& motion) {
    Cell& cell = world.cell(x, y);
    const int64_t d = motion.step;
    const int64_t s = motion.direction;
    const bool falling = motion.falling;
    const bool flows = motion.flows;

    const auto moveBy = [&](int64_t dx, int64_t dy, bool carryReach) {
        if (y + dy < 0) {
            cell.material = 0;
            return true;
        }
        if (!insideGrid(x + dx, y + dy)) return false;
        return moveInto(cell, world.cell(static_cast<int32_t>(x + dx), static_cast<int32_t>(y + dy)),
                        carryReach, falling);
    };
    const auto occupied = [&](int64_t dx) {
        return world.cell(static_cast<int32_t>(x + dx), y).material != 0;
    };

    if (moveBy(0, d, true)) return;
    if (moveBy(0, s, false)) return;
    if (moveBy(-s, d, false)) return;
    if (flows && x + d >= 2 && occupied(-1) && moveBy(d, 0, false)) return;
    if (flows && x - d >= 2 && occupied(+1) && moveBy(-d, 0, false)) return;
    if (moveBy(s, d, false)) return;

    settleByWeight([&world](int32_t m) { return world.material(m).weight; }, cell, world.cell(x, y + 1),
                   falling);
}

} // namespace detail

} // namespace granulix
