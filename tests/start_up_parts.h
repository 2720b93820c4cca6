// The parts of a World that only start-up writes: the catalogue and the reaction table. A write that
// leaves its grid through an index that is still inside the World's memory (where no sanitizer sees
// it) lands in them, so long runs and fuzzing compare them with a freshly started World.
#pragma once

#include "world/world.h"

namespace granulix::testing {

inline bool sameStartUpParts(const World& a, const World& b) {
    for (size_t m = 0; m < a.state.catalogue.size(); ++m) {
        const Tsur& x = a.state.catalogue[m];
        const Tsur& y = b.state.catalogue[m];
        if (x.kind != y.kind || x.timer != y.timer || x.weight != y.weight || x.flows != y.flows ||
            x.color != y.color || x.reach != y.reach || x.burnTime != y.burnTime ||
            x.emitMaterial != y.emitMaterial || x.emitInterval != y.emitInterval || x.product != y.product ||
            x.name != y.name)
            return false;
    }
    return a.state.count == b.state.count && a.reactions == b.reactions;
}

} // namespace granulix::testing
