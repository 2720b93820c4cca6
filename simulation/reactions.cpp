#include "simulation/reactions.h"

namespace granulix {

namespace {

void becomes(World& world, Cell& cell, int32_t result) {
    const Tsur& record = world.material(result);
    cell.material = result;
    cell.timer = record.timer;
    cell.reach = record.reach;
    cell.product = record.product;
    cell.burning = 0;
    cell.moved = 1;
}

} // namespace

void reactionPass(World& world, int32_t x, int32_t y) {
    Cell& cell = world.cell(x, y);

    int32_t result = world.reaction(cell.material, world.cell(x, y + 1).material);
    if (result > 0) {
        becomes(world, cell, result);
    } else {
        const Cell& above = world.cell(x, y - 1);
        result = world.reaction(cell.material, above.material);
        if (result > 0 && !above.moved) becomes(world, cell, result);
    }

    // The horizontal pair works with whatever the vertical pair left.
    result = world.reaction(cell.material, world.cell(x + 1, y).material);
    if (result > 0) {
        becomes(world, cell, result);
    } else {
        const Cell& left = world.cell(x - 1, y);
        result = world.reaction(cell.material, left.material);
        if (result > 0 && !left.moved) becomes(world, cell, result);
    }
}

} // namespace granulix
