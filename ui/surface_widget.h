// The drawing surface on screen: a widget that shows the pixels of a game's surface (in plain memory,
// where the simulation draws) each time it is presented, and reports the mouse over it.
#pragma once

#include "display/memory_surface.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace granulix::ui {

class SurfaceWidget : public QWidget {
    Q_OBJECT

public:
    SurfaceWidget(int width, int height, QWidget* parent = nullptr);

    // The pixels it shows: a game's surface (the present's, or a past moment's), which must stay until
    // another is set. None shows black.
    void setSource(const MemorySurface* source) { source_ = source; }
    // Shows the source's current pixels.
    void present();

    // A pixel of the source as last written (0x00RRGGBB), 0 outside it.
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

    const MemorySurface* source_ = nullptr;
    QImage shown_;
    // The buttons pressed on the surface and still held.
    Qt::MouseButtons pressedHere_;
    std::optional<QPoint> lastMove_; // where the last move this surface reported lay
};

} // namespace granulix::ui
