/*
 * Turns player actions into writes to the World, where the brush and the simulation pick them up.
 * Presses and moves only record the painting flag and the cursor; a separate brushEvent call
 * stamps from what they left. stepOnce and clearField act on the field at once.
 */
#include "simulation/input.h"

#include "simulation/brush.h"
#include "simulation/tick.h"

#include <algorithm>

namespace granulix {

void selectMaterial(World& world, int32_t material) {
    world.state.selectedMaterial = material;
}

void setBrushRadius(World& world, int32_t radius) {
    world.state.brushRadius = radius;
}

void togglePause(World& world) {
    world.paused = world.paused != 0 ? 0 : 1;
}

void setRainThreshold(World& world, int32_t threshold) {
    world.state.rainThreshold = threshold;
}

void clickFrameRateLabel(World& world) {
    world.fpsPrefix = "LOL: ";
}

void mouseDown(World& world, bool rightButton) {
    world.state.painting = 1;
    world.state.rightButton = rightButton ? 1 : 0;
}

void mouseUp(World& world) {
    // rightButton keeps its last value until the next press sets it.
    world.state.painting = 0;
}

const std::string* mouseMove(World& world, int32_t x, int32_t y) {
    // Stored before the bounds test in readOutAt, so the cursor is recorded even off the field.
    world.mouseX = x;
    world.mouseY = y;
    return readOutAt(world, x, y);
}

const std::string* readOutAt(const World& world, int32_t x, int32_t y) {
    // Must come before cell(), which would otherwise be indexed with coordinates outside the
    // field.
    if (!insideField(x, y)) return nullptr;
    return &world.material(world.cell(x, y).material).name;
}

void brushEvent(World& world, const Turbopixels& pixels) {
    brushStamp(world, pixels);
}

void stepOnce(World& world, DrawingSurface& surface, Turbopixels& pixels) {
    // Saved rather than taken to be 1, so stepping a running field does not leave it paused.
    const uint8_t paused = world.paused;
    world.paused = 0;
    tick(world, surface, pixels);
    world.paused = paused;
}

void clearField(World& world) {
    // Only cells that hold something are written: pages of the grids that were never touched stay so
    // (see ZeroedGrid).
    for (Cell& cell : world.cells)
        if ((cell.material | cell.timer | cell.moved | cell.reach | cell.product | cell.burning) != 0)
            cell = Cell{};
    for (int32_t& countdown : world.emission)
        if (countdown != 0) countdown = 0;
}

bool isPainting(const World& world) {
    return world.state.painting != 0;
}

bool isPaused(const World& world) {
    return world.paused != 0;
}

} // namespace granulix
