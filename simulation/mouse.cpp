/*
 * Button calls set the painting flags; moves store the cursor, then look up the name beneath it.
 */
#include "simulation/mouse.h"

namespace granulix {

void mouseDown(World& world, bool rightButton) {
    world.state.painting = 1;
    world.state.rightButton = rightButton ? 1 : 0;
}

void mouseUp(World& world) {
    world.state.painting = 0;
}

const std::string* mouseMove(World& world, int32_t x, int32_t y) {
    world.mouseX = x;
    world.mouseY = y;
    // Tested after the store, so positions off the field are still recorded.
    if (!insideField(x, y)) return nullptr;
    return &world.material(world.cell(x, y).material).name;
}

} // namespace granulix
