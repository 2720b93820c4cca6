// The reaction pass: a cell turns into another material when the reaction table says so for one of its
// four neighbours.
#pragma once

#include "world/world.h"

namespace granulix {

// The cell takes on `result` as if freshly placed: its record's timer, reach and product, not burning,
// marked so it rests until the next tick.
void becomes(World& world, Cell& cell, int32_t result);

// A quick screen in front of the pass: false when none of the four neighbours can change the cell.
// Neighbours are read straight from `row` when the bitwise or of their numbers stays within 0..100
// (so does each of them); otherwise the screen leaves the decision to the pass, which reads numbers
// outside that range safely. Any entry other than zero passes the screen, and the pass acts only on
// those above zero. `cell` must have all four neighbours inside the grid.
inline bool reactionMayBeDue(const Cell& cell, const int32_t* row) {
    const auto below = static_cast<uint32_t>((&cell + 1)->material);
    const auto above = static_cast<uint32_t>((&cell - 1)->material);
    const auto right = static_cast<uint32_t>((&cell + kGridSize)->material);
    const auto left = static_cast<uint32_t>((&cell - kGridSize)->material);
    if ((below | above | right | left) > static_cast<uint32_t>(kMaxMaterial)) return true;
    return (row[below] | row[above] | row[right] | row[left]) != 0;
}

// Tests below, then (only if that did not fire) above; then right, then (only if that did not fire)
// left. Neighbours are read, never written; the cell can change once per pair. Upper and left
// neighbours that a reaction changed earlier in this tick (marked) do not take part.
// `cell` must have all four neighbours inside the grid (1 <= x, y <= 999); `row` is its material's row
// of the reaction table.
void reactionPassAt(World& world, Cell& cell, const int32_t* row);

// The reactions of `cell` as its turn begins: the whole pass only when the screen lets a reaction
// through, which in nearly every turn it does not (measured: tick_busy −10 %).
inline void reactionPass(World& world, Cell& cell, const int32_t* row) {
    if (reactionMayBeDue(cell, row)) [[unlikely]]
        reactionPassAt(world, cell, row);
}

} // namespace granulix
