#include "simulation/explosion.h"

#include "world/helpers.h"
#include "world/rings.h"

namespace granulix {

void explosionStep(World& world, int32_t x, int32_t y) {
    Cell& centre = world.cell(x, y);
    // Radius and ring material are fixed for the whole turn, and the rings never write the centre: the
    // last turn (radius 1 and 0) leaves the centre to the countdown below, which empties it.
    const int32_t outer = centre.timer;
    const int32_t inner = wrapDecrement(outer);
    const int32_t ringMaterial = world.material(centre.material).product;

    const auto write = [&](int64_t px, int64_t py) {
        if (!insideField(px, py)) return;
        if (px == x && py == y) return;
        Cell& target = world.cell(static_cast<int32_t>(px), static_cast<int32_t>(py));
        if (target.material == kArmour) return;
        target.material = ringMaterial;
        target.timer = kRingTimer;
        target.reach = kRingReach;
        target.product = 0;
        target.burning = 0;
    };
    // Every point of the turn gets the same values, so each distinct ring cell is written once, from
    // the precomputed rings; radii beyond them (only a corrupt timer has those) go point by point.
    for (const int32_t radius : {outer, inner}) {
        const std::span<const RingOffset> ring = explosionRing(radius);
        if (!ring.empty()) {
            for (const RingOffset o : ring)
                write(int64_t{x} + o.dx, int64_t{y} + o.dy);
        } else {
            for (int32_t angle = 0; angle <= 360; ++angle) {
                const GridPoint p = ringPoint(x, y, angle, radius);
                write(p.x, p.y);
            }
        }
    }

    centre.timer = wrapDecrement(centre.timer);
    if (centre.timer <= 0) {
        centre.material = 0;
        centre.product = 0;
        centre.burning = 0;
    }
}

} // namespace granulix
