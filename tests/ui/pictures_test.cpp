// The pictures really render: every button shows a drawn picture at its size, not an empty icon
// (which is what a missing SVG icon engine or a wrong resource path gives).
#include "window_fixture.h"

#include <QImage>
#include <QToolButton>

#include <vector>

namespace granulix::ui::testing {
namespace {

// Pixels that are not fully transparent.
int drawnPixels(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(argb.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

using PicturesTest = WindowTest;

TEST_F(PicturesTest, ToolBarPicturesFillTheirSixteenPixels) {
    for (const char* name : {"ToolButton1", "ToolButton3", "ToolButton4", "ToolButton6", "ToolButton7",
                             "ToolButton8", "ToolButton9", "ToolButton10"}) {
        SCOPED_TRACE(name);
        const QImage picture = button(name)->icon().pixmap(16, 16).toImage();
        EXPECT_EQ(picture.size(), QSize(16, 16));
        EXPECT_GT(drawnPixels(picture), 16 * 16 / 4);
    }
}

TEST_F(PicturesTest, EveryPaletteButtonShowsItsOwnPicture) {
    std::vector<std::pair<QString, QImage>> seen;
    for (auto* b : window->findChildren<QToolButton*>()) {
        const QString name = b->objectName();
        if (!name.startsWith(QLatin1String("SpeedButton")) && name != QLatin1String("kytno")) continue;
        if (name == QLatin1String("SpeedButton30")) continue; // a caption, no picture
        SCOPED_TRACE(name.toStdString());
        const QImage picture = b->icon().pixmap(32, 32).toImage();
        EXPECT_EQ(picture.size(), QSize(32, 32));
        EXPECT_GT(drawnPixels(picture), 32 * 32 / 4);
        for (const auto& [other, image] : seen)
            EXPECT_NE(picture, image) << "same picture as " << other.toStdString();
        seen.emplace_back(name, picture);
    }
    EXPECT_EQ(seen.size(), 33u + 1u);
}

TEST_F(PicturesTest, ProgramIconRendersAtTaskBarSizes) {
    for (int size : {16, 32, 64}) {
        const QImage picture = window->windowIcon().pixmap(size, size).toImage();
        EXPECT_EQ(picture.size(), QSize(size, size));
        EXPECT_GT(drawnPixels(picture), size * size / 2);
    }
}

} // namespace
} // namespace granulix::ui::testing
