// Explosions (kind 6): every turn lays two concentric rings of the ring material around the cell,
// shrinking by one cell per turn, and vanishes when its timer has run out. Armour is never written.
#pragma once

#include "world/world.h"

namespace granulix {

// Ring cells become fresh fire: timer 10, reach 6.
inline constexpr int32_t kRingTimer = 10;
inline constexpr int32_t kRingReach = 6;

void explosionStep(World& world, int32_t x, int32_t y);

} // namespace granulix
