// Mouse input on the drawing surface: buttons switch painting on and off, moves record the cursor
// position that the brush stamps at and drive the read-out of the material under the cursor.
#pragma once

#include "world/world.h"

#include <string>

namespace granulix {

// Mouse input on the drawing surface.
void mouseDown(World& world, bool rightButton);
void mouseUp(World& world);
// Records the cursor position and returns the name the read-out should show, or nullptr when the
// read-out keeps its text (column 0, row 0, or a drag beyond the grid).
const std::string* mouseMove(World& world, int32_t x, int32_t y);

} // namespace granulix
