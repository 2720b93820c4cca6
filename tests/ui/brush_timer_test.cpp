// The brush timer runs only while it is enabled and a button is held, and then delivers its events.
#include "ui/brush_timer.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace granulix::ui::testing {
namespace {

TEST(BrushTimerTest, RunsOnlyWhenEnabledAndPainting) {
    const struct {
        bool enabled;
        bool painting;
        bool running;
    } cases[] = {
        {true, false, false},
        {true, true, true},
        {false, true, false},
        {false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "enabled " << c.enabled << ", painting " << c.painting);
        // Both orders of switching lead to the same state.
        BrushTimer paintingLast(1);
        paintingLast.setEnabled(c.enabled);
        paintingLast.setPainting(c.painting);
        EXPECT_EQ(paintingLast.isRunning(), c.running);
        BrushTimer enabledLast(1);
        enabledLast.setPainting(c.painting);
        enabledLast.setEnabled(c.enabled);
        EXPECT_EQ(enabledLast.isRunning(), c.running);
        EXPECT_EQ(enabledLast.isEnabled(), c.enabled);
    }
}

TEST(BrushTimerTest, DeliversEventsWhileRunningAndNoneAfterwards) {
    BrushTimer brush(1);
    QSignalSpy events(&brush, &BrushTimer::fired);
    QTest::qWait(20);
    EXPECT_EQ(events.count(), 0) << "no button held";
    brush.setPainting(true);
    QTRY_VERIFY_WITH_TIMEOUT(events.count() >= 3, 2000);
    brush.setPainting(false);
    events.clear();
    QTest::qWait(20);
    EXPECT_EQ(events.count(), 0) << "button released";
}

} // namespace
} // namespace granulix::ui::testing
