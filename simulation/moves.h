// Falling, rising and flowing (kinds 1 and 3).
#pragma once

#include "world/world.h"

#include <array>
#include <cstddef>

namespace granulix {

// How a material moves: worked out from its weight and flows once a tick, used for every move it makes.
struct Motion {
    int32_t step = 0;      // rows per move: weight / 10, truncated; positive is downwards
    int32_t direction = 1; // -1 when rising (a step below zero), else +1: a step of 0 counts as falling
    bool falling = true;
    bool flows = false;
    int32_t span = 1; // how far the targets lie: max(|step|, 1), or 1001 (past the grid) above 500
    uint32_t room = kGridLast - 2; // a position p has every target inside when p - span <= room, unsigned
    // The six targets in the order they are tried, as offsets in bytes from the moving cell in the grid
    // (a byte offset takes no multiplication by the cell's size at each try: see targetAt):
    // straight, one row, the first diagonal (down-left when falling, up-right when rising), sideways
    // each way, the other diagonal. A material that does not flow never moves sideways: its sideways
    // targets are the cell itself, which holds the material and so is never free.
    std::array<std::ptrdiff_t, 6> targets{};
};

// The cell `offset` bytes from `cell`, one of its targets.
inline Cell& targetAt(Cell& cell, std::ptrdiff_t offset) {
    return *reinterpret_cast<Cell*>(reinterpret_cast<char*>(&cell) + offset);
}
inline const Cell& targetAt(const Cell& cell, std::ptrdiff_t offset) {
    return *reinterpret_cast<const Cell*>(reinterpret_cast<const char*>(&cell) + offset);
}

// The motion of a material that moves `step` rows at a time (weight / 10) and flows or not.
Motion motionOf(int32_t step, bool flows);

// One move of `cell`, the cell at (x, y), with `motion`, the motion of the material it held when its
// turn began. The tries, in order: straight by the step, one row, the first diagonal, sideways by the
// step (only beside an occupied neighbour: a falling cell moves away from it, a rising cell jumps over
// it), the other diagonal; with none open, the cell settles through a lighter cell below, by the
// catalogue's weights. Needs 1 <= x, y <= 999.
void moveStep(const World& world, Cell& cell, int32_t x, int32_t y, const Motion& motion);

// The weights by material for moves whose cell and the one below it are known to hold numbers within
// 0..100 (the reaction screen has just read them): indexed by the number's low byte, which takes no
// clamp and stays inside the table whatever the number; past 100 the entries hold the stand-in's
// weight.
using ScreenedWeights = std::array<int32_t, 256>;
ScreenedWeights screenedWeights(const World& world);

// moveStep for a cell whose number and the number below it lie within 0..100, weighed by `weights`.
void moveScreened(const ScreenedWeights& weights, Cell& cell, int32_t x, int32_t y, const Motion& motion);

namespace detail {

// The tries of the move, for a cell whose targets all lie inside the grid, without checking them, and
// for any cell, each target checked against the grid; false when none was open.
bool moveInside(Cell& cell, int32_t x, const Motion& motion);
bool moveNearEdge(Cell& cell, int32_t x, int32_t y, const Motion& motion);

} // namespace detail

} // namespace granulix
