#include "simulation/moves.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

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

namespace {

// The tries of one move, in order. `kInterior` is set when every target lies inside the grid, which
// spares the bound checks on the path nearly every cell takes.
template <bool kInterior>
void moveWithin(World& world, int32_t x, int32_t y, int32_t step, int32_t direction, bool falling,
                bool flows) {
    Cell& cell = world.cell(x, y);
    const int64_t d = step;
    const int64_t s = direction;

    // Moves the cell into an empty target. A target above the top of the grid takes the cell out of
    // the field (gas rises out of sight, as falling material sinks out of sight at the bottom); other
    // targets outside the grid are refused.
    const auto moveBy = [&](int64_t dx, int64_t dy, bool carryReach) {
        if constexpr (!kInterior) {
            if (y + dy < 0) {
                cell.material = 0;
                return true;
            }
            if (!insideGrid(x + dx, y + dy)) return false;
        }
        Cell& target = *(&cell + dx * kGridSize + dy);
        if (target.material != 0) return false;
        target.material = cell.material;
        target.timer = cell.timer;
        if (carryReach) target.reach = cell.reach;
        if (falling) target.moved = 1;
        cell.material = 0;
        return true;
    };
    const auto occupied = [&](int64_t dx) { return (&cell + dx * kGridSize)->material != 0; };

    // Straight, one row, diagonal away from the side the sweep came from, sideways (only past an
    // occupied neighbour), then the other diagonal.
    if (moveBy(0, d, true)) return;
    if (moveBy(0, s, false)) return;
    if (moveBy(-s, d, false)) return;
    if (flows && x + d >= 2 && occupied(-1) && moveBy(d, 0, false)) return;
    if (flows && x - d >= 2 && occupied(+1) && moveBy(-d, 0, false)) return;
    if (moveBy(s, d, false)) return;

    // Nowhere to go: settle by weight through the cell below. Only material and timer change places.
    Cell& below = *(&cell + 1);
    if (world.material(below.material).weight < world.material(cell.material).weight) {
        std::swap(cell.material, below.material);
        std::swap(cell.timer, below.timer);
        if (falling) cell.moved = below.moved = 1;
    }
}

} // namespace

void moveStep(World& world, int32_t x, int32_t y, int32_t step, int32_t direction, bool falling, bool flows) {
    const int64_t span = std::max<int64_t>(std::abs(int64_t{step}), 1);
    if (x - span >= 0 && x + span <= kGridLast && y - span >= 0 && y + span <= kGridLast)
        moveWithin<true>(world, x, y, step, direction, falling, flows);
    else
        moveWithin<false>(world, x, y, step, direction, falling, flows);
}

} // namespace granulix
