#include "ui/surface_widget.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace granulix::ui {

namespace {

// The pixel a position lies in (positions may be fractional on scaled screens).
QPoint floored(QPointF p) {
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

QPoint pixelAt(const QMouseEvent* event) {
    return floored(event->position());
}

// The surface paints with the left, right and middle buttons; other buttons (back, forward) mean nothing
// to it and neither start nor end painting.
bool isPaintingButton(Qt::MouseButton button) {
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

} // namespace

SurfaceWidget::Buffer::Buffer(SurfaceWidget& widget, int width, int height)
    : widget_(widget), width_(width), height_(height),
      words_(std::make_unique<uint32_t[]>(static_cast<size_t>(width) * static_cast<size_t>(height))) {}

bool SurfaceWidget::Buffer::lock(SurfaceMemory& memory) {
    memory.address = reinterpret_cast<uint8_t*>(words_.get());
    memory.pitch = width_ * 4;
    memory.width = width_;
    memory.height = height_;
    return true;
}

uint32_t SurfaceWidget::Buffer::pixel(int x, int y) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return 0;
    return row(y)[x];
}

SurfaceWidget::SurfaceWidget(int width, int height, QWidget* parent)
    : QWidget(parent), surface_(*this, width, height), shown_(width, height, QImage::Format_RGB32) {
    shown_.fill(Qt::black);
    setFixedSize(width, height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    setMouseTracking(true); // hovering drives the read-out of the material under the cursor
}

uint32_t SurfaceWidget::pixel(int x, int y) const {
    return surface_.pixel(x, y);
}

void SurfaceWidget::showFrame(const Buffer& buffer) {
    // The simulation writes 0x00RRGGBB; the top byte is forced to 0xFF so the picture stays opaque
    // wherever it is painted or saved, also into targets with an alpha channel. Only the band of rows
    // that changed is repainted: a still field (an empty or settled one) then costs neither a repaint
    // nor a transfer to the screen. The sizes and rows are fetched outside the loop, which leaves a
    // plain loop the compiler vectorises.
    const int width = shown_.width();
    const int height = shown_.height();
    uchar* picture = shown_.bits();
    const qsizetype pitch = shown_.bytesPerLine();
    int firstChanged = height;
    int lastChanged = -1;
    for (int y = 0; y < height; ++y) {
        const uint32_t* from = buffer.row(y);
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

QWidget* SurfaceWidget::controlAt(QPointF globalPosition) const {
    QWidget* top = window();
    // Floored like the surface's own positions, so that a point is over the surface for both or neither.
    const QPoint at = floored(top->mapFromGlobal(globalPosition));
    if (!top->rect().contains(at)) return nullptr;
    QWidget* child = top->childAt(at);
    return child != nullptr ? child : top;
}

void SurfaceWidget::passOn(QWidget* target, const QMouseEvent* event) {
    // The control sees the mouse as its own press would have left it: the buttons held on the surface
    // are not its business (a scroll bar refuses a press while another button is down).
    const QPointF global = event->globalPosition();
    QMouseEvent copy(event->type(), target->mapFromGlobal(global), target->window()->mapFromGlobal(global),
                     global, event->button(), event->buttons() & ~pressedHere_, event->modifiers(),
                     event->pointingDevice());
    // Delivered to that control alone: an event it leaves unhandled must not climb to the window, which
    // would take a release over its background for a release of its own.
    const QPointer<QWidget> guard(target);
    const bool propagates = !target->testAttribute(Qt::WA_NoMousePropagation);
    target->setAttribute(Qt::WA_NoMousePropagation);
    QCoreApplication::sendEvent(target, &copy);
    if (propagates && !guard.isNull()) guard->setAttribute(Qt::WA_NoMousePropagation, false);
}

// Qt hands every mouse event to the widget the first held button was pressed on, until all buttons are
// up. Here only a left button pressed on a control holds the mouse for it: with the right or middle
// button alone, a press away from the surface belongs to the control under the cursor (a palette button,
// "Pauza", the slider), and a release to wherever the cursor is; a left press on a control keeps that
// control's moves, presses and releases for it until the left button is let go. Painting goes on
// meanwhile, with the button that started it.
void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    // The pressed button was up until now, whatever the surface last saw of it.
    pressedHere_ &= event->buttons() & ~Qt::MouseButtons(button);
    if (button == Qt::LeftButton || !(event->buttons() & Qt::LeftButton)) leftPressedOn_ = nullptr;
    if (!isPaintingButton(button)) return;
    if (!leftPressedOn_.isNull()) return passOn(leftPressedOn_, event);
    if (!(pressedHere_ & Qt::LeftButton) && !rect().contains(pixelAt(event))) {
        QWidget* control = controlAt(event->globalPosition());
        if (control == nullptr || control == this) return;
        if (button == Qt::LeftButton) leftPressedOn_ = control;
        return passOn(control, event);
    }
    pressedHere_ |= button;
    emit mouseDown(button, pixelAt(event));
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
    pressedHere_ &= event->buttons();
    if (!leftPressedOn_.isNull()) {
        if (event->buttons() & Qt::LeftButton) return passOn(leftPressedOn_, event);
        leftPressedOn_ = nullptr;
    }
    const QPoint position = pixelAt(event);
    // Only a left button held since a press on the surface keeps it following the cursor beyond its
    // edges. With the right or middle button, the position last seen over the surface stands until the
    // cursor comes back, so a cloud brush never lands in columns and rows that are neither drawn nor swept.
    if (!(pressedHere_ & Qt::LeftButton) && !rect().contains(position)) return;
    emit mouseMove(position);
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (!isPaintingButton(button)) return;
    const bool pressedHere = (pressedHere_ & button) != 0;
    pressedHere_ &= ~Qt::MouseButtons(button);
    if (!leftPressedOn_.isNull() && (button == Qt::LeftButton || !pressedHere)) {
        // The control holding the left button takes it back, and any other button pressed on it.
        QWidget* control = leftPressedOn_;
        if (button == Qt::LeftButton) leftPressedOn_ = nullptr;
        return passOn(control, event);
    }
    if (!pressedHere) {
        // A button pressed on a control: released over the surface it is the surface's release, which
        // ends painting like any other; elsewhere it goes to what is under the cursor.
        QWidget* control = controlAt(event->globalPosition());
        if (control != this) {
            if (control != nullptr) passOn(control, event);
            return;
        }
    }
    emit mouseUp(button, pixelAt(event));
}

} // namespace granulix::ui
