// The built-in materials, emissions and reaction rules, and the start-up defaults of the input state.
#pragma once

#include "world/world.h"

#include <memory>

namespace granulix {

// Sets the input defaults and registers the 62 built-in materials with their emissions and reactions.
// Runs once, on a fresh (all-zero) World: the materials take the numbers 1..62 in order of registration.
void startUp(World& world);

// The built-in rules alone, registered as startUp registers them: the catalogue record (its input
// state left at zero) and the reaction table, without the grids of a World. About 50 kB: on the heap.
struct BuiltInRules {
    Tallsur state;
    ReactionTable reactions{};
};
std::unique_ptr<BuiltInRules> builtInRules();

} // namespace granulix
