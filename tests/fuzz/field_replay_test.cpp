// The field fuzzer's seeds, read as the fuzzer reads them, in every build: each is taken (so the fuzzer
// starts from inputs that reach every check), and each cut short or with a byte changed is read
// without harm.
#include "field_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace granulix::tools::fuzzing {
namespace {

namespace fs = std::filesystem;
const fs::path kSourceDir = GRANULIX_SOURCE_DIR;

std::vector<uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FieldFuzzReplay, SeedsAreTakenAndTheirDamagedCopiesAndKeptFindingsReadWithoutHarm) {
    FieldReader reader;
    std::vector<fs::path> seeds;
    for (const auto& entry : fs::directory_iterator(kSourceDir / "tests/fuzz/field_corpus"))
        seeds.push_back(entry.path());
    ASSERT_GE(seeds.size(), 3u);
    for (const fs::path& seed : seeds) {
        SCOPED_TRACE(seed.filename().string());
        const std::vector<uint8_t> bytes = bytesOf(seed);
        // A state image or a file: exactly one of the two readings takes it.
        EXPECT_EQ(readField(reader, bytes), 1);
        for (size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 50)
            EXPECT_EQ(readField(reader, std::span(bytes.data(), cut)), 0) << cut;
        for (size_t at = 0; at < bytes.size(); at += 1 + bytes.size() / 50) {
            std::vector<uint8_t> changed = bytes;
            changed[at] ^= 0xA5;
            (void)readField(reader, changed);
        }
    }
    // Every file under field_regressions/ is an input the fuzzer once failed on, kept as it was found.
    const fs::path kept = kSourceDir / "tests/fuzz/field_regressions";
    if (fs::is_directory(kept))
        for (const auto& entry : fs::directory_iterator(kept)) {
            SCOPED_TRACE(entry.path().filename().string());
            (void)readField(reader, bytesOf(entry.path()));
        }
}

} // namespace
} // namespace granulix::tools::fuzzing
