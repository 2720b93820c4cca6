// A picture of the drawing surface as a PNG file in the player's pictures folder, under the time it was
// taken ("granulix-2026-12-18-101530.png").
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

namespace granulix::ui {

class SurfaceWidget;

// The name of a screenshot taken at `time`.
QString screenshotName(const QDateTime& time);

// The PNG file of what the surface shows, opaque, written by the same encoder as the scene runner's
// frames.
std::vector<uint8_t> surfacePng(SurfaceWidget& surface);

struct Screenshot {
    QString path;  // where the picture went, when it was written
    QString error; // empty when it was, else why not (Czech)
};

// Writes the surface into the pictures folder (made when missing) under the name of `time`; a second
// picture in the same second gets "-2", "-3"... before the ending instead of replacing the first. The
// file is written whole or not at all.
Screenshot saveScreenshot(SurfaceWidget& surface, const QDateTime& time);

} // namespace granulix::ui
