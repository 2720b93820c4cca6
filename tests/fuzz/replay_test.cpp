// The fuzzer's seeds and the inputs it once crashed on, replayed as the fuzzer plays them, in every
// build: a crash found once stays fixed, and the seeds stay inputs the fuzzer actually plays.
#include "fuzz_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace granulix::tools::fuzzing {
namespace {

namespace fs = std::filesystem;
const fs::path kSourceDir = GRANULIX_SOURCE_DIR;

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(FuzzReplay, SeedsAndKeptFindingsArePlayedAndTheCrowdedOnesRunToTheirEnd) {
    SceneRunner runner(limits());
    const std::vector<fs::path> crowded = filesIn(kSourceDir / "tests/fuzz/corpus");
    ASSERT_FALSE(crowded.empty());
    for (const fs::path& seed : crowded) {
        SCOPED_TRACE(seed.filename().string());
        std::ostringstream out, err;
        EXPECT_EQ(playInput(runner, bytesOf(seed), out, err), Played::kRan) << err.str();
    }
    // The demonstration scenes run longer than the limits allow: they stop at the limit, but they are
    // played, not skipped as too heavy.
    for (const fs::path& seed : filesIn(kSourceDir / "scenes")) {
        SCOPED_TRACE(seed.filename().string());
        std::ostringstream out, err;
        const Played played = playInput(runner, bytesOf(seed), out, err);
        EXPECT_TRUE(played == Played::kRan || played == Played::kFault);
        if (played == Played::kFault) {
            EXPECT_NE(err.str().find("the limit of"), std::string::npos) << err.str();
        }
    }
    // Every file under regressions/ is an input the fuzzer once crashed on, kept as it was found: it
    // plays, or stops at a fault reported in one line.
    for (const fs::path& input : filesIn(kSourceDir / "tests/fuzz/regressions")) {
        SCOPED_TRACE(input.filename().string());
        std::ostringstream out, err;
        const Played played = playInput(runner, bytesOf(input), out, err);
        EXPECT_TRUE(played == Played::kRan || played == Played::kFault);
        if (played == Played::kFault) {
            EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
        }
    }
}

} // namespace
} // namespace granulix::tools::fuzzing
