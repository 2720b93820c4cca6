#include "ui/frame_timer.h"

#include <algorithm>
#include <limits>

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

FrameTimer::FrameTimer(int intervalMs, QObject* parent) : QObject(parent), intervalMs_(intervalMs) {
    // A periodic timer keeps to its schedule: after an event that came late (a long tick, the brush busy)
    // it fires again as soon as the next slot is due, a few ms later. Arming a single shot from each
    // event's own time keeps every two events at least the interval apart.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &FrameTimer::fire);
    clock_.start();
    scheduleNext();
}

void FrameTimer::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled)
        scheduleNext();
    else
        timer_.stop();
}

void FrameTimer::scheduleNext() {
    constexpr int64_t kNsPerMs = 1'000'000;
    const int64_t now = clock_.nsecsElapsed();
    const int64_t due = (lastEventNs_ < 0 ? now : lastEventNs_) + int64_t{intervalMs_} * kNsPerMs;
    // Rounded up to whole ms, the timer's unit, so that it never fires before the event is due.
    const int64_t waitMs = std::max<int64_t>(0, due - now + kNsPerMs - 1) / kNsPerMs;
    timer_.start(static_cast<int>(std::min<int64_t>(waitMs, std::numeric_limits<int>::max())));
}

void FrameTimer::fire() {
    lastEventNs_ = clock_.nsecsElapsed();
    meter_.count(lastEventNs_ / 1'000'000);
    emit fired();
    if (enabled_) scheduleNext();
}

} // namespace granulix::ui
