#include "simulation/brush.h"

#include "world/rings.h"

#include <algorithm>

namespace granulix {

void stampCell(World& world, int32_t x, int32_t y, int32_t material) {
    Cell& cell = world.cell(x, y);
    placeMaterial(cell, material, world.material(material));
    if (material == kCloud) cell.product = world.state.selectedMaterial;
}

void brushStamp(World& world, const Turbopixels& pixels) {
    const Tallsur& s = world.state;
    if (!s.painting) return;

    // A drag can report positions far outside the surface; the centre stays inside the grid.
    const int32_t cx = std::clamp(world.mouseX, 0, kGridLast);
    const int32_t cy = std::clamp(world.mouseY, 0, kGridLast);
    const int32_t material = s.rightButton ? kCloud : s.selectedMaterial;

    stampCell(world, cx, cy, material);
    putPixel(pixels, cx, cy, world.material(material).color);

    // Every point of a stamp gets the same values, so each distinct ring cell is written once.
    const int32_t rings = std::min(s.brushRadius, kMaxBrushRadius);
    for (int32_t ring = 1; ring <= rings; ++ring)
        for (const RingOffset offset : brushRing(ring)) {
            const int32_t x = cx + offset.dx;
            const int32_t y = cy + offset.dy;
            if (insideField(x, y)) stampCell(world, x, y, material);
        }
}

} // namespace granulix
