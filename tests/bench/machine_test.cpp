// How a benchmark run names the machine it was taken on.
#include "bench/machine.h"

#include <gtest/gtest.h>

namespace granulix::bench {
namespace {

// Two processor blocks with the same model lines: the model must be reported once and the blocks
// counted as two logical CPUs. The keys "model" and "model name" share a beginning, so a lookup
// that matched only the start of a key could mix them up.
constexpr const char* kTwoCoreEpyc = "processor\t: 0\n"
                                     "vendor_id\t: AuthenticAMD\n"
                                     "cpu family\t: 23\n"
                                     "model\t\t: 1\n"
                                     "model name\t: AMD EPYC\n"
                                     "stepping\t: 2\n"
                                     "\n"
                                     "processor\t: 1\n"
                                     "vendor_id\t: AuthenticAMD\n"
                                     "cpu family\t: 23\n"
                                     "model\t\t: 1\n"
                                     "model name\t: AMD EPYC\n"
                                     "stepping\t: 2\n";

TEST(BenchMachine, DescribesModelIdentityProcessorsAndCaches) {
    const std::vector<CacheLevel> caches = {
        {1, "Data", "32K"}, {1, "Instruction", "64K"}, {2, "Unified", "512K"}, {3, "Unified", "8192K"}};
    // Level 1 caches take a "d" or "i" from their type, while unified ones take no letter. 8192K
    // is a whole number of mebibytes and becomes 8 MiB; 512K is less than one and stays in KiB.
    EXPECT_EQ(describeMachine(kTwoCoreEpyc, caches),
              "AMD EPYC (family 23, model 1, stepping 2); 2 logical CPUs; caches L1d 32 KiB, L1i 64 KiB, "
              "L2 512 KiB, L3 8 MiB");
    EXPECT_EQ(cpuModelOf(kTwoCoreEpyc), "AMD EPYC");
}

// Each piece of information that is absent drops its own part of the description, separator
// included; with no name at all the text is "unknown CPU".
TEST(BenchMachine, SaysWhatItKnowsAndNoMore) {
    struct Case {
        const char* what;
        const char* cpuinfo;
        std::vector<CacheLevel> caches;
        const char* description;
    };
    // 1536K is one and a half mebibytes, so it stays in KiB, while 98304K / 1024 gives 96 MiB. A
    // cache with an empty size or level 0 is left out of the list. Where cpuinfo supplies the
    // size, the first processor's 1024 KB is shown and the second's 512 KB is not.
    const Case cases[] = {
        {"nothing readable", "", {}, "unknown CPU"},
        {"an ARM board names its hardware",
         "processor : 0\nHardware : BCM2835\nModel : Raspberry Pi 4\n",
         {},
         "BCM2835; 1 logical CPU"},
        {"a model name wins over the board's", "Model : Some board\nmodel name : Cortex\n", {}, "Cortex"},
        {"an empty model name is passed over", "model name :\nHardware : Board\n", {}, "Board"},
        {"sizes the kernel words otherwise stay as they are",
         "model name : X\n",
         {{2, "Unified", "1536K"}, {3, "Unified", "2M"}, {4, "Unified", ""}, {0, "Data", "32K"}},
         "X; caches L2 1536 KiB, L3 2M"},
        {"a large cache in whole mebibytes",
         "model name : X\n",
         {{2, "Unified", "1024K"}, {3, "Unified", "98304K"}},
         "X; caches L2 1 MiB, L3 96 MiB"},
        {"without the kernel's list of caches, the one size cpuinfo gives",
         "processor : 0\nmodel name : AMD EPYC\ncache size : 1024 KB\n\nprocessor : 1\ncache size : 512 KB\n",
         {},
         "AMD EPYC; 2 logical CPUs; cache size 1024 KB (level not given)"},
        {"the kernel's list wins over cpuinfo's size",
         "model name : X\ncache size : 1024 KB\n",
         {{2, "Unified", "1024K"}},
         "X; caches L2 1 MiB"},
        {"digits too many to be a size stay as they are",
         "model name : X\n",
         {{3, "Unified", "123456789012345K"}},
         "X; caches L3 123456789012345K"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure inside the loop, which would otherwise not say which
        // row it came from.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describeMachine(c.cpuinfo, c.caches), c.description);
    }
}

} // namespace
} // namespace granulix::bench
