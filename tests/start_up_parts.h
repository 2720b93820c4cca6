// The parts of a World that only start-up writes: the catalogue and the reaction table. A write that
// leaves its grid through an index that is still inside the World's memory (where no sanitizer sees
// it) lands in them, so long runs and fuzzing compare them with a freshly started World.
#pragma once

#include "world/world.h"

namespace granulix::testing {

inline bool sameStartUpParts(const World& a, const World& b) {
    return a.state.catalogue == b.state.catalogue && a.state.count == b.state.count &&
           a.reactions == b.reactions;
}

} // namespace granulix::testing
