// The player's actions that undo can take back, as every front end plays them: each records the World
// in the history just before it changes it.
#pragma once

#include "display/drawing_surface.h"
#include "display/turbopixels.h"
#include "simulation/history.h"
#include "world/world.h"

namespace granulix {

// A mouse button pressed on the field. A stroke is one action from its first press to its release: a
// second button pressed during it goes on with it.
void pressAsAction(World& world, UndoHistory& history, bool rightButton);
// Empties the field (clearField).
void clearAsAction(World& world, UndoHistory& history);
// One step while paused (stepOnce); false, with nothing done or recorded, when the field is not paused.
bool stepAsAction(World& world, UndoHistory& history, DrawingSurface& surface, Turbopixels& pixels);

} // namespace granulix
