// Arbitrary bytes as a saved field or a recording: read as a state image, as a .granulix file (with
// its zlib stream), as a recording played a few ticks and as a recording's file, from memory, never
// from a file. Sanitizers report any access outside a buffer or a grid, and
// a stream that would unpack without bound shows as memory or time beyond libFuzzer's limits.
#include "field_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One World for the whole run: a fresh one is 28 MB.
    static granulix::tools::fuzzing::FieldReader reader;
    (void)granulix::tools::fuzzing::readField(reader, std::span<const uint8_t>(data, size));
    return 0;
}
