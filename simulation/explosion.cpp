#include "simulation/explosion.h"

#include "world/helpers.h"

namespace granulix {

void explosionStep(World& world, int32_t x, int32_t y) {
    Cell& centre = world.cell(x, y);
    // Radius and ring material are fixed for the whole turn, and the rings never write the centre: the
    // last turn (radius 1 and 0) leaves the centre to the countdown below, which empties it.
    const int32_t outer = centre.timer;
    const int32_t inner = wrapDecrement(outer);
    const int32_t ringMaterial = world.material(centre.material).product;

    for (int32_t angle = 0; angle <= 360; ++angle) {
        for (const int32_t radius : {outer, inner}) {
            const GridPoint p = ringPoint(x, y, angle, radius);
            if (p.x <= 0 || p.y <= 0 || p.x > kGridLast || p.y > kGridLast) continue;
            if (p.x == x && p.y == y) continue;
            Cell& target = world.cell(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
            if (target.material == kArmour) continue;
            target.material = ringMaterial;
            target.timer = kRingTimer;
            target.reach = kRingReach;
            target.product = 0;
            target.burning = 0;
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
