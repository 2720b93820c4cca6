// The fields the benchmarks time, built in code with a fixed seed so every run measures the same work.
#pragma once

#include "display/drawing_surface.h"
#include "world/world.h"

#include <memory>

namespace granulix::bench {

// The benchmarks sweep the window's field.
inline constexpr int32_t kSurfaceWidth = kWindowSurfaceWidth;
inline constexpr int32_t kSurfaceHeight = kWindowSurfaceHeight;

std::unique_ptr<World> emptyWorld();
// The whole swept area filled with a random mix of sand, water, oil, propane and acid. The field has no
// floor: left alone, it drains through the bottom and the top and comes to rest nearly empty.
std::unique_ptr<World> busyWorld();
// The same mix in a walled basin (floor in rows 300..305, walls in columns 1..3 and 422..424) that keeps
// it: once settled, the field stays full of resting cells.
std::unique_ptr<World> basinWorld();
// Oil, napalm, spirit, smoke bombs and wax, with 200 burning explosives and explosions in flight.
std::unique_ptr<World> infernoWorld();

} // namespace granulix::bench
