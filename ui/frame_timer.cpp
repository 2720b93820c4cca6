#include "ui/frame_timer.h"

namespace granulix::ui {

void FrameRateMeter::count(int64_t nowMs) {
    // The window opens at an event; the events after it, up to the one that closes it, make the rate.
    if (windowStart_ < 0 || nowMs < windowStart_) {
        windowStart_ = nowMs;
        events_ = 0;
        return;
    }
    ++events_;
    const int64_t elapsed = nowMs - windowStart_;
    if (elapsed < kWindowMs) return;
    rate_ = static_cast<int>((events_ * kWindowMs + elapsed / 2) / elapsed);
    windowStart_ = nowMs;
    events_ = 0;
}

FrameTimer::FrameTimer(int intervalMs, QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &FrameTimer::fire);
    clock_.start();
    timer_.start();
}

void FrameTimer::setEnabled(bool enabled) {
    if (enabled)
        timer_.start();
    else
        timer_.stop();
}

void FrameTimer::fire() {
    meter_.count(clock_.elapsed());
    emit timer();
}

} // namespace granulix::ui
