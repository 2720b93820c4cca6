// Falling, rising and flowing (kinds 1 and 3), and the lifetime of kind-3 materials.
#pragma once

#include "world/helpers.h"
#include "world/world.h"

#include <array>
#include <bit>
#include <cstddef>
#include <utility>

namespace granulix {

// Counts a kind-3 cell's timer down; once it has run out the cell turns into its material's product,
// or empties when there is none.
void decayStep(const World& world, Cell& cell);

// How a material moves: worked out from its weight and flows once, used for every move it makes.
struct Motion {
    int32_t step = 0;      // rows per move: weight / 10, truncated; positive is downwards
    int32_t direction = 0; // -1 when rising (a step below zero), else +1: a step of 0 counts as falling
    bool falling = false;
    bool flows = false;
    int32_t span = 1; // how far the targets lie: max(|step|, 1), or 1001 (past the grid) above 500
    uint32_t room = kGridLast - 2; // a position p has every target inside when p - span <= room, unsigned
    // The six targets in order, as byte offsets in the column-by-column grid (they are added to a cell's
    // address as they are): straight, one row, the first diagonal (down-left when falling, up-right when
    // rising), sideways each way, the other diagonal.
    std::array<std::ptrdiff_t, 6> targetBytes{};
};

// The motion of a material that moves `step` rows at a time (weight / 10) and flows or not.
inline Motion motionOf(int32_t step, bool flows) {
    const int32_t direction = signOf(1, step); // a step of 0 counts as falling
    const bool falling = direction == 1;
    const int64_t magnitude = step < 0 ? -int64_t{step} : int64_t{step};
    const int32_t span = magnitude <= 1               ? 1
                         : magnitude <= kGridLast / 2 ? static_cast<int32_t>(magnitude)
                                                      : kGridSize;
    const uint32_t room = span <= kGridLast / 2 ? static_cast<uint32_t>(kGridLast - 2 * span) : 0;
    constexpr std::ptrdiff_t kCell = sizeof(Cell);
    const std::ptrdiff_t d = step * kCell;
    const std::ptrdiff_t s = direction * kCell;
    constexpr std::ptrdiff_t kColumn = kGridSize;
    // A material that does not flow never moves sideways: its sideways targets point at the cell itself,
    // so the tries that are never taken do not reach into columns further away.
    const std::ptrdiff_t sideways = flows ? d * kColumn : 0;
    return {step,
            direction,
            falling,
            flows,
            span,
            room,
            {d, s, -s * kColumn + d, sideways, -sideways, s * kColumn + d}};
}

namespace detail {

// The move of a cell whose targets may lie outside the grid.
void moveNearEdge(World& world, int32_t x, int32_t y, const Motion& motion);

// The cell `bytes` away from `cell` in the column-by-column grid: how a Motion keeps its targets.
inline Cell& cellAtOffset(Cell& cell, std::ptrdiff_t bytes) {
    return *reinterpret_cast<Cell*>(reinterpret_cast<char*>(&cell) + bytes);
}
inline const Cell& cellAtOffset(const Cell& cell, std::ptrdiff_t bytes) {
    return *reinterpret_cast<const Cell*>(reinterpret_cast<const char*>(&cell) + bytes);
}

// Moves the cell into `target`, which holds empty space; only material and timer travel (and the reach,
// on the straight move). A falling cell marks where it lands so the sweep, coming down the column,
// leaves it be.
inline void moveTo(Cell& cell, Cell& target, bool carryReach, bool falling) {
    target.material = cell.material;
    target.timer = cell.timer;
    if (carryReach) target.reach = cell.reach;
    if (falling) target.moved = 1;
    cell.material = 0;
}

// The move into `target` when it holds empty space; false when it does not.
inline bool moveInto(Cell& cell, Cell& target, bool carryReach, bool falling) {
    if (target.material != 0) return false;
    moveTo(cell, target, carryReach, falling);
    return true;
}

// Nowhere to go: settle by weight through the cell below, the cell's material weighing `weight`. Only
// material and timer change places.
template <typename WeightOf>
void settleByWeight(const WeightOf& weightOf, int32_t weight, Cell& cell, Cell& below, bool falling) {
    if (weightOf(below.material) < weight) {
        std::swap(cell.material, below.material);
        std::swap(cell.timer, below.timer);
        if (falling) cell.moved = below.moved = 1;
    }
}

template <typename WeightOf>
void settleByWeight(const WeightOf& weightOf, Cell& cell, Cell& below, bool falling) {
    settleByWeight(weightOf, weightOf(cell.material), cell, below, falling);
}

// Whether any of the six targets holds empty space: the least of their numbers, taken unsigned, is
// zero exactly then. A sideways target counts here even where it may not be taken; the full test in
// moveToFirstOpen refuses it.
inline bool anyTargetFree(const Cell& cell, const Motion& motion) {
    const auto numberAt = [&cell](std::ptrdiff_t bytes) {
        return static_cast<uint32_t>(cellAtOffset(cell, bytes).material);
    };
    const std::ptrdiff_t* const to = motion.targetBytes.data();
    const auto lesser = [](uint32_t a, uint32_t b) { return a < b ? a : b; };
    const uint32_t least = lesser(lesser(lesser(numberAt(to[0]), numberAt(to[1])), numberAt(to[2])),
                                  lesser(lesser(numberAt(to[3]), numberAt(to[4])), numberAt(to[5])));
    return least == 0;
}

// The tries of a move whose targets all lie inside the grid, in order: straight, one row, the first
// diagonal (down-left when falling, up-right when rising), sideways (only beside an occupied neighbour:
// a falling cell moves away from it, a rising cell jumps over it), then the other diagonal. Which of them is
// open follows the field, not a pattern, so all six are looked at together into one mask rather than through
// a chain of hard-to-predict branches. False when none is open.
inline bool moveToFirstOpen(Cell& cell, int32_t x, const Motion& motion) {
    Cell* const at = &cell;
    const auto isFree = [&cell](std::ptrdiff_t bytes) {
        return static_cast<unsigned>(cellAtOffset(cell, bytes).material == 0);
    };
    const std::ptrdiff_t* const to = motion.targetBytes.data();
    const bool leftOccupied = motion.flows & (x + motion.step >= 2) & (at[-kGridSize].material != 0);
    const bool rightOccupied = motion.flows & (x - motion.step >= 2) & (at[kGridSize].material != 0);
    const unsigned open = isFree(to[0]) | isFree(to[1]) << 1 | isFree(to[2]) << 2 |
                          (static_cast<unsigned>(leftOccupied) & isFree(to[3])) << 3 |
                          (static_cast<unsigned>(rightOccupied) & isFree(to[4])) << 4 | isFree(to[5]) << 5;
    if (open == 0) return false;
    const int taken = std::countr_zero(open);
    // Only the straight move carries the reach.
    moveTo(cell, cellAtOffset(cell, to[taken]), taken == 0, motion.falling);
    return true;
}

// A move inside the grid that found a free target: taken out of line, since in a crowded field most
// cells find none and only settle.
template <typename WeightOf>
[[gnu::noinline]] void moveOrSettle(WeightOf weightOf, Cell& cell, int32_t x, const Motion& motion) {
    // Most of the cells that find room go straight on: that try is the first, so it needs no mask.
    if (moveInto(cell, cellAtOffset(cell, motion.targetBytes[0]), true, motion.falling)) return;
    if (!moveToFirstOpen(cell, x, motion)) settleByWeight(weightOf, cell, (&cell)[1], motion.falling);
}

// The tries of one move when every target lies inside the grid: the path nearly every cell takes.
// `weight` is that of the material the cell holds; `columnOf()` gives the cell's column, asked for only
// when a target is free.
template <typename WeightOf, typename ColumnOf>
void moveInside(const WeightOf& weightOf, int32_t weight, Cell& cell, const ColumnOf& columnOf,
                const Motion& motion) {
    if (anyTargetFree(cell, motion)) return moveOrSettle(weightOf, cell, columnOf(), motion);
    settleByWeight(weightOf, weight, cell, (&cell)[1], motion.falling);
}

} // namespace detail

// One move of `cell`, the cell at (x, y), with the motion of the material it held when the sweep
// reached it; `weightOf` gives a material number's catalogue weight, `weight` is that of the material
// the cell holds now. Needs 1 <= x, y <= 999.
template <typename WeightOf>
void moveCellAt(World& world, const WeightOf& weightOf, int32_t weight, Cell& cell, int32_t x, int32_t y,
                const Motion& motion) {
    // Every target inside the grid: the cell at least the span away from every edge.
    if (bothWithin(x, y, motion.span, motion.room))
        detail::moveInside(
            weightOf, weight, cell, [x] { return x; }, motion);
    else
        detail::moveNearEdge(world, x, y, motion);
}

template <typename WeightOf>
void moveCellAt(World& world, const WeightOf& weightOf, Cell& cell, int32_t x, int32_t y,
                const Motion& motion) {
    moveCellAt(world, weightOf, weightOf(cell.material), cell, x, y, motion);
}

} // namespace granulix
