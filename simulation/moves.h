// Falling, rising and flowing (kinds 1 and 3), and the lifetime of kind-3 materials.
#pragma once

#include "world/world.h"

namespace granulix {

// Counts a kind-3 cell's timer down; once it has run out the cell turns into its material's product,
// or empties when there is none.
void decayStep(const World& world, Cell& cell);

// One move of the cell at (x, y) by `step` rows (down when positive), with the step, direction and
// flows of the material the cell held when the sweep reached it. Needs 1 <= x <= 999, 1 <= y <= 999.
void moveStep(World& world, int32_t x, int32_t y, int32_t step, int32_t direction, bool falling, bool flows);

} // namespace granulix
