/*
 * Wraps the plain input calls so that the history gets the World first; recording after the call
 * would keep the already changed field.
 */
#include "simulation/undoable_actions.h"

#include "simulation/input.h"

namespace granulix {

void pressAsAction(World& world, UndoHistory& history, bool rightButton) {
    // Asked before mouseDown, which switches painting on; asked afterwards, a new stroke would
    // look like one under way.
    if (!isPainting(world)) history.beforeAction(world);
    mouseDown(world, rightButton);
}

void clearAsAction(World& world, UndoHistory& history) {
    history.beforeAction(world);
    clearField(world);
}

bool stepAsAction(World& world, UndoHistory& history, DrawingSurface& surface, Turbopixels& pixels) {
    if (!isPaused(world)) return false;
    history.beforeAction(world);
    stepOnce(world, surface, pixels);
    return true;
}

} // namespace granulix
