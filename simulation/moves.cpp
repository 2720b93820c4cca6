#include "simulation/moves.h"

#include "world/helpers.h"

#include <utility>

namespace granulix {

Motion motionOf(int32_t step, bool flows) {
    const int32_t direction = signOf(1, step); // a step of 0 counts as falling
    const int64_t d = step;
    const int64_t s = direction;
    const int64_t magnitude = d < 0 ? -d : d;
    const int32_t span = magnitude <= 1               ? 1
                         : magnitude <= kGridLast / 2 ? static_cast<int32_t>(magnitude)
                                                      : kGridSize;
    const auto offset = [](int64_t dx, int64_t dy) {
        return static_cast<std::ptrdiff_t>((dx * kGridSize + dy) * static_cast<int64_t>(sizeof(Cell)));
    };
    const uint32_t room = span <= kGridLast / 2 ? static_cast<uint32_t>(kGridLast - 2 * span) : 0;
    return {step,
            direction,
            direction == 1,
            flows,
            span,
            room,
            {offset(0, d), offset(0, s), offset(-s, d), flows ? offset(d, 0) : 0, flows ? offset(-d, 0) : 0,
             offset(s, d)}};
}

namespace {

// Moves `cell` into `target` when that one holds empty space; only material and timer travel (and the
// reach, on the straight move). A falling cell marks where it lands so the sweep, coming down the
// column, leaves it be.
bool moveInto(Cell& cell, Cell& target, bool carryReach, bool falling) {
    if (target.material != 0) return false;
    target.material = cell.material;
    target.timer = cell.timer;
    if (carryReach) target.reach = cell.reach;
    if (falling) target.moved = 1;
    cell.material = 0;
    return true;
}

// Nowhere to go: the cell changes places with the one below when that one is lighter. Only material
// and timer change places.
template <typename WeightOf> void settleByWeight(const WeightOf& weightOf, Cell& cell, bool falling) {
    Cell& below = cellBeside(cell, 0, 1);
    if (weightOf(below.material) < weightOf(cell.material)) {
        std::swap(cell.material, below.material);
        std::swap(cell.timer, below.timer);
        if (falling) cell.moved = below.moved = 1;
    }
}

// Whether any of the six targets holds empty space: the least of their numbers, taken unsigned, is
// zero exactly then. A sideways target counts here even where it may not be taken; the tries refuse it.
// Asked before the tries, so a cell in a crowded field settles at once: tick_busy −22 %.
bool anyTargetFree(const Cell& cell, const Motion& motion) {
    const auto numberAt = [&cell](std::ptrdiff_t to) {
        return static_cast<uint32_t>(targetAt(cell, to).material);
    };
    const auto& to = motion.targets;
    const auto lesser = [](uint32_t a, uint32_t b) { return a < b ? a : b; };
    const uint32_t least = lesser(lesser(lesser(numberAt(to[0]), numberAt(to[1])), numberAt(to[2])),
                                  lesser(lesser(numberAt(to[3]), numberAt(to[4])), numberAt(to[5])));
    return least == 0;
}

// The tries of a move inside the grid that found a free target; false when none is open. Out of line,
// so a cell that finds every target taken (most of them, in a crowded field) settles without saving the
// registers the tries need: with the moving cells' own move (justMove) tick_busy −8 % instructions.
[[gnu::noinline]] bool moveToFreeTarget(Cell& cell, int32_t x, const Motion& motion) {
    const auto moveBy = [&](int target) {
        return moveInto(cell, targetAt(cell, motion.targets[target]), target == 0, motion.falling);
    };
    const auto occupied = [&cell](int32_t dx) { return cellBeside(cell, dx, 0).material != 0; };
    return moveBy(0) || moveBy(1) || moveBy(2) ||
           (motion.flows && occupied(-1) && x + motion.step >= 2 && moveBy(3)) ||
           (motion.flows && occupied(+1) && x - motion.step >= 2 && moveBy(4)) || moveBy(5);
}

} // namespace

namespace detail {

bool moveInside(Cell& cell, int32_t x, const Motion& motion) {
    return anyTargetFree(cell, motion) && moveToFreeTarget(cell, x, motion);
}

// A target above the top of the grid takes the cell out of the field (gas rises out of sight, as
// falling material sinks out of sight at the bottom); other targets outside the grid are refused.
bool moveNearEdge(Cell& cell, int32_t x, int32_t y, const Motion& motion) {
    const int64_t d = motion.step;
    const int64_t s = motion.direction;
    const auto moveBy = [&](int64_t dx, int64_t dy, bool carryReach) {
        if (y + dy < 0 && insideGrid(x + dx, 0)) {
            cell.material = 0;
            return true;
        }
        // Inside the grid, the offsets are at most a grid's width: they fit any pointer difference.
        return insideGrid(x + dx, y + dy) &&
               moveInto(cell,
                        cellBeside(cell, static_cast<std::ptrdiff_t>(dx), static_cast<std::ptrdiff_t>(dy)),
                        carryReach, motion.falling);
    };
    const auto occupied = [&cell](int32_t dx) { return cellBeside(cell, dx, 0).material != 0; };
    return moveBy(0, d, true) || moveBy(0, s, false) || moveBy(-s, d, false) ||
           (motion.flows && occupied(-1) && x + d >= 2 && moveBy(d, 0, false)) ||
           (motion.flows && occupied(+1) && x - d >= 2 && moveBy(-d, 0, false)) || moveBy(s, d, false);
}

} // namespace detail

namespace {

template <typename WeightOf>
void moveWeighing(const WeightOf& weightOf, Cell& cell, int32_t x, int32_t y, const Motion& motion) {
    // Every target inside the grid: the cell at least the span away from every edge.
    const bool moved = bothWithin(x, y, motion.span, motion.room) ? detail::moveInside(cell, x, motion)
                                                                  : detail::moveNearEdge(cell, x, y, motion);
    if (!moved) settleByWeight(weightOf, cell, motion.falling);
}

} // namespace

void moveStep(const World& world, Cell& cell, int32_t x, int32_t y, const Motion& motion) {
    moveWeighing([&world](int32_t m) { return world.material(m).weight; }, cell, x, y, motion);
}

ScreenedWeights screenedWeights(const World& world) {
    ScreenedWeights weights{};
    for (size_t m = 0; m < weights.size(); ++m)
        weights[m] = world.material(static_cast<int32_t>(m)).weight;
    return weights;
}

void moveScreened(const ScreenedWeights& weights, Cell& cell, int32_t x, int32_t y, const Motion& motion) {
    moveWeighing([&weights](int32_t m) { return weights[static_cast<uint8_t>(m)]; }, cell, x, y, motion);
}

} // namespace granulix
