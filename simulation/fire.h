// Fire (kind 2): burns down, emits into the free cell above, leaves its product or goes out, and wears
// down or ignites what lies within its reach along the four axis directions.
#pragma once

#include "world/world.h"

namespace granulix {

// The turn of the fire at (x, y); does nothing unless the cell now holds a kind-2 material.
// Needs 1 <= x <= 1000, 1 <= y <= 1000.
void fireStep(World& world, int32_t x, int32_t y);

// Sets a cell on fire with its own material's burn time, reach and product.
void ignite(World& world, Cell& target);

} // namespace granulix
