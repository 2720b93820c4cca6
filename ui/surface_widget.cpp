#include "ui/surface_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace granulix::ui {

namespace {

QPoint pixelAt(const QMouseEvent* event) {
    const QPointF p = event->position();
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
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
    // wherever it is painted or saved, also into targets with an alpha channel.
    for (int y = 0; y < shown_.height(); ++y) {
        const uint32_t* from = buffer.row(y);
        auto* to = reinterpret_cast<uint32_t*>(shown_.scanLine(y));
        for (int x = 0; x < shown_.width(); ++x)
            to[x] = from[x] | 0xFF000000u;
    }
    update();
}

void SurfaceWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, shown_);
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button(), pixelAt(event));
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMove(pixelAt(event));
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseUp(event->button(), pixelAt(event));
}

} // namespace granulix::ui
