#include "simulation/swapper.h"

#include <utility>

namespace granulix {

void swapperStep(World& world, int32_t x, int32_t y, int32_t step) {
    Cell& cell = world.cell(x, y);
    const int64_t targetRow = int64_t{y} + step;
    if (targetRow < 0 || targetRow > kGridLast) {
        // The swapper leaves the field; nothing stands out there to bring back.
        cell.material = 0;
        cell.timer = 0;
    } else {
        Cell& target = world.cell(x, static_cast<int32_t>(targetRow));
        std::swap(cell.material, target.material);
        std::swap(cell.timer, target.timer);
    }
    if (cell.timer <= 0) cell.material = 0;
    cell.timer = wrapDecrement(cell.timer);
}

} // namespace granulix
