// The player's inputs: every action a front end passes on to the World, as plain values. The window's
// buttons, slider and mouse, a scene script's commands and a web page's pointer all come through here,
// so no front end writes the World's input state itself.
#pragma once

#include "display/drawing_surface.h"
#include "display/turbopixels.h"
#include "world/world.h"

#include <string>

namespace granulix {

// A palette pick: the material the brush paints and the clouds rain.
void selectMaterial(World& world, int32_t material);
// A brush-size button: the largest ring a stamp draws.
void setBrushRadius(World& world, int32_t radius);
// "Pauza": the field freezes, or moves on again.
void togglePause(World& world);
// "Padavost": a cloud rains when a draw below 50 reaches this threshold, so a higher one rains less.
void setRainThreshold(World& world, int32_t threshold);
// A click on the frame-rate label swaps its prefix for "LOL: ".
void clickFrameRateLabel(World& world);

// A press on the drawing surface starts painting: with the right button it paints clouds.
void mouseDown(World& world, bool rightButton);
// A release ends painting, whichever button it was.
void mouseUp(World& world);
// Records the cursor position the brush stamps at, and returns what the read-out should show (see
// readOutAt).
const std::string* mouseMove(World& world, int32_t x, int32_t y);
// The name of the material under the cursor at (x, y), or nullptr where the read-out keeps its text
// (column 0, row 0, or beyond the grid).
const std::string* readOutAt(const World& world, int32_t x, int32_t y);
// One event of the brush timer: a stamp at the cursor while painting, nothing otherwise.
void brushEvent(World& world, const Turbopixels& pixels);

// One step while paused: exactly the tick an unpaused field would run, after which the field is as
// paused (or not) as before.
void stepOnce(World& world, DrawingSurface& surface, Turbopixels& pixels);
// Empties the field: every cell and every emission countdown back to zero. The inputs, the cursor,
// the pause and the random state stay as they are.
void clearField(World& world);

bool isPainting(const World& world);
bool isPaused(const World& world);

} // namespace granulix
