#include "simulation/moves.h"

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

enum class Try { Refused, Moved };

// Moves the cell into an empty target. A target above the top of the grid takes the cell out of the
// field (gas rises out of sight, as falling material sinks out of sight at the bottom). Other targets
// outside the grid are refused.
Try moveTo(World& world, Cell& cell, int64_t tx, int64_t ty, bool carryReach, bool falling) {
    if (ty < 0) {
        cell.material = 0;
        return Try::Moved;
    }
    if (!insideGrid(tx, ty)) return Try::Refused;
    Cell& target = world.cell(static_cast<int32_t>(tx), static_cast<int32_t>(ty));
    if (target.material != 0) return Try::Refused;
    target.material = cell.material;
    target.timer = cell.timer;
    if (carryReach) target.reach = cell.reach;
    if (falling) target.moved = 1;
    cell.material = 0;
    return Try::Moved;
}

} // namespace

void moveStep(World& world, int32_t x, int32_t y, int32_t step, int32_t direction, bool falling, bool flows) {
    Cell& cell = world.cell(x, y);
    const int64_t d = step;
    const int64_t s = direction;

    // Straight, one row, diagonal away from the side the sweep came from, sideways (only past an
    // occupied neighbour), then the other diagonal.
    if (moveTo(world, cell, x, y + d, true, falling) == Try::Moved) return;
    if (moveTo(world, cell, x, y + s, false, falling) == Try::Moved) return;
    if (moveTo(world, cell, x - s, y + d, false, falling) == Try::Moved) return;
    if (flows && x + d >= 2 && world.cell(x - 1, y).material != 0 &&
        moveTo(world, cell, x + d, y, false, falling) == Try::Moved)
        return;
    if (flows && x - d >= 2 && world.cell(x + 1, y).material != 0 &&
        moveTo(world, cell, x - d, y, false, falling) == Try::Moved)
        return;
    if (moveTo(world, cell, x + s, y + d, false, falling) == Try::Moved) return;

    // Nowhere to go: settle by weight through the cell below. Only material and timer change places.
    Cell& below = world.cell(x, y + 1);
    if (world.material(below.material).weight < world.material(cell.material).weight) {
        std::swap(cell.material, below.material);
        std::swap(cell.timer, below.timer);
        if (falling) cell.moved = below.moved = 1;
    }
}

} // namespace granulix
