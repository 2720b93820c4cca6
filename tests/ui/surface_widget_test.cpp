// The drawing surface widget: memory that stays in place, pixels that show as written and opaque.
#include "ui/surface_widget.h"

#include "display/turbopixels.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace granulix::ui::testing {
namespace {

TEST(SurfaceWidgetTest, LockGrantsTheSameWholeSurfaceEveryTime) {
    SurfaceWidget widget(425, 305);
    SurfaceMemory first;
    ASSERT_TRUE(widget.surface().lock(first));
    widget.surface().unlock();
    widget.surface().present();
    const QImage copy = widget.presented(); // sharing the shown picture must not move the pixels
    SurfaceMemory second;
    ASSERT_TRUE(widget.surface().lock(second));
    widget.surface().unlock();
    EXPECT_EQ(first.address, second.address);
    EXPECT_EQ(first.width, 425);
    EXPECT_EQ(first.height, 305);
    EXPECT_GE(first.pitch, 4 * 425);
    EXPECT_EQ(widget.size(), QSize(425, 305));
}

TEST(SurfaceWidgetTest, PixelsWrittenThroughTheLockShowOpaqueAfterPresent) {
    SurfaceWidget widget(425, 305);
    Turbopixels pixels;
    ASSERT_TRUE(lockSurface(pixels, widget.surface()));
    putPixel(pixels, 0, 0, 0xF8CD21);
    putPixel(pixels, 424, 304, 0x4358E9);
    unlockSurface(pixels);
    putPixel(pixels, 10, 20, 0x00D200); // between frames, as the brush draws

    EXPECT_EQ(widget.pixel(0, 0), 0xF8CD21u);
    EXPECT_EQ(widget.pixel(10, 20), 0x00D200u) << "the memory stays valid after the unlock";
    EXPECT_EQ(widget.presented().pixel(0, 0), 0xFF000000u) << "nothing shows before the present";

    widget.surface().present();
    EXPECT_EQ(widget.presented().pixel(0, 0), 0xFFF8CD21u);
    EXPECT_EQ(widget.presented().pixel(424, 304), 0xFF4358E9u);
    EXPECT_EQ(widget.presented().pixel(10, 20), 0xFF00D200u);
    EXPECT_EQ(widget.pixel(0, 0), 0xF8CD21u) << "presenting leaves the pixels as written";
}

TEST(SurfaceWidgetTest, RenderedIntoAnAlphaTargetThePictureStaysOpaque) {
    SurfaceWidget widget(425, 305);
    Turbopixels pixels;
    lockSurface(pixels, widget.surface());
    putPixel(pixels, 5, 5, 0x4358E9);
    unlockSurface(pixels);
    widget.surface().present();

    QImage target(425, 305, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    widget.render(&target);
    EXPECT_EQ(target.pixel(5, 5), 0xFF4358E9u);
    EXPECT_EQ(target.pixel(200, 200), 0xFF000000u) << "empty space is opaque black";
}

TEST(SurfaceWidgetTest, PixelReadsOutsideTheSurfaceGiveZero) {
    SurfaceWidget widget(425, 305);
    for (auto [x, y] : {std::pair{-1, 0}, {425, 0}, {0, -1}, {0, 305}})
        EXPECT_EQ(widget.pixel(x, y), 0u);
}

} // namespace
} // namespace granulix::ui::testing
