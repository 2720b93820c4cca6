// The drawing surface on screen: a widget that owns a 32-bit pixel buffer in plain memory, hands it out
// to the simulation through the DrawingSurface interface and shows it when presented.
#pragma once

#include "display/drawing_surface.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

namespace granulix::ui {

class SurfaceWidget : public QWidget {
    Q_OBJECT

public:
    SurfaceWidget(int width, int height, QWidget* parent = nullptr);

    // What the simulation locks, draws into and presents.
    DrawingSurface& surface() { return surface_; }

    // A pixel as last written (0x00RRGGBB), 0 outside the surface.
    uint32_t pixel(int x, int y) const;
    // What the last present showed, opaque.
    const QImage& presented() const { return shown_; }

signals:
    void mouseDown(Qt::MouseButton button, QPoint position);
    void mouseMove(QPoint position);
    void mouseUp(Qt::MouseButton button, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void reportMove(QPoint position);
    class Buffer : public DrawingSurface {
    public:
        Buffer(SurfaceWidget& widget, int width, int height);
        int32_t width() const override { return width_; }
        int32_t height() const override { return height_; }
        // Always granted: the memory is ours alone and never moves, so there is nothing to wait for.
        bool lock(SurfaceMemory& memory) override;
        void unlock() override {}
        void present() override { widget_.showFrame(*this); }
        uint32_t pixel(int x, int y) const;
        const uint32_t* row(int y) const { return words_.get() + static_cast<ptrdiff_t>(y) * width_; }

    private:
        SurfaceWidget& widget_;
        int32_t width_;
        int32_t height_;
        // Held outside any QImage so that no implicit sharing can ever move it: the brush keeps
        // writing through the address of the last lock between frames.
        std::unique_ptr<uint32_t[]> words_;
    };

    // Copies the buffer into the picture on screen and schedules a repaint of the rows that changed.
    void showFrame(const Buffer& buffer);

    Buffer surface_;
    QImage shown_;
    // The buttons pressed on the surface and still held.
    Qt::MouseButtons pressedHere_;
    std::optional<QPoint> lastMove_; // where the last move this surface reported lay
};

} // namespace granulix::ui
