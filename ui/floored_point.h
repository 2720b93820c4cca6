// Mouse positions may be fractional on scaled screens; the pixel a position lies in is found by
// flooring, the same way everywhere, so that a point lies on a control for every part of the window or
// for none.
#pragma once

#include <QPoint>
#include <QPointF>

#include <cmath>
#include <limits>

namespace granulix::ui {

// The pixel a coordinate lies in. A coordinate past what an int holds (only a made-up event can have
// one) is held at the nearest int, and one that is no number at all at the least, as far off as any.
inline int flooredCoordinate(double c) {
    const double floored = std::floor(c);
    if (!(floored >= std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (floored > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(floored);
}

inline QPoint flooredPoint(QPointF p) {
    return {flooredCoordinate(p.x()), flooredCoordinate(p.y())};
}

} // namespace granulix::ui
