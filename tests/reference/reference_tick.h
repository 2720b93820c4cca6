// A second, deliberately plain implementation of one tick: every rule written out as it reads, one cell
// and one record at a time, with no shortcuts, tables or screens. The differential test runs it beside
// the real tick and demands the same World and the same picture after every tick.
#pragma once

#include "display/drawing_surface.h"
#include "display/turbopixels.h"
#include "world/world.h"

namespace granulix::reference {

// Locks the surface, sweeps columns 1..W-1 and rows 1..H+1 (row H+1 emptied at every visit), unlocks and
// presents. W and H are the surface's width and height, kept within 0..1000 and 0..998.
void tick(World& world, DrawingSurface& surface, Turbopixels& pixels);

} // namespace granulix::reference
