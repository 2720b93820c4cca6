/*
 * Looks up neighbours in the cell's reaction row and rewrites the cell in place, so the horizontal
 * pair can react with the vertical pair's result.
 */
#include "simulation/reactions.h"

#include <algorithm>

namespace granulix {

void becomes(World& world, Cell& cell, int32_t result) {
    const Tsur& record = world.material(result);
    cell.material = result;
    cell.timer = record.timer;
    cell.reach = record.reach;
    cell.product = record.product;
    cell.burning = 0;
    cell.moved = 1;
}

void reactionPassAt(World& world, Cell& cell, const int32_t* row) {
    // The grid is stored column by column: one row down is the next cell, one column right is
    // kGridSize cells on.
    const Cell& below = *(&cell + 1);
    const Cell& above = *(&cell - 1);
    const Cell& right = *(&cell + kGridSize);
    const Cell& left = *(&cell - kGridSize);

    int32_t result = reactionIn(row, below.material);
    // A negative entry counts as no reaction, so above still gets its try.
    if (result <= 0 && above.moved == 0) result = reactionIn(row, above.material);
    if (result > 0) {
        becomes(world, cell, result);
        // The horizontal pair works with whatever the vertical pair left.
        row = world.reactionRow(cell.material);
    }
    result = reactionIn(row, right.material);
    if (result <= 0 && left.moved == 0) result = reactionIn(row, left.material);
    if (result > 0) becomes(world, cell, result);
}

} // namespace granulix
