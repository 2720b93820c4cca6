// The .granulix file: a saved field, the exact state of a World (world/state_image.h) in a small
// header and a zlib stream. docs/file-format.md describes it.
#pragma once

#include "simulation/history.h"
#include "world/world.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace granulix::tools {

// The file's own format version (its framing; the state inside carries its own).
inline constexpr uint32_t kFieldFileVersion = 1;
// The most bytes of state a file may unpack to: well above any real field, far below what would
// trouble the machine, so a small file that claims or unpacks to more is refused.
inline constexpr uint64_t kMaxStateBytes = 64u << 20;
// The largest file that is read at all.
inline constexpr uint64_t kMaxFieldFileBytes = 80u << 20;

// The bytes of a file holding `world` (and the tick count `ticks`).
std::vector<uint8_t> fieldFileBytes(const World& world, uint64_t ticks = 0);
// Reads the bytes of a file into `world` (and `ticks`, when given). Empty on success, else a Czech
// message naming what is wrong; on failure `world` and `ticks` are untouched.
std::string readFieldFileBytes(std::span<const uint8_t> bytes, World& world, uint64_t* ticks = nullptr);

// Saves `world` at `path`, replacing any earlier file whole or not at all. Empty on success, else a
// Czech message naming the file and the fault.
std::string saveField(const std::string& path, const World& world, uint64_t ticks = 0);
// Opens the file at `path` into `world`. Empty on success, else a Czech message naming the file and
// what is wrong with it (not there, not a file, truncated, not a saved field, a newer version,
// damaged, values out of range); on failure `world` and `ticks` are untouched.
std::string loadField(const std::string& path, World& world, uint64_t* ticks = nullptr);
// Opening a file as an action that can be undone: as loadField, and once the file is known to be good,
// just before `world` is written, history.beforeAction(world). A bad file leaves the history as it was.
std::string loadFieldAsAction(const std::string& path, World& world, UndoHistory& history,
                              uint64_t* ticks = nullptr);

} // namespace granulix::tools
