// Where the window opens: its own place when the screen holds it there, else as near as the screen
// allows.
#include "ui/window_placement.h"

#include <gtest/gtest.h>

namespace granulix::ui {
namespace {

TEST(WindowPlacement, TheWindowLiesOnTheScreenAsNearItsOwnPlaceAsItCan) {
    const QPoint own{235, 172};
    const QSize window{689, 500}; // the window with a frame
    struct Case {
        const char* name;
        QRect available;
        QPoint placed;
    };
    const Case cases[] = {
        {"room enough", {0, 0, 1024, 768}, own},
        {"just enough", {0, 0, 235 + 689, 172 + 500}, own},
        {"too narrow by one", {0, 0, 235 + 688, 768}, {234, 172}},
        {"a laptop at 200 %", {0, 0, 960, 540}, {235, 40}},
        {"a panel along the top", {0, 200, 1024, 568}, {235, 200}},
        {"a second screen to the right", {1920, 0, 1280, 1024}, {1920, 172}},
        {"a screen left of the first", {-1280, 0, 1280, 1024}, {-1280 + 1280 - 689, 172}},
        {"smaller than the window", {0, 0, 640, 400}, {0, 0}},
        {"narrower only", {100, 0, 600, 1024}, {100, 172}},
        {"no screen known", {}, own},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placedOnScreen(own, window, c.available), c.placed) << c.name;
}

} // namespace
} // namespace granulix::ui
