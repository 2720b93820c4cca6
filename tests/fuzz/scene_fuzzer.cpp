// Arbitrary bytes as a scene script: whatever the reader accepts is played on the real core, with the
// work of one input bounded (fuzz_input.h). Sanitizers report any access outside a grid or buffer;
// this target adds a check of the parts of the World that only start-up may write.
#include "fuzz_input.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Takes every byte and keeps none: a dump of a crowded field is megabytes, and only the playing of it
// matters here.
class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace granulix::tools;
    // One runner for the whole run: a fresh World is 28 MB, and a restart copies it only when the
    // previous input changed something.
    static SceneRunner runner(fuzzing::limits());
    static NullBuffer discard;
    static std::ostream out(&discard);
    static std::ostream err(&discard);
    out.clear();
    err.clear();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (fuzzing::playInput(runner, bytes, out, err) == fuzzing::Played::kStartUpPartsChanged) {
        std::fputs("the catalogue or the reaction table changed while playing\n", stderr);
        std::abort();
    }
    return 0;
}
