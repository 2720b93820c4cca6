// One input of the field-file fuzzer, as it reads it: the bytes as a state image (world/state_image.h),
// as a whole .granulix file, as a recording (simulation/recording.h) played for a few ticks and as a
// recording's file, into one World and one surface, or one game session. Shared by the fuzzer and the
// test that replays its seeds.
#pragma once

#include "display/memory_surface.h"
#include "session/replay.h"
#include "session/session.h"
#include "tools/field_file.h"
#include "world/catalogue.h"
#include "world/state_image.h"

#include <cstdint>
#include <memory>
#include <span>

namespace granulix::tools::fuzzing {

struct FieldReader {
    std::unique_ptr<World> world = [] {
        auto w = std::make_unique<World>();
        startUp(*w);
        return w;
    }();
    MemorySurface surface{kWindowSurfaceWidth, kWindowSurfaceHeight};
    Session session;
};

// A recording that opened is played for at most this many ticks: enough to reach its items, few
// enough to keep an input's time small.
inline constexpr int kTicksReplayed = 20;

inline bool replayed(FieldReader& reader, std::span<const uint8_t> recording) {
    Replay replay;
    if (!replay.open(recording, reader.session).empty()) return false;
    for (int i = 0; i < kTicksReplayed && replay.playTick(reader.session); ++i) {
    }
    return true;
}

// How many of the four readings took the bytes (0, 1 or 2: a file is taken as a field or a recording,
// never both, and raw bytes as a state image or a recording).
inline int readField(FieldReader& reader, std::span<const uint8_t> bytes) {
    int taken = 0;
    uint64_t ticks = 0;
    if (decodeState(bytes, *reader.world, &ticks, &reader.surface).empty()) ++taken;
    if (readFieldFileBytes(bytes, *reader.world, &ticks, &reader.surface).empty()) ++taken;
    if (replayed(reader, bytes)) ++taken;
    std::vector<uint8_t> recording;
    if (unpackFileBytes(bytes, kRecordingFileVersion, recording).empty() && replayed(reader, recording))
        ++taken;
    return taken;
}

} // namespace granulix::tools::fuzzing
