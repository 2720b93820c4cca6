// The exact state of a World as bytes, standard library only: what a saved field holds (inside the
// file's own framing, tools/field_file.h) and what a browser page can store the same way. It holds
// every cell's fields, the emission countdowns, the cursor, the pause, the frame-rate prefix, the
// random state and the player's inputs; not the catalogue or the reaction table, which start-up
// builds the same in every run (an image made with other materials' timers is refused).
// docs/file-format.md describes the bytes.
#pragma once

#include "world/world.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace granulix {

// The version encodeState writes; decodeState reads this one and refuses any other.
inline constexpr uint32_t kStateImageVersion = 1;

// The state of `world`, and `ticks`, the number of ticks a front end has counted (the World itself
// keeps no count), in the compact form: a short head of values, then each field of the cells and the
// emission countdowns as its own plane, column by column, in runs of equal values.
std::vector<uint8_t> encodeState(const World& world, uint64_t ticks = 0);

// Reads bytes made by encodeState into `world` and, when `ticks` is given, the tick count into it.
// Returns an empty string on success, else a message (in Czech, for the player) naming what is wrong
// and where. Every byte is checked before anything is written: on failure `world` and `ticks` are
// untouched. The catalogue and the reaction table of `world` are never written.
std::string decodeState(std::span<const uint8_t> bytes, World& world, uint64_t* ticks = nullptr);

// The checks of decodeState alone: empty when `bytes` would be read into `world` without fault, else
// the message. `world` is only read.
std::string checkState(std::span<const uint8_t> bytes, const World& world);

} // namespace granulix
