// The reaction pass: a cell turns into another material when the reaction table says so for one of its
// four neighbours.
#pragma once

#include "world/world.h"

#include <algorithm>

namespace granulix {

// The cell takes on `result` as if freshly placed: its record's timer, reach and product, not burning,
// marked so it rests until the next tick.
void becomes(World& world, Cell& cell, int32_t result);

// Tests below, then (only if that did not fire) above; then right, then (only if that did not fire)
// left. Neighbours are read, never written; the cell can change once per pair. Upper and left
// neighbours that a reaction changed earlier in this tick (marked) do not take part.
// `cell` must have all four neighbours inside the grid (1 <= x, y <= 999).
inline void reactionPassAt(World& world, Cell& cell) {
    const Cell& below = *(&cell + 1);
    const Cell& above = *(&cell - 1);
    const Cell& right = *(&cell + kGridSize);
    const Cell& left = *(&cell - kGridSize);

    const int32_t* row = world.reactionRow(cell.material);
    // Most turns change nothing: one test settles that, so a field of materials that do and do not
    // react leaves no hard-to-predict branch behind.
    const int32_t any = std::max(std::max(reactionIn(row, below.material), reactionIn(row, above.material)),
                                 std::max(reactionIn(row, right.material), reactionIn(row, left.material)));
    if (any <= 0) return;

    int32_t result = reactionIn(row, below.material);
    if (result <= 0) {
        result = reactionIn(row, above.material);
        if (above.moved) result = 0;
    }
    if (result > 0) {
        becomes(world, cell, result);
        row = world.reactionRow(cell.material);
    }

    // The horizontal pair works with whatever the vertical pair left.
    result = reactionIn(row, right.material);
    if (result <= 0) {
        result = reactionIn(row, left.material);
        if (left.moved) result = 0;
    }
    if (result > 0) becomes(world, cell, result);
}

inline void reactionPass(World& world, int32_t x, int32_t y) {
    reactionPassAt(world, world.cell(x, y));
}

} // namespace granulix
