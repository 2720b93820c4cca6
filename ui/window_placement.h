// Where a window of a fixed size opens: at its own place, moved only as far as it must be to lie wholly
// on the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace granulix::ui {

// `wanted` for a window (frame included) of `frame` size, shifted left or up just enough for the
// window to end inside `available`, and right or down to begin inside it. A window larger than the
// screen in either direction is pinned to the screen's top or left edge there, where its title bar and
// its first controls can be reached.
QPoint placedOnScreen(QPoint wanted, QSize frame, const QRect& available);

} // namespace granulix::ui
