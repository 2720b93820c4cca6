// Where a mouse position lies: the pixel it falls in, for positions of any size or none.
#include "ui/floored_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace granulix::ui {
namespace {

TEST(FlooredPoint, EveryCoordinateFindsAPixelOrTheFarthestOne) {
    constexpr int kLeast = std::numeric_limits<int>::min();
    constexpr int kMost = std::numeric_limits<int>::max();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double coordinate;
        int pixel;
    };
    // Rounding goes down, not toward zero: -0.5 gives -1, where a plain cast would give 0.
    // -2147483648.5 floors to one below the int range, so it must be held at kLeast; casting such
    // a value to int is undefined in C++. NaN has no order, so its result is pinned here too.
    const Case cases[] = {
        {3.7, 3},
        {-0.5, -1},
        {-1.0, -1},
        {0.0, 0},
        {2147483647.9, kMost},
        {-2147483648.0, kLeast},
        {-2147483648.5, kLeast},
        {1e10, kMost},
        {-1e10, kLeast},
        {infinity, kMost},
        {-infinity, kLeast},
        {std::nan(""), kLeast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coordinate);
        EXPECT_EQ(flooredCoordinate(c.coordinate), c.pixel);
        // The fixed 1.5 must come out as 1 in each case, so a clamped or NaN x leaves y alone.
        EXPECT_EQ(flooredPoint({c.coordinate, 1.5}), QPoint(c.pixel, 1));
    }
}

} // namespace
} // namespace granulix::ui
