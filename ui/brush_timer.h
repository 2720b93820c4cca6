// The brush timer: an event every millisecond while a mouse button is held on the surface. A stamp
// with no button held does nothing, so the timer runs only while one is: an idle window then wakes
// for its frames alone instead of about 900 extra times a second.
#pragma once

#include <QObject>
#include <QTimer>

namespace granulix::ui {

class BrushTimer : public QObject {
    Q_OBJECT

public:
    explicit BrushTimer(int intervalMs, QObject* parent = nullptr);

    // Enabled from the start; a disabled timer stays silent even while painting.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Whether a button is held: only then do the events come.
    void setPainting(bool painting);
    bool isRunning() const { return timer_.isActive(); }
    int interval() const { return timer_.interval(); }

signals:
    void fired();

private:
    void follow();

    QTimer timer_;
    bool enabled_ = true;
    bool painting_ = false;
};

} // namespace granulix::ui
