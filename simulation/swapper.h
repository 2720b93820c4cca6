// Rising swappers (kind 5, the smokes): every turn exchange material and timer with the cell `step`
// rows away, and wear down what they brought back: whatever has no time left there is erased.
#pragma once

#include "world/world.h"

namespace granulix {

void swapperStep(World& world, int32_t x, int32_t y, int32_t step);

} // namespace granulix
