/*
 * The timer is tested before it is counted down, so a timer of 1 reaches 0 now and the cell
 * changes on the next call.
 */
#include "simulation/decay.h"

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
    // Runs after a change too: a product with timer 5 starts at 4.
    cell.timer = wrapDecrement(cell.timer);
}

} // namespace granulix
