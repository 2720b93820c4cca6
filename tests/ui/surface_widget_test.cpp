// The drawing surface widget: the game's pixels shown as written and opaque, repainted where they changed.
#include "ui/surface_widget.h"

#include "display/turbopixels.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace granulix::ui::testing {
namespace {

// The surface shows whichever game surface it is given: the present's, or a moment of the past's.
TEST(SurfaceWidgetTest, APresentShowsTheSourceOfTheMoment) {
    SurfaceWidget widget(425, 305);
    widget.present();
    EXPECT_EQ(widget.presented().pixel(3, 4), 0xFF000000u) << "no source shows black";
    EXPECT_EQ(widget.pixel(3, 4), 0u);
    MemorySurface present(425, 305), past(425, 305);
    Turbopixels pixels;
    ASSERT_TRUE(lockSurface(pixels, present));
    putPixel(pixels, 3, 4, 0xC2B280);
    unlockSurface(pixels);
    widget.setSource(&present);
    widget.present();
    EXPECT_EQ(widget.presented().pixel(3, 4), 0xFFC2B280u);
    widget.setSource(&past);
    EXPECT_EQ(widget.pixel(3, 4), 0u) << "pixels are read from the source shown";
    widget.present();
    EXPECT_EQ(widget.presented().pixel(3, 4), 0xFF000000u);
    EXPECT_EQ(widget.size(), QSize(425, 305));
}

TEST(SurfaceWidgetTest, PixelsWrittenThroughTheLockShowOpaqueAfterPresent) {
    SurfaceWidget widget(425, 305);
    MemorySurface source(425, 305);
    widget.setSource(&source);
    Turbopixels pixels;
    ASSERT_TRUE(lockSurface(pixels, source));
    putPixel(pixels, 0, 0, 0xF8CD21);
    putPixel(pixels, 424, 304, 0x4358E9);
    unlockSurface(pixels);
    putPixel(pixels, 10, 20, 0x00D200); // between frames, as the brush draws

    EXPECT_EQ(widget.pixel(0, 0), 0xF8CD21u);
    EXPECT_EQ(widget.pixel(10, 20), 0x00D200u) << "the memory stays valid after the unlock";
    EXPECT_EQ(widget.presented().pixel(0, 0), 0xFF000000u) << "nothing shows before the present";

    widget.present();
    EXPECT_EQ(widget.presented().pixel(0, 0), 0xFFF8CD21u);
    EXPECT_EQ(widget.presented().pixel(424, 304), 0xFF4358E9u);
    EXPECT_EQ(widget.presented().pixel(10, 20), 0xFF00D200u);
    EXPECT_EQ(widget.pixel(0, 0), 0xF8CD21u) << "presenting leaves the pixels as written";
}

TEST(SurfaceWidgetTest, RenderedIntoAnAlphaTargetThePictureStaysOpaque) {
    SurfaceWidget widget(425, 305);
    MemorySurface source(425, 305);
    widget.setSource(&source);
    Turbopixels pixels;
    lockSurface(pixels, source);
    putPixel(pixels, 5, 5, 0x4358E9);
    unlockSurface(pixels);
    widget.present();

    QImage target(425, 305, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    widget.render(&target);
    EXPECT_EQ(target.pixel(5, 5), 0xFF4358E9u);
    EXPECT_EQ(target.pixel(200, 200), 0xFF000000u) << "empty space is opaque black";
}

// The area of every paint event a widget receives.
class PaintRecorder : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++events;
        }
        return false;
    }
    QRegion painted;
    int events = 0;
};

TEST(SurfaceWidgetTest, APresentRepaintsTheRowsThatChangedAndNothingElse) {
    SurfaceWidget widget(425, 305);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QTest::qWait(50); // the first exposure's paint is over
    PaintRecorder recorder;
    widget.installEventFilter(&recorder);
    MemorySurface source(425, 305);
    widget.setSource(&source);
    Turbopixels pixels;
    ASSERT_TRUE(lockSurface(pixels, source));
    unlockSurface(pixels);

    const struct {
        const char* what;
        std::vector<QPoint> changed;
        QRect repainted;
    } cases[] = {
        {"nothing changed", {}, {}},
        {"one pixel", {{10, 20}}, {0, 20, 425, 1}},
        {"the same pixel again", {{10, 20}}, {0, 20, 425, 1}},
        {"two rows apart", {{100, 60}, {5, 40}}, {0, 40, 425, 21}},
        {"the corners", {{0, 0}, {424, 304}}, {0, 0, 425, 305}},
        {"the last pixel alone", {{424, 304}}, {0, 304, 425, 1}},
    };
    uint32_t colour = 0x010203;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        colour += 0x010101; // a colour new to every pixel written
        for (QPoint p : c.changed)
            putPixel(pixels, p.x(), p.y(), colour);
        recorder.painted = {};
        recorder.events = 0;
        widget.present();
        if (c.repainted.isEmpty()) {
            QTest::qWait(50);
            EXPECT_EQ(recorder.events, 0) << "an unchanged frame is not repainted";
            continue;
        }
        QTRY_VERIFY_WITH_TIMEOUT(recorder.events > 0, 2000);
        EXPECT_EQ(recorder.painted.boundingRect(), c.repainted);
        for (QPoint p : c.changed)
            EXPECT_EQ(widget.presented().pixel(p), 0xFF000000u | colour);
    }
}

