// The .granulix file's framing without its packing: the header, and a state image unpacked from a file
// taken in as a player's action. Standard library only, so that a browser page, which unpacks the zlib
// stream with the browser's own DecompressionStream, reads and writes the very same files.
// docs/file-format.md describes the bytes.
#pragma once

#include "display/drawing_surface.h"
#include "session/session.h"
#include "world/world.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace granulix::tools {

// The file's own format version (its framing; what it holds carries its own): 1 holds a saved field
// (a state image), 2 a recording of a game (simulation/recording.h).
inline constexpr uint32_t kFieldFileVersion = 1;
inline constexpr uint32_t kRecordingFileVersion = 2;
// The most bytes of state a file may unpack to: well above any real field, far below what would
// trouble the machine, so a small file that claims or unpacks to more is refused.
inline constexpr uint64_t kMaxStateBytes = 64u << 20;
// The largest file that is read at all.
inline constexpr uint64_t kMaxFieldFileBytes = 80u << 20;
// Magic, version, grid width and height, the state's length and the packed stream's length.
inline constexpr size_t kFieldHeaderBytes = 8 + 4 + 4 + 4 + 8 + 8;

// The header of a file whose state image (or recording, with kRecordingFileVersion) is `stateBytes`
// long and packs into `packedBytes`.
std::vector<uint8_t> fieldFileHeader(uint64_t stateBytes, uint64_t packedBytes,
                                     uint32_t version = kFieldFileVersion);

struct FieldFileHeader {
    uint64_t stateBytes = 0;  // the state image's (or recording's) length once unpacked
    uint64_t packedBytes = 0; // the packed stream's, which follows the header and ends the file
    uint32_t version = 0;     // kFieldFileVersion or kRecordingFileVersion: what the file holds
};

// Empty when a file of `version` holds what a reader `wanted` (a field or a recording), else the fault.
std::string heldFault(uint32_t version, uint32_t wanted);

// Checks the whole file `bytes` as far as it can without unpacking: the magic, the version, the grid, the
// lengths. Empty on success, with `header` filled in; else a Czech message of what is wrong ("je
// zkrácený: ...").
std::string readFieldFileHeader(std::span<const uint8_t> bytes, FieldFileHeader& header);

// The fault of a stream that unpacked to `produced` bytes where the header gives `expected`; empty when
// they agree.
std::string unpackedLengthFault(uint64_t produced, uint64_t expected);

// Reads an unpacked state image into `world` (and `ticks`, `surface`, as decodeState does). Empty on
// success, else the Czech message; a bad image leaves `world` and `ticks` as they were.
std::string openFieldState(std::span<const uint8_t> state, World& world, uint64_t* ticks,
                           DrawingSurface* surface);
// The same into a game session, as an action to undo.
std::string openFieldState(std::span<const uint8_t> state, Session& session);

// What is wrong with a file `size` bytes long before a byte of it is read: empty, or the fault.
std::string fieldFileSizeFault(uint64_t size);

// The faults of a packed stream that cannot be unpacked: one that ends before it should, and any other.
inline constexpr const char* kPackedStreamCutShort = "je zkrácený: komprimovaná data končí předčasně";
inline constexpr const char* kPackedStreamDamaged = "je poškozený: komprimovaná data nejdou rozbalit";

// The whole message of a file that cannot be opened, or saved: its name as a player reads it, and the
// fault.
std::string cannotOpenText(const std::string& name, const std::string& fault);
std::string cannotSaveText(const std::string& name, const std::string& fault);

// A lack of memory, as a fault.
inline constexpr const char* kNoMemoryFault = "nedostatek paměti";
// Bytes that follow the packed stream, as a reader that cannot count them says so.
inline constexpr const char* kPackedStreamFollowed =
    "je poškozený: za komprimovanými daty zbývají bajty navíc";

} // namespace granulix::tools
