// The frame timer: events at least its interval apart, and the frame rate it keeps (events per second,
// re-measured about once a second).
#include "ui/frame_timer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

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
        {"35 ms for a second: 28.6 rounds to 29", every(35, 0, 1015), 29},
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

// After an event that came late because the event loop was busy, the next one still waits the whole
// interval: a timer that kept to a fixed schedule would fire again a few ms later.
TEST(FrameTimerTest, EventsStayAtLeastTheIntervalApartAfterALateOne) {
    FrameTimer frames(30);
    QElapsedTimer clock;
    clock.start();
    std::vector<int64_t> times;
    QObject::connect(&frames, &FrameTimer::fired, [&] {
        times.push_back(clock.nsecsElapsed());
        // 20 ms after every other event the loop is blocked for 25 ms, past the next event's time.
        if (times.size() % 2 == 1) QTimer::singleShot(20, [] { QThread::msleep(25); });
    });
    QTRY_VERIFY_WITH_TIMEOUT(times.size() >= 8, 5000);
    frames.setEnabled(false);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 29'000'000) << "between events " << i - 1 << " and " << i;
}

} // namespace
} // namespace granulix::ui::testing
