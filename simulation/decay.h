// Decay (kind 3): a decaying material lives out its timer, then turns into its product or vanishes.
#pragma once

#include "world/world.h"

namespace granulix {

// Counts a kind-3 cell's timer down; once it has run out the cell turns into its material's product,
// or empties when there is none.
void decayStep(const World& world, Cell& cell);

} // namespace granulix
