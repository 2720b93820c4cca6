// Painting: while a mouse button is held over the surface, every brush-timer event stamps the selected
// material (a cloud with the right button) into rings around the last recorded cursor position.
#pragma once

#include "display/turbopixels.h"
#include "world/rings.h"
#include "world/world.h"

namespace granulix {

// Rings beyond 36 would have an angle step of 0; the brush draws at most this many.
inline constexpr int32_t kMaxBrushRadius = kLargestBrushRing;

// As the brush writes one cell: material, its catalogue timer and reach, and for a cloud the material
// it will rain. Other fields stay as they were.
void stampCell(World& world, int32_t x, int32_t y, int32_t material);

// One event of the brush timer: nothing unless painting. The centre is clamped into the grid and drawn
// at once; ring points outside the grid, in column 0 or in row 0 are skipped.
void brushStamp(World& world, const Turbopixels& pixels);

} // namespace granulix
