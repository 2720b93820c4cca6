/*
 * Reads the rain material from the cell and tries the cell below, then the one above, so a turn
 * places at most one cell.
 */
#include "simulation/cloud.h"

#include "simulation/random.h"

namespace granulix {

void cloudStep(World& world, int32_t x, int32_t y) {
    const int32_t rain = world.cell(x, y).product;
    const Tsur& record = world.material(rain);
    const int32_t threshold = world.state.rainThreshold;

    Cell& below = world.cell(x, y + 1);
    if (below.material == 0) {
        // Drawn before the weight is tested, so rising rain uses up a number here too.
        const int32_t draw = randomBelow(world, 50);
        if (draw > threshold && record.weight > 0) {
            placeMaterial(below, rain, record);
            return;
        }
    }
    Cell& above = world.cell(x, y - 1);
    if (above.material == 0) {
        const int32_t draw = randomBelow(world, 50);
        if (draw > threshold && record.weight < 0) placeMaterial(above, rain, record);
    }
}

} // namespace granulix
