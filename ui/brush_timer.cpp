#include "ui/brush_timer.h"

namespace granulix::ui {

BrushTimer::BrushTimer(int intervalMs, QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &BrushTimer::fired);
}

void BrushTimer::setEnabled(bool enabled) {
    enabled_ = enabled;
    follow();
}

void BrushTimer::setPainting(bool painting) {
    painting_ = painting;
    follow();
}

void BrushTimer::follow() {
    const bool run = enabled_ && painting_;
    // A timer already running keeps its rhythm: restarting it would only delay the next stamp.
    if (run && !timer_.isActive())
        timer_.start();
    else if (!run)
        timer_.stop();
}

} // namespace granulix::ui
