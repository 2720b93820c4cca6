// Small arithmetic shared by the catalogue, the tick, and the rings that explosions and the brush lay.
#pragma once

#include <cstdint>

namespace granulix {

// Red, green and blue (each taken modulo 256) to the surface's pixel value 0x00RRGGBB.
uint32_t makeColor(int32_t red, int32_t green, int32_t blue);

// The magnitude of a with the sign of b; a itself when b is 0.
int32_t signOf(int32_t a, int32_t b);

// A grid point. Ring points are kept wide: a radius can be any 32-bit timer, and the point may land far
// outside the grid, where callers drop it.
struct GridPoint {
    int64_t x;
    int64_t y;
    bool operator==(const GridPoint&) const = default;
};

// The point at whole-degree angle a and radius r around (cx, cy): sine to x, cosine to y, each product
// rounded to the nearest integer with halves to even. Angle 0 points straight down (y grows downwards).
GridPoint ringPoint(int32_t cx, int32_t cy, int32_t a, int32_t r);

} // namespace granulix
