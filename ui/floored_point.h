// Mouse positions may be fractional on scaled screens; the pixel a position lies in is found by
// flooring, the same way everywhere, so that a point lies on a control for every part of the window or
// for none.
#pragma once

#include <QPoint>
#include <QPointF>

#include <cmath>

namespace granulix::ui {

inline QPoint flooredPoint(QPointF p) {
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

} // namespace granulix::ui
