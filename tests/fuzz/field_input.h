// One input of the field-file fuzzer, as it reads it: the bytes as a state image (world/state_image.h)
// and as a whole .granulix file, into one World and one surface. Shared by the fuzzer and the test that
// replays its seeds.
#pragma once

#include "display/memory_surface.h"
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
};

// How many of the two readings took the bytes (0, 1 or 2).
inline int readField(FieldReader& reader, std::span<const uint8_t> bytes) {
    int taken = 0;
    uint64_t ticks = 0;
    if (decodeState(bytes, *reader.world, &ticks, &reader.surface).empty()) ++taken;
    if (readFieldFileBytes(bytes, *reader.world, &ticks, &reader.surface).empty()) ++taken;
    return taken;
}

} // namespace granulix::tools::fuzzing
