/*
 * Copies the drawing surface pixel by pixel into a PNG and stores it in the user's pictures
 * folder. Saving goes through finding the folder, picking a free name, encoding and writing; a
 * failure at any stage ends it with a message and an empty path. Nothing is kept between calls.
 */
#include "ui/screenshot.h"

#include "tools/png_writer.h"
#include "ui/kit_texts.h"
#include "ui/surface_widget.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace granulix::ui {

namespace {

// Bounds the search for a free name: the plain name and the suffixes 2 to 1000 make 1000 pictures.
constexpr int kMostPicturesPerSecond = 1000;

// The PNG encoder the scene runner writes its frames with: pixels as 0x??RRGGBB words, row by row.
std::vector<uint8_t> encodedPng(const std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
    return tools::encodePng(pixels, width, height);
}

QString czech(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// Text in single quotes is taken literally; outside them MM is the month and mm the minutes.
QString screenshotName(const QDateTime& time) {
    return time.toString(QStringLiteral("'granulix-'yyyy-MM-dd-HHmmss'.png'"));
}

std::vector<uint8_t> surfacePng(SurfaceWidget& surface) {
    const int32_t width = surface.width();
    const int32_t height = surface.height();
    std::vector<uint32_t> pixels;
    // Both factors are widened first, so the product is not computed in 32 bits.
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The surface leaves the top byte 0; a picture made from it must not come out transparent.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pixels.push_back(surface.pixel(x, y) | 0xFF000000u);
    return encodedPng(pixels, width, height);
}

Screenshot saveScreenshot(SurfaceWidget& surface, const QDateTime& time) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty()) return {{}, czech("Složka s obrázky není známa.")};
    if (!QDir().mkpath(folder)) return {{}, czech("Složku %1 nelze vytvořit.").arg(folder)};

    const QString name = screenshotName(time);
    QString path = QDir(folder).filePath(name);
    for (int n = 2; QFileInfo::exists(path); ++n) {
        if (n > kMostPicturesPerSecond) return {{}, czech("V %1 už je příliš mnoho snímků.").arg(folder)};
        // chopped(4) takes off ".png", so the number lands before the ending.
        path = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name.chopped(4)).arg(n));
    }

    const std::vector<uint8_t> png = surfacePng(surface);
    if (png.empty()) return {{}, czech("Snímek je prázdný.")};
    // The data goes to a temporary file that replaces the target only on commit(); returning
    // earlier discards it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<qint64>(png.size())) !=
            static_cast<qint64>(png.size()) ||
        !file.commit())
        return {{}, czech(kCannotWriteFileText).arg(path)};
    return {path, {}};
}

} // namespace granulix::ui
