// The exact state of a World as bytes, standard library only: what a saved field holds (inside the
// file's own framing, tools/field_file.h) and what a browser page can store the same way. It holds
// every cell's fields, the emission countdowns, the cursor, the pause, the frame-rate prefix, the
// random state and the player's inputs, and the rules the field goes by: the catalogue and the
// reaction table (world/rules.h). An opened image goes on by its own rules, so a field saved today
// goes on exactly in a program whose built-in catalogue has grown or changed since. Images of
// version 1 carry no rules: they go on by the built-in ones, and are read only while those give the
// timers they were made with. docs/file-format.md describes the bytes.
#pragma once

#include "display/drawing_surface.h"
#include "world/world.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace granulix {

// The version encodeState writes; decodeState reads this one and version 1, and refuses any other.
inline constexpr uint32_t kStateImageVersion = 2;

// The state of `world`, and `ticks`, the number of ticks a front end has counted (the World itself
// keeps no count), in the compact form: a short head of values, then each field of the cells and the
// emission countdowns as its own plane, column by column, in runs of equal values.
//
// `surface`, when given, adds the pixels of the drawing surface that no tick draws: its first row and
// its first column, which only the brush's centre reaches (a stroke dragged out of the field). Every
// other pixel is drawn again by the next tick, so with them a field opened from the image looks, tick
// by tick, exactly as the one that was saved.
std::vector<uint8_t> encodeState(const World& world, uint64_t ticks = 0, DrawingSurface* surface = nullptr);

// Reads bytes made by encodeState into `world` and, when `ticks` is given, the tick count into it.
// Returns an empty string on success, else a message (in Czech, for the player) naming what is wrong
// and where. Every byte is checked before anything is written: on failure `world` and `ticks` are
// untouched. The catalogue and the reaction table of `world` become the image's (the built-in ones
// for an image of version 1).
// `surface`, when given, gets its first row and column from the image, when it holds them for a surface of
// this size; else they are made black, as on a new surface.
std::string decodeState(std::span<const uint8_t> bytes, World& world, uint64_t* ticks = nullptr,
                        DrawingSurface* surface = nullptr);

// The checks of decodeState alone: empty when `bytes` would be read into a World without fault, else
// the message. An image carries its rules, so no World's catalogue makes a difference: `world` is not
// read.
std::string checkState(std::span<const uint8_t> bytes, const World& world);

} // namespace granulix
