#include "ui/speed_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace granulix::ui {

namespace {

// The mark: a rounded frame in the highlight colour over a pale fill of it, two pixels inside the
// button's edge so that it never spills onto the panel.
constexpr int kMarkInset = 2;
constexpr int kMarkFrameWidth = 2;
constexpr int kMarkFillAlpha = 90;

} // namespace

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void SpeedButton::setMarked(bool marked) {
    if (marked == marked_) return;
    marked_ = marked;
    update();
}

void SpeedButton::setHeld(bool held) {
    held_ = held;
    setDown(held);
}

void SpeedButton::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button());
    QToolButton::mousePressEvent(event);
}

void SpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    QToolButton::mouseReleaseEvent(event);
    // A press dragged off the button and released elsewhere lifts it without a click; what it shows
    // has not changed.
    if (held_ && !isDown()) setDown(true);
}

void SpeedButton::paintEvent(QPaintEvent* event) {
    if (marked_) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::Highlight);
        const QColor frame = fill;
        fill.setAlpha(kMarkFillAlpha);
        const qreal half = kMarkFrameWidth / 2.0;
        const QRectF mark = QRectF(rect()).adjusted(kMarkInset + half, kMarkInset + half, -kMarkInset - half,
                                                    -kMarkInset - half);
        painter.setPen(QPen(frame, kMarkFrameWidth));
        painter.setBrush(fill);
        painter.drawRoundedRect(mark, 3, 3);
    }
    QToolButton::paintEvent(event);
}

} // namespace granulix::ui
