// The reaction pass: a cell turns into another material when the reaction table says so for one of its
// four neighbours.
#pragma once

#include "world/world.h"

namespace granulix {

// Tests below, then (only if that did not fire) above; then right, then (only if that did not fire)
// left. Neighbours are read, never written; the cell can change once per pair. Upper and left
// neighbours that a reaction changed earlier in this tick (marked) do not take part.
// Needs 1 <= x, y <= 999.
void reactionPass(World& world, int32_t x, int32_t y);

} // namespace granulix
