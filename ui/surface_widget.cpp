#include "ui/surface_widget.h"

#include "ui/floored_point.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace granulix::ui {

namespace {

QPoint pixelAt(const QMouseEvent* event) {
    return flooredPoint(event->position());
}

// The surface paints with the left, right and middle buttons; other buttons (back, forward) mean nothing
// to it and neither start nor end painting.
bool isPaintingButton(Qt::MouseButton button) {
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

} // namespace

SurfaceWidget::SurfaceWidget(int width, int height, QWidget* parent)
    : QWidget(parent), shown_(width, height, QImage::Format_RGB32) {
    shown_.fill(Qt::black);
    setFixedSize(width, height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    setMouseTracking(true); // hovering drives the read-out of the material under the cursor
}

uint32_t SurfaceWidget::pixel(int x, int y) const {
    return source_ != nullptr ? source_->pixel(x, y) : 0;
}

void SurfaceWidget::present() {
    // The simulation writes 0x00RRGGBB; the top byte is forced to 0xFF so the picture stays opaque
    // wherever it is painted or saved, also into targets with an alpha channel. Only the band of rows
    // that changed is repainted: a still field (an empty or settled one) then costs neither a repaint
    // nor a transfer to the screen. The sizes and rows are fetched outside the loop, which leaves a
    // plain loop the compiler vectorises.
    if (source_ == nullptr) return;
    const int width = std::min(shown_.width(), source_->width());
    const int height = std::min(shown_.height(), source_->height());
    uchar* picture = shown_.bits();
    const qsizetype pitch = shown_.bytesPerLine();
    int firstChanged = height;
    int lastChanged = -1;
    for (int y = 0; y < height; ++y) {
        const auto* from =
            reinterpret_cast<const uint32_t*>(source_->bytes() + ptrdiff_t{y} * source_->pitch());
        auto* to = reinterpret_cast<uint32_t*>(picture + y * pitch);
        uint32_t differs = 0;
        for (int x = 0; x < width; ++x) {
            const uint32_t shown = from[x] | 0xFF000000u;
            differs |= shown ^ to[x];
            to[x] = shown;
        }
        if (differs != 0) {
            firstChanged = std::min(firstChanged, y);
            lastChanged = y;
        }
    }
    if (lastChanged >= 0) update(0, firstChanged, width, lastChanged - firstChanged + 1);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    const QRect area = event->rect();
    QPainter painter(this);
    painter.drawImage(area.topLeft(), shown_, area);
}

// Which mouse events reach the surface is settled for the whole window (see MouseRouter): its presses
// and releases, the moves over it, the release of a button pressed on it wherever the cursor is, and
// everything while a left press on it holds the mouse.
void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    // The pressed button was up until now, whatever the surface last saw of it.
    pressedHere_ &= event->buttons() & ~Qt::MouseButtons(button);
    if (!isPaintingButton(button)) return;
    pressedHere_ |= button;
    // A press can come with no move before it (the window uncovered under a still cursor, a tap on a
    // touch screen, a grab elsewhere just ended): the brush paints where the cursor is, so the surface
    // reports the move it missed first.
    const QPoint position = pixelAt(event);
    const bool followed = (pressedHere_ & Qt::LeftButton) || rect().contains(position); // as moves are
    if (followed && lastMove_ != position) reportMove(position);
    emit mouseDown(button, position);
}

void SurfaceWidget::reportMove(QPoint position) {
    lastMove_ = position;
    emit mouseMove(position);
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
    pressedHere_ &= event->buttons();
    const QPoint position = pixelAt(event);
    // Only a left button held since a press on the surface keeps it following the cursor beyond its
    // edges. With the right or middle button, the position last seen over the surface stands until the
    // cursor comes back, so a cloud brush never lands in columns and rows that are neither drawn nor swept.
    if (!(pressedHere_ & Qt::LeftButton) && !rect().contains(position)) return;
    reportMove(position);
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    pressedHere_ &= ~Qt::MouseButtons(button);
    if (!isPaintingButton(button)) return;
    emit mouseUp(button, pixelAt(event));
}

} // namespace granulix::ui
