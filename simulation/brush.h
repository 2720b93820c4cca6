// Painting: while a mouse button is held over the surface, every brush-timer event stamps the selected
// material (a cloud with the right button) into rings around the last recorded cursor position.
#pragma once

#include "display/turbopixels.h"
#include "world/helpers.h"
#include "world/world.h"

#include <algorithm>

namespace granulix {

// Rings beyond 36 would have an angle step of 0; the brush draws at most this many.
inline constexpr int32_t kMaxBrushRadius = 36;

// As the brush writes one cell: material, its catalogue timer and reach, and for a cloud the material
// it will rain. Other fields stay as they were.
void stampCell(World& world, int32_t x, int32_t y, int32_t material);

// Every ring point of a brush of `radius` rings around (cx, cy), in the order the brush writes them:
// ring by ring outwards, each ring by rising angle from 0 to 360 inclusive. Points repeat (angle 360
// is angle 0, and small rings round several angles to one cell) and may lie outside the grid; the
// caller decides which to keep.
template <class Visit> void forEachRingPoint(int32_t cx, int32_t cy, int32_t radius, Visit&& visit) {
    const int32_t rings = std::min(radius, kMaxBrushRadius);
    for (int32_t ring = 1; ring <= rings; ++ring) {
        const int32_t angleStep = 360 / (10 * ring);
        for (int32_t angle = 0; angle <= 360; angle += angleStep)
            visit(ringPoint(cx, cy, angle, ring));
    }
}

// One event of the brush timer: nothing unless painting. The centre is clamped into the grid and drawn
// at once; ring points outside the grid, in column 0 or in row 0 are skipped.
void brushStamp(World& world, const Turbopixels& pixels);

} // namespace granulix
