// The frame rate the frame timer keeps: events per second, re-measured about once a second.
#include "ui/frame_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace granulix::ui::testing {
namespace {

// Events every `interval` ms from `start` up to and including `end`.
std::vector<int64_t> every(int64_t interval, int64_t start, int64_t end) {
    std::vector<int64_t> times;
    for (int64_t t = start; t <= end; t += interval)
        times.push_back(t);
    return times;
}

int rateAfter(const std::vector<int64_t>& times) {
    FrameRateMeter meter;
    for (int64_t t : times)
        meter.count(t);
    return meter.rate();
}

TEST(FrameRateMeterTest, RateOfEvenlySpacedEvents) {
    const struct {
        const char* what;
        std::vector<int64_t> times;
        int rate;
    } cases[] = {
        {"no events", {}, 0},
        {"less than a second", every(30, 0, 990), 0},
        {"30 ms for a second", every(30, 0, 1020), 33},
        {"100 ms for a second", every(100, 5000, 6000), 10},
        {"one event a second", every(1000, 0, 3000), 1},
        {"1 ms for two seconds", every(1, 0, 2000), 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rateAfter(c.times), c.rate);
    }
}

TEST(FrameRateMeterTest, RateHoldsUntilTheNextWindowCloses) {
    FrameRateMeter meter;
    for (int64_t t : every(50, 0, 1000))
        meter.count(t);
    ASSERT_EQ(meter.rate(), 20);
    // Slower events: the old figure stays until a whole second of them has been seen.
    for (int64_t t : every(250, 1250, 1750))
        meter.count(t);
    EXPECT_EQ(meter.rate(), 20);
    meter.count(2000);
    EXPECT_EQ(meter.rate(), 4);
}

TEST(FrameRateMeterTest, ClockGoingBackwardsStartsAFreshWindow) {
    FrameRateMeter meter;
    for (int64_t t : every(50, 0, 1000))
        meter.count(t);
    meter.count(10); // an earlier time than the window's start
    EXPECT_EQ(meter.rate(), 20);
    for (int64_t t : every(100, 110, 1010))
        meter.count(t);
    EXPECT_EQ(meter.rate(), 10);
}

} // namespace
} // namespace granulix::ui::testing
