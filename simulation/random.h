// The program's one source of randomness: a linear congruential generator that starts at 0 in every
// run and is never reseeded, so every run sees the same sequence.
#pragma once

#include "world/world.h"

namespace granulix {

// Advances the seed and returns a number in 0..range-1 (the high half of seed x range).
int32_t randomBelow(World& world, int32_t range);

} // namespace granulix
