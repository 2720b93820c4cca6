// The frame timer: an event from the event loop whenever at least 30 ms have passed since the last one,
// and the frame rate it achieves, re-measured about once a second.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>

namespace granulix::ui {

// Events per second, from the times of the events. The rate is 0 until the first second has passed and
// then holds the figure of the last complete measuring window.
class FrameRateMeter {
public:
    static constexpr int64_t kWindowMs = 1000;

    void count(int64_t nowMs);
    int rate() const { return rate_; }

private:
    int64_t windowStart_ = -1;
    int64_t events_ = 0;
    int rate_ = 0;
};

class FrameTimer : public QObject {
    Q_OBJECT

public:
    explicit FrameTimer(int intervalMs, QObject* parent = nullptr);

    // Runs from the start; keeps running whether or not the window is active.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    int interval() const { return intervalMs_; }
    int frameRate() const { return meter_.rate(); }

signals:
    void fired();

private:
    void fire();
    // Arms the timer for the first moment the next event is allowed: the interval after the last
    // event, or at once if that has passed.
    void scheduleNext();

    int intervalMs_;
    bool enabled_ = true;
    QTimer timer_; // single shot, armed anew after every event
    QElapsedTimer clock_;
    int64_t lastEventNs_ = -1; // none yet
    FrameRateMeter meter_;
};

} // namespace granulix::ui
