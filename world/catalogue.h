// The built-in materials, emissions and reaction rules, and the start-up defaults of the input state.
#pragma once

#include "world/world.h"

namespace granulix {

// Sets the input defaults and registers the 62 built-in materials with their emissions and reactions.
// Runs once, on a fresh (all-zero) World: the materials take the numbers 1..62 in order of registration.
void startUp(World& world);

} // namespace granulix
