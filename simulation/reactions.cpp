#include "simulation/reactions.h"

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

} // namespace granulix
