#include "simulation/brush.h"

#include "world/helpers.h"

#include <algorithm>

namespace granulix {

void stampCell(World& world, int32_t x, int32_t y, int32_t material) {
    Cell& cell = world.cell(x, y);
    const Tsur& record = world.material(material);
    cell.material = material;
    cell.timer = record.timer;
    cell.reach = record.reach;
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

    const int32_t rings = std::min(s.brushRadius, kMaxBrushRadius);
    for (int32_t ring = 1; ring <= rings; ++ring) {
        const int32_t angleStep = 360 / (10 * ring);
        for (int32_t angle = 0; angle <= 360; angle += angleStep) {
            const GridPoint p = ringPoint(cx, cy, angle, ring);
            if (p.x > 0 && p.y > 0 && p.x <= kGridLast && p.y <= kGridLast)
                stampCell(world, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), material);
        }
    }
}

} // namespace granulix