// A mouse event at `at`, which may lie between pixels or outside the widget, as the window system sends it.
void sendMouse(SurfaceWidget& widget, QEvent::Type type, QPointF at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, {});
    QCoreApplication::sendEvent(&widget, &event);
}

// Only a left button pressed on the surface keeps the surface following the cursor past its edges; with
// the right or middle button held, or none, a move outside it is not the surface's.
TEST(SurfaceWidgetTest, OnlyALeftPressFollowsTheCursorPastTheEdges) {
    const struct {
        Qt::MouseButton held;
        bool follows;
    } cases[] = {
        {Qt::LeftButton, true}, {Qt::RightButton, false}, {Qt::MiddleButton, false}, {Qt::NoButton, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        SurfaceWidget widget(425, 305);
        QSignalSpy moves(&widget, &SurfaceWidget::mouseMove);
        if (c.held != Qt::NoButton) sendMouse(widget, QEvent::MouseButtonPress, {100, 100}, c.held, c.held);
        for (const QPointF at : {QPointF(430, 310), QPointF(-5, -3), QPointF(424, 304)})
            sendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, c.held);
        QList<QPoint> seen;
        for (const QList<QVariant>& arguments : moves)
            seen << arguments.at(0).toPoint();
        QList<QPoint> expected =
            c.follows ? QList<QPoint>{{430, 310}, {-5, -3}, {424, 304}} : QList<QPoint>{{424, 304}};
        if (c.held != Qt::NoButton) expected.prepend({100, 100}); // the press came with no move before it
        EXPECT_EQ(seen, expected);
    }
}

// A press the cursor did not move to first (the window uncovered under a still cursor, a tap) is
// reported as a move there before the press, so the brush paints where the cursor is; a press where
// the last move was adds no move.
TEST(SurfaceWidgetTest, APressWithNoMoveBeforeItIsAMoveThereFirst) {
    SurfaceWidget widget(425, 305);
    QStringList seen;
    QObject::connect(&widget, &SurfaceWidget::mouseMove,
                     [&seen](QPoint p) { seen << QString("move %1,%2").arg(p.x()).arg(p.y()); });
    QObject::connect(&widget, &SurfaceWidget::mouseDown, [&seen](Qt::MouseButton, QPoint p) {
        seen << QString("down %1,%2").arg(p.x()).arg(p.y());
    });
    sendMouse(widget, QEvent::MouseButtonPress, {200, 118}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, {200, 118}, Qt::LeftButton, Qt::NoButton);
    sendMouse(widget, QEvent::MouseMove, {50, 60}, Qt::NoButton, Qt::NoButton);
    sendMouse(widget, QEvent::MouseButtonPress, {50, 60}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(seen, QStringList({"move 200,118", "down 200,118", "move 50,60", "down 50,60"}));
}

// A left release the surface never saw (let go where no window heard it): the next move shows the button
// up, and the surface no longer follows the cursor past its edges.
TEST(SurfaceWidgetTest, AMoveWithTheLeftButtonUpEndsTheFollowing) {
    SurfaceWidget widget(425, 305);
    QSignalSpy moves(&widget, &SurfaceWidget::mouseMove);
    sendMouse(widget, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, {430, 310}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(moves.count(), 1) << "only the press's own move";
}

TEST(SurfaceWidgetTest, PixelReadsOutsideTheSurfaceGiveZero) {
    SurfaceWidget widget(425, 305);
    for (auto [x, y] : {std::pair{-1, 0}, {425, 0}, {0, -1}, {0, 305}})
        EXPECT_EQ(widget.pixel(x, y), 0u);
}

} // namespace
} // namespace granulix::ui::testing
