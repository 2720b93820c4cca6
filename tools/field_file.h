// The .granulix file: a saved field, the exact state of a World (world/state_image.h) in a small
// header and a zlib stream. docs/file-format.md describes it.
#pragma once

#include "display/drawing_surface.h"
#include "tools/field_frame.h"
#include "tools/scene_player.h"
#include "world/world.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace granulix::tools {

// The tick count `ticks` and the drawing surface's edge (`surface`) are those of encodeState and
// decodeState (world/state_image.h): a front end that passes its surface gets a field that looks, tick by
// tick, exactly as the saved one.

// The bytes of a file holding `world` (and the tick count `ticks`).
std::vector<uint8_t> fieldFileBytes(const World& world, uint64_t ticks = 0,
                                    DrawingSurface* surface = nullptr);
// Reads the bytes of a file into `world` (and `ticks`, when given). Empty on success, else a Czech
// message naming what is wrong; on failure `world` and `ticks` are untouched.
std::string readFieldFileBytes(std::span<const uint8_t> bytes, World& world, uint64_t* ticks = nullptr,
                               DrawingSurface* surface = nullptr);

// Saves `world` at `path`, replacing any earlier file whole or not at all. Empty on success, else a
// Czech message naming the file and the fault.
std::string saveField(const std::string& path, const World& world, uint64_t ticks = 0,
                      DrawingSurface* surface = nullptr);
// Opens the file at `path` into `world`. Empty on success, else a Czech message naming the file and
// what is wrong with it (not there, not a file, truncated, not a saved field, a newer version,
// damaged, values out of range); on failure `world` and `ticks` are untouched.
std::string loadField(const std::string& path, World& world, uint64_t* ticks = nullptr,
                      DrawingSurface* surface = nullptr);

// A file's bytes around `payload`: a state image (kFieldFileVersion) or a recording
// (kRecordingFileVersion), packed. Throws std::bad_alloc when there is no memory to pack it.
std::vector<uint8_t> packedFileBytes(std::span<const uint8_t> payload, uint32_t version);
// Unpacks what a file's bytes hold, which must be of `wanted`'s kind: empty, or the Czech fault.
std::string unpackFileBytes(std::span<const uint8_t> bytes, uint32_t wanted, std::vector<uint8_t>& payload);

// A state image (Session::saveState) saved as a .granulix file, and read back unopened; and a recording
// (Recording::encode) the same way. Empty on success, else the whole Czech message.
std::string saveFieldState(const std::string& path, std::span<const uint8_t> state);
std::string loadFieldState(const std::string& path, std::vector<uint8_t>& state);
std::string saveRecording(const std::string& path, std::span<const uint8_t> recording);
std::string loadRecording(const std::string& path, std::vector<uint8_t>& recording);
// A file of either kind, read back unopened: `version` says which (kFieldFileVersion or
// kRecordingFileVersion).
std::string loadEitherFile(const std::string& path, std::vector<uint8_t>& payload, uint32_t& version);

// `save`, `load`, `record` and `replay` as the command-line tool plays them: .granulix files. A save never
// replaces the script being played (`script`, -1 when the script has no file of its own) nor the file the
// tool's own standard input, output or error is.
class FieldFiles : public FieldStore {
public:
    explicit FieldFiles(int script = -1) : script_(script) {}
    std::string save(const std::string& name, Session& session) override;
    std::string load(const std::string& name, Session& session) override;
    std::string record(const std::string& name, const Session& session) override;
    std::string replay(const std::string& name, Session& session, Replay& replay) override;

private:
    int script_;
};

} // namespace granulix::tools
