/*
 * Steps the seed kept in the World, then scales it into the range by multiplying, without a
 * modulo.
 */
#include "simulation/random.h"

namespace granulix {

int32_t randomBelow(World& world, int32_t range) {
    world.randomSeed = world.randomSeed * 134775813u + 1u; // wraps modulo 2^32
    const uint64_t scaled = static_cast<uint64_t>(world.randomSeed) * static_cast<uint32_t>(range);
    return static_cast<int32_t>(scaled >> 32);
}

} // namespace granulix
