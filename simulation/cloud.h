// Clouds (kind 4): now and then drop the material held in the cell's product into the free cell below
// (if it falls) or lift it into the free cell above (if it rises), as the rain threshold allows.
#pragma once

#include "world/world.h"

namespace granulix {

// Draws from the generator exactly as often as the neighbours and the rain material demand, so every
// run repeats the same rain. Needs 1 <= y <= 999.
void cloudStep(World& world, int32_t x, int32_t y);

} // namespace granulix
