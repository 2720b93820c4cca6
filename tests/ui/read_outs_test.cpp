// The two read-outs of the tool bar: the material under the cursor and the frame-rate label.
#include "window_fixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>

namespace granulix::ui::testing {
namespace {

class ReadOutTest : public WindowTest {
protected:
    QString info() { return control<QLabel>("info")->text(); }
    QString frameRate() { return control<QLabel>("Label1")->text(); }
    void hover(int x, int y) { moveTo(onSurface(x, y)); }
};

TEST_F(ReadOutTest, HoverNamesTheMaterialUnderTheCursor) {
    world->cell(100, 100).material = kWater;
    world->cell(120, 60).material = kCloud;     // no button, still named
    world->cell(300, 200).material = kWhiteWax; // named like the other waxes
    world->cell(50, 250).material = kWall;      // names outside ASCII keep their letters
    world->cell(51, 250).material = kGunpowder;
    const struct {
        int x, y;
        const char* name;
    } cases[] = {{100, 100, "Voda"},         {120, 60, "Mrak"}, {300, 200, "Vosk"}, {50, 250, "Zeď"},
                 {51, 250, "Střelný prach"}, {200, 200, ""},    {100, 100, "Voda"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hover(c.x, c.y);
        EXPECT_EQ(info(), QString::fromUtf8(c.name));
        EXPECT_EQ(world->mouseX, c.x);
        EXPECT_EQ(world->mouseY, c.y);
    }
}

TEST_F(ReadOutTest, ColumnZeroAndRowZeroKeepTheText) {
    world->cell(100, 100).material = kWater;
    hover(100, 100);
    ASSERT_EQ(info(), QStringLiteral("Voda"));
    // Both edge cells are empty: a read-out that looked would go blank.
    hover(0, 100);
    EXPECT_EQ(info(), QStringLiteral("Voda"));
    EXPECT_EQ(world->mouseX, 0);
    hover(100, 0);
    EXPECT_EQ(info(), QStringLiteral("Voda"));
    EXPECT_EQ(world->mouseY, 0);
}

// On a scaled screen positions fall between pixels: the cursor is over the pixel it lies in, up to the
// surface's last column and row.
TEST_F(ReadOutTest, FractionalPositionsAreThePixelTheyLieIn) {
    world->cell(100, 50).material = kWater;
    world->cell(101, 51).material = kSand;       // where rounding would land
    world->cell(424, 304).material = kGunpowder; // in the surface's last pixel
    const struct {
        QPointF at;
        int x, y;
        const char* name;
    } cases[] = {
        {{100.6, 50.6}, 100, 50, "Voda"},
        {{424.7, 304.7}, 424, 304, "Střelný prach"},
        {{101.0, 51.0}, 101, 51, "Písek"},
        {{100.5, 50.5}, 100, 50, "Voda"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x() << ", " << c.at.y());
        QMouseEvent move(QEvent::MouseMove, c.at, surface()->mapToGlobal(c.at), Qt::NoButton, Qt::NoButton,
                         {});
        QCoreApplication::sendEvent(surface(), &move);
        EXPECT_EQ(world->mouseX, c.x);
        EXPECT_EQ(world->mouseY, c.y);
        EXPECT_EQ(info(), QString::fromUtf8(c.name));
    }
}

TEST_F(ReadOutTest, ReadOutStartsEmpty) {
    EXPECT_EQ(info(), QString());
}

TEST_F(ReadOutTest, DragFarBeyondTheGridKeepsTheTextAndPaintsSafely) {
    world->cell(100, 100).material = kWater;
    hover(100, 100);
    press(Qt::LeftButton, onSurface(100, 100));
    // The pressed surface keeps receiving moves wherever the cursor goes, also left of and above it.
    moveTo(onSurface(-5, -3));
    EXPECT_EQ(world->mouseX, -5);
    EXPECT_EQ(world->mouseY, -3);
    EXPECT_EQ(info(), QStringLiteral("Voda"));
    // Beyond the window (and the grid) as the surface reports it on a real screen.
    window->DXDraw1MouseMove(QPoint(1500, 1200));
    EXPECT_EQ(info(), QStringLiteral("Voda"));
    brushTimer();
    EXPECT_EQ(world->cell(kGridLast, kGridLast).material, kWall) << "the centre is kept inside the grid";
    release(Qt::LeftButton, onSurface(-5, -3));
    EXPECT_EQ(world->state.painting, 0);
}

TEST_F(ReadOutTest, FrameRateLabelStartsAtItsDesignTextThenShowsPrefixAndRate) {
    EXPECT_EQ(frameRate(), QStringLiteral("FPS: 25"));
    frame();
    EXPECT_EQ(frameRate(), QStringLiteral("FPS: 0")) << "no second of frames measured yet";

    // Once the timer has run for over a second, each frame shows the rate it measured: events at least
    // 30 ms apart make at most 33 a second.
    auto* frames = control<FrameTimer>("DXTimer1");
    frames->setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(frames->frameRate() > 0, 5000);
    frames->setEnabled(false);
    frame();
    EXPECT_EQ(frameRate(), QStringLiteral("FPS: %1").arg(frames->frameRate()));
    EXPECT_LE(frames->frameRate(), 33);
}

TEST_F(ReadOutTest, ClickOnTheFrameRateLabelChangesThePrefixForGood) {
    EXPECT_EQ(world->fpsPrefix, "FPS: ");
    QTest::mouseClick(control<QLabel>("Label1"), Qt::LeftButton);
    EXPECT_EQ(world->fpsPrefix, "LOL: ");
    frame();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^LOL: \\d+$")).match(frameRate()).hasMatch())
        << frameRate().toStdString();
    QTest::mouseClick(control<QLabel>("Label1"), Qt::LeftButton);
    frame();
    EXPECT_EQ(world->fpsPrefix, "LOL: ");
}

// On a scaled screen positions fall between pixels: a click in the label's last column, however near
// its right edge, is a click on it.
TEST_F(ReadOutTest, ClickInTheLabelsLastColumnCounts) {
    QLabel* label = control<QLabel>("Label1");
    const QPointF nearEdge(label->width() - 0.4, label->height() / 2.0);
    const QPointF global = label->mapToGlobal(nearEdge);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, nearEdge, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
        QCoreApplication::sendEvent(label, &event);
    }
    EXPECT_EQ(world->fpsPrefix, "LOL: ");
}

// A click is a press and a release on the label: a press dragged off it and let go elsewhere is none.
TEST_F(ReadOutTest, PressOnTheFrameRateLabelReleasedElsewhereIsNoClick) {
    QLabel* label = control<QLabel>("Label1");
    const QPoint onLabel = label->mapTo(window.get(), label->rect().center());
    QLabel* readOut = control<QLabel>("info");
    const struct {
        const char* where;
        QPoint at;
        const char* prefix;
    } cases[] = {
        {"on the material read-out", readOut->mapTo(window.get(), readOut->rect().center()), "FPS: "},
        {"on the surface", onSurface(200, 100), "FPS: "},
        {"at the far end of the tool bar", kParking, "FPS: "},
        {"back on the label", onLabel + QPoint(3, 0), "LOL: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        moveTo(onLabel);
        press(Qt::LeftButton, onLabel);
        moveTo(c.at);
        release(Qt::LeftButton, c.at);
        EXPECT_EQ(world->fpsPrefix, c.prefix);
        EXPECT_EQ(world->state.painting, 0);
    }
}

// A right click while the left button is held on the label leaves the left press a click.
TEST_F(ReadOutTest, ARightClickDuringALeftPressOnTheLabelLeavesItAClick) {
    QLabel* label = control<QLabel>("Label1");
    const QPoint onLabel = label->mapTo(window.get(), label->rect().center());
    moveTo(onLabel);
    press(Qt::LeftButton, onLabel);
    press(Qt::RightButton, onLabel);
    release(Qt::RightButton, onLabel);
    release(Qt::LeftButton, onLabel);
    EXPECT_EQ(world->fpsPrefix, "LOL: ");
}

TEST_F(ReadOutTest, RightClickOnTheFrameRateLabelIsNoClick) {
    QTest::mouseClick(control<QLabel>("Label1"), Qt::RightButton);
    EXPECT_EQ(world->fpsPrefix, "FPS: ");
}

} // namespace
} // namespace granulix::ui::testing
