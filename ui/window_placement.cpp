#include "ui/window_placement.h"

#include <algorithm>

namespace granulix::ui {

namespace {

int placedAlong(int wanted, int length, int first, int room) {
    if (length >= room) return first;
    return std::clamp(wanted, first, first + room - length);
}

} // namespace

QPoint placedOnScreen(QPoint wanted, QSize frame, const QRect& available) {
    if (available.isEmpty()) return wanted; // nothing known of the screen: the window's own place
    return {placedAlong(wanted.x(), frame.width(), available.left(), available.width()),
            placedAlong(wanted.y(), frame.height(), available.top(), available.height())};
}

} // namespace granulix::ui
