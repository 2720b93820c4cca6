// One frame of the simulation: sweep the cells under the drawing surface column by column, top to
// bottom, drawing each one, letting it react with its neighbours and run its material's behaviour.
#pragma once

#include "display/drawing_surface.h"
#include "display/turbopixels.h"
#include "world/world.h"

#include <string>

namespace granulix {

// Locks the surface, sweeps columns 1..W-1 and rows 1..H+1 (row H+1 is the sink row, emptied at every
// visit), unlocks and presents. W and H are the surface's size, kept within the grid.
void tick(World& world, DrawingSurface& surface, Turbopixels& pixels);

// The frame-rate label: the prefix ("FPS: " or "LOL: ") followed at once by the rate.
std::string frameRateLabel(const World& world, int framesPerSecond);

} // namespace granulix
