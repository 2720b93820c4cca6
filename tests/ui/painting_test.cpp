// Painting with the mouse on the drawing surface: buttons switch the brush on and off, the brush timer
// stamps at the last recorded cursor position.
#include "window_fixture.h"

#include <QFrame>
#include <QLabel>

namespace granulix::ui::testing {
namespace {

constexpr uint32_t kSandColour = 0xF8CD21;

class PaintingTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        frame(); // the first frame's lock tells the brush where the pixels are
        ASSERT_EQ(window->childAt(kBackground), nullptr);
        ASSERT_EQ(window->childAt(kPanelGap), control<QWidget>("Panel2"));
    }
    // Window-local places away from every control: the window's own background between the surface and
    // the palette, and a panel between its buttons.
    static constexpr QPoint kBackground{428, 100};
    static constexpr QPoint kPanelGap{582, 308};
    // Window-local position of the middle of a control.
    QPoint centreOf(const char* name) {
        QWidget* c = control<QWidget>(name);
        return c->mapTo(window.get(), c->rect().center());
    }
    // The centre and its eight neighbours: what a radius-1 stamp covers.
    template <class Check> void forBrushArea(int x, int y, Check check) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                check(world->cell(x + dx, y + dy));
    }
};

TEST_F(PaintingTest, LeftButtonPaintsTheSelectedMaterial) {
    clickOn("SpeedButton6"); // "Písek"
    moveTo(onSurface(100, 100));
    press(Qt::LeftButton, onSurface(100, 100));
    EXPECT_EQ(world->state.painting, 1);
    EXPECT_EQ(world->state.rightButton, 0);
    brushTimer();
    forBrushArea(100, 100, [&](const Cell& c) {
        EXPECT_EQ(c.material, kSand);
        EXPECT_EQ(c.timer, world->material(kSand).timer);
        EXPECT_EQ(c.reach, world->material(kSand).reach);
    });
    EXPECT_EQ(surface()->pixel(100, 100), kSandColour) << "the centre is drawn at once";
    EXPECT_EQ(surface()->pixel(101, 100), 0u) << "ring points wait for the next frame";

    release(Qt::LeftButton, onSurface(100, 100));
    EXPECT_EQ(world->state.painting, 0);
    world->cell(100, 100).material = 0;
    brushTimer();
    EXPECT_EQ(world->cell(100, 100).material, 0) << "no stamp after the release";
}

TEST_F(PaintingTest, HeldButtonStampsAtTheLastPositionAndFollowsMoves) {
    clickOn("SpeedButton6");
    clickOn("ToolButton4"); // radius 2
    moveTo(onSurface(60, 60));
    press(Qt::LeftButton, onSurface(60, 60));
    moveTo(onSurface(200, 150));
    brushTimer();
    EXPECT_EQ(world->cell(200, 150).material, kSand);
    EXPECT_EQ(world->cell(202, 150).material, kSand);
    EXPECT_EQ(world->cell(60, 60).material, 0);
    release(Qt::LeftButton, onSurface(200, 150));
}

TEST_F(PaintingTest, RightButtonPaintsCloudsThatRainTheSelectedMaterial) {
    const struct {
        const char* button;
        int32_t rain;
    } cases[] = {{"SpeedButton4", kOil}, {"SpeedButton9", kEmpty}, {"SpeedButton6", kSand}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        clickOn(c.button);
        moveTo(onSurface(150, 120));
        press(Qt::RightButton, onSurface(150, 120));
        EXPECT_EQ(world->state.rightButton, 1);
        brushTimer();
        forBrushArea(150, 120, [&](const Cell& cell) {
            EXPECT_EQ(cell.material, kCloud);
            EXPECT_EQ(cell.product, c.rain);
        });
        release(Qt::RightButton, onSurface(150, 120));
        EXPECT_EQ(world->state.painting, 0);
    }
}

TEST_F(PaintingTest, EraserEmptiesCellsAndBlanksTheCentre) {
    for (int x = 90; x <= 110; ++x)
        for (int y = 90; y <= 110; ++y)
            world->cell(x, y) = Cell{kSand, -1, 0, 0, 0, 0};
    world->paused = 1; // keep the sand in place while it is drawn
    frame();
    ASSERT_EQ(surface()->pixel(100, 100), kSandColour);

    clickOn("SpeedButton9"); // "Mazač"
    EXPECT_EQ(world->state.selectedMaterial, kEmpty);
    moveTo(onSurface(100, 100));
    press(Qt::LeftButton, onSurface(100, 100));
    brushTimer();
    release(Qt::LeftButton, onSurface(100, 100));
    forBrushArea(100, 100, [](const Cell& c) {
        EXPECT_EQ(c.material, 0);
        EXPECT_EQ(c.timer, 0);
        EXPECT_EQ(c.reach, 0);
    });
    EXPECT_EQ(world->cell(102, 100).material, kSand) << "outside the brush";
    EXPECT_EQ(surface()->pixel(100, 100), 0u);
}

TEST_F(PaintingTest, RightAndMiddleDragsStopAtTheSurfaceAndTheirReleaseAnywhereEndsPainting) {
    for (const Qt::MouseButton held : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(held == Qt::RightButton ? "right" : "middle");
        moveTo(onSurface(200, 200));
        press(held, onSurface(200, 200));
        ASSERT_EQ(world->state.painting, 1);
        moveTo(onSurface(424, 304)); // the surface's last pixel
        EXPECT_EQ(world->mouseX, 424);
        EXPECT_EQ(world->mouseY, 304);
        // Past the surface the last position over it stands, and the brush stamps there.
        const QPoint overPalette = control<QWidget>("Panel4")->geometry().center();
        for (const QPoint outside : {onSurface(425, 100), onSurface(100, -1), overPalette}) {
            moveTo(outside);
            EXPECT_EQ(world->mouseX, 424);
            EXPECT_EQ(world->mouseY, 304);
        }
        brushTimer();
        // The right button paints clouds, the middle one the selected material.
        EXPECT_EQ(world->cell(424, 304).material,
                  held == Qt::RightButton ? kCloud : world->state.selectedMaterial);
        // A release away from the surface still ends painting: the brush must not go on by itself.
        release(held, overPalette);
        EXPECT_EQ(world->state.painting, 0);
    }
}

// While the right or middle button paints, the other controls go on taking their own presses: Qt's
// implicit grab alone would hand them to the surface as a new stroke.
TEST_F(PaintingTest, ControlsTakeTheirPressesWhileTheRightOrMiddleButtonPaints) {
    for (const Qt::MouseButton held : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(held == Qt::RightButton ? "right" : "middle");
        clickOn("SpeedButton6"); // "Písek"
        world->paused = 0;
        moveTo(onSurface(200, 100));
        press(held, onSurface(200, 100));
        moveTo(onSurface(424, 100));
        ASSERT_EQ(world->state.painting, 1);
        const int32_t right = world->state.rightButton;

        // A left click on "Voda" selects water; painting goes on as it was, at the last place on the surface.
        const QPoint water = centreOf("SpeedButton3");
        moveTo(water);
        press(Qt::LeftButton, water);
        moveTo(water + QPoint(2, 2)); // the button keeps the moves of its own press
        release(Qt::LeftButton, water + QPoint(2, 2));
        EXPECT_EQ(world->state.selectedMaterial, kWater);
        EXPECT_EQ(world->state.painting, 1);
        EXPECT_EQ(world->state.rightButton, right);
        EXPECT_EQ(world->mouseX, 424);
        EXPECT_EQ(world->mouseY, 100);

        // "Pauza" toggles the pause the same way.
        const QPoint pause = centreOf("SpeedButton24");
        moveTo(pause);
        press(Qt::LeftButton, pause);
        release(Qt::LeftButton, pause);
        EXPECT_EQ(world->paused, 1);

        // The slider's lower arrow steps the rain threshold up, although another button is down.
        auto* slider = control<QWidget>("ScrollBar1");
        const int32_t threshold = world->state.rainThreshold;
        const QPoint arrow = slider->mapTo(window.get(), QPoint(slider->width() / 2, slider->height() - 4));
        moveTo(arrow);
        press(Qt::LeftButton, arrow);
        release(Qt::LeftButton, arrow);
        EXPECT_EQ(world->state.rainThreshold, threshold + 1);

        // A left press dragged from a control onto the surface stays that control's: no stroke starts.
        const QPoint sand = centreOf("SpeedButton6");
        moveTo(sand);
        press(Qt::LeftButton, sand);
        moveTo(onSurface(100, 200));
        EXPECT_EQ(world->mouseX, 424) << "the control keeps the moves while its left button is held";
        release(Qt::LeftButton, onSurface(100, 200));
        EXPECT_EQ(world->state.painting, 1);
        EXPECT_EQ(world->state.rightButton, right);

        release(held, onSurface(100, 200));
        EXPECT_EQ(world->state.painting, 0);
    }
}

// Releases while the right or middle button paints: over the surface any button's release ends
// painting; a control holding the left button takes that button's release, and any other button
// pressed on it, wherever the cursor is.
TEST_F(PaintingTest, ReleasesWhileTheRightOrMiddleButtonPaintsGoWhereTheyBelong) {
    const QPoint onWater = centreOf("SpeedButton3");

    // A right button pressed on a control and released over the surface.
    moveTo(onSurface(200, 100));
    press(Qt::MiddleButton, onSurface(200, 100));
    moveTo(onWater);
    press(Qt::RightButton, onWater);
    moveTo(onSurface(300, 100));
    release(Qt::RightButton, onSurface(300, 100));
    EXPECT_EQ(world->state.painting, 0) << "a release on the surface ends painting";
    release(Qt::MiddleButton, onSurface(300, 100));

    // A left press on a control dragged off it and let go over the window's background: the control's
    // own release, not the window's.
    clickOn("SpeedButton6"); // "Písek"
    moveTo(onSurface(200, 100));
    press(Qt::RightButton, onSurface(200, 100));
    moveTo(onWater);
    press(Qt::LeftButton, onWater);
    moveTo(kBackground);
    press(Qt::MiddleButton, kBackground); // taken by the control holding the left button
    release(Qt::MiddleButton, kBackground);
    release(Qt::LeftButton, kBackground);
    EXPECT_EQ(world->state.painting, 1);
    EXPECT_EQ(world->state.selectedMaterial, kSand) << "released off the button: no click";
    EXPECT_FALSE(button("SpeedButton3")->isDown());
    release(Qt::RightButton, kBackground);
    EXPECT_EQ(world->state.painting, 0);
}

// A right or middle button held down after a press anywhere but the surface holds nothing either: the
// surface follows the cursor, a left press on it paints and a left click on a palette button selects, as
// with no button held. (Qt alone would keep every event for the control the button went down on.)
TEST_F(PaintingTest, ARightOrMiddleButtonHeldOnAControlHoldsNothing) {
    struct Place {
        const char* what;
        QPoint at;
    };
    const Place places[] = {{"a panel", kPanelGap},
                            {"the flower", centreOf("SpeedButton2")},
                            {"the window's background", kBackground}};
    const QPoint onWater = centreOf("SpeedButton3");
    world->cell(300, 200).material = kSand;

    for (const Qt::MouseButton held : {Qt::RightButton, Qt::MiddleButton})
        for (const Place& place : places) {
            SCOPED_TRACE(std::string(held == Qt::RightButton ? "right" : "middle") + " held on " +
                         place.what);
            clickOn("SpeedButton6"); // "Písek"
            // The label still names what an earlier pass hovered over; only this pass's move may name it.
            control<QLabel>("info")->clear();
            moveTo(place.at);
            press(held, place.at);
            ASSERT_EQ(world->state.painting, 0);

            moveTo(onSurface(300, 200));
            EXPECT_EQ(world->mouseX, 300);
            EXPECT_EQ(world->mouseY, 200);
            EXPECT_EQ(control<QLabel>("info")->text(), QStringLiteral("Písek"));

            moveTo(onSurface(100, 100));
            press(Qt::LeftButton, onSurface(100, 100));
            EXPECT_EQ(world->state.painting, 1);
            EXPECT_EQ(world->state.rightButton, 0);
            brushTimer();
            EXPECT_EQ(world->cell(101, 101).material, kSand);
            release(Qt::LeftButton, onSurface(100, 100));
            EXPECT_EQ(world->state.painting, 0);

            moveTo(onWater);
            press(Qt::LeftButton, onWater);
            release(Qt::LeftButton, onWater);
            EXPECT_EQ(world->state.selectedMaterial, kWater) << "a click on \"Voda\" selects water";

            release(held, onWater);
            EXPECT_EQ(world->state.painting, 0);
            world->cell(101, 101).material = 0;
        }
}

TEST_F(PaintingTest, RightPressOnTheFlowerSwapsItsPictureWhileTheMiddleButtonPaints) {
    QAbstractButton* flower = button("SpeedButton2");
    const QImage alternative = button("kytno")->icon().pixmap(32, 32).toImage();
    ASSERT_NE(flower->icon().pixmap(32, 32).toImage(), alternative);
    moveTo(onSurface(200, 100));
    press(Qt::MiddleButton, onSurface(200, 100));
    const QPoint onFlower = centreOf("SpeedButton2");
    moveTo(onFlower);
    press(Qt::RightButton, onFlower);
    EXPECT_EQ(flower->icon().pixmap(32, 32).toImage(), alternative);
    EXPECT_EQ(world->state.rightButton, 0) << "the press was the flower's, not a cloud stroke";
    release(Qt::RightButton, onFlower);
    EXPECT_EQ(world->state.painting, 1) << "the flower's release is not the painting button's";
    release(Qt::MiddleButton, onFlower);
    EXPECT_EQ(world->state.painting, 0);
}

TEST_F(PaintingTest, BackAndForwardButtonsNeitherStartNorEndPainting) {
    for (const Qt::MouseButton extra : {Qt::BackButton, Qt::ForwardButton}) {
        SCOPED_TRACE(extra == Qt::BackButton ? "back" : "forward");
        moveTo(onSurface(200, 100));
        press(extra, onSurface(200, 100));
        EXPECT_EQ(world->state.painting, 0);
        release(extra, onSurface(200, 100));
        press(Qt::LeftButton, onSurface(200, 100));
        press(extra, onSurface(200, 100));
        release(extra, onSurface(200, 100));
        EXPECT_EQ(world->state.painting, 1);
        EXPECT_EQ(world->state.rightButton, 0);
        release(Qt::LeftButton, onSurface(200, 100));
        EXPECT_EQ(world->state.painting, 0);
    }
}

TEST_F(PaintingTest, LeftDragFollowsTheCursorBeyondTheSurface) {
    moveTo(onSurface(200, 200));
    press(Qt::LeftButton, onSurface(200, 200));
    press(Qt::RightButton, onSurface(200, 200)); // the left button held decides, whatever else is
    moveTo(onSurface(430, 310));
    EXPECT_EQ(world->mouseX, 430);
    EXPECT_EQ(world->mouseY, 310);
    release(Qt::RightButton, onSurface(430, 310));
    release(Qt::LeftButton, onSurface(430, 310));
}

TEST_F(PaintingTest, SecondButtonReleaseEndsPaintingWhileTheFirstIsHeld) {
    moveTo(onSurface(200, 200));
    press(Qt::LeftButton, onSurface(200, 200));
    press(Qt::RightButton, onSurface(200, 200));
    EXPECT_EQ(world->state.rightButton, 1) << "the last press decides";
    release(Qt::RightButton, onSurface(200, 200));
    EXPECT_EQ(world->state.painting, 0);
    release(Qt::LeftButton, onSurface(200, 200));
}

TEST_F(PaintingTest, ReleaseOverTheWindowBackgroundEndsPainting) {
    world->state.painting = 1;
    QTest::mouseClick(handle(), Qt::LeftButton, {}, kBackground);
    EXPECT_EQ(world->state.painting, 0);
}

// A left press on the window's background holds the mouse for the window: the left release is the
// window's wherever the cursor is, and ends painting.
TEST_F(PaintingTest, ALeftPressOnTheWindowBackgroundKeepsItsReleaseForTheWindow) {
    moveTo(onSurface(200, 100));
    press(Qt::RightButton, onSurface(200, 100));
    moveTo(kBackground);
    press(Qt::LeftButton, kBackground);
    moveTo(kPanelGap);
    release(Qt::LeftButton, kPanelGap);
    EXPECT_EQ(world->state.painting, 0);
    release(Qt::RightButton, kPanelGap);
}

// A right button pressed on the window's background holds nothing: its release is the window's only
// over the background. Released anywhere else, it leaves a middle stroke on the surface painting.
TEST_F(PaintingTest, ARightPressOnTheWindowBackgroundReleasedElsewhereIsNotTheWindows) {
    struct Case {
        const char* where;
        QPoint at;
        int32_t painting; // after the release
    };
    const Case cases[] = {
        {"over a panel", kPanelGap, 1},
        {"over the status bar", control<QWidget>("StatusBar1")->geometry().center(), 1},
        {"outside the window", {-20, 200}, 1},
        {"over the background", kBackground, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        moveTo(onSurface(200, 100));
        press(Qt::MiddleButton, onSurface(200, 100));
        moveTo(kBackground);
        press(Qt::RightButton, kBackground);
        moveTo(c.at);
        release(Qt::RightButton, c.at);
        EXPECT_EQ(world->state.painting, c.painting);
        release(Qt::MiddleButton, c.at);
        EXPECT_EQ(world->state.painting, 0) << "the stroke ends with its button";
    }
}

TEST_F(PaintingTest, ReleaseOverAPanelIsNotTheWindowBackground) {
    auto* sliderPanel = control<QFrame>("Panel7");
    const QPoint panelEdge = sliderPanel->mapTo(window.get(), QPoint(3, 3));
    ASSERT_EQ(window->childAt(panelEdge), sliderPanel);
    world->state.painting = 1;
    QTest::mouseClick(handle(), Qt::LeftButton, {}, panelEdge);
    EXPECT_EQ(world->state.painting, 1);
}

TEST_F(PaintingTest, BrushTimerRunsOnlyWhileAButtonIsHeld) {
    auto* brush = control<BrushTimer>("Timer1");
    brush->setEnabled(true);
    EXPECT_FALSE(brush->isRunning()) << "no button held";
    moveTo(onSurface(200, 200));
    press(Qt::LeftButton, onSurface(200, 200));
    EXPECT_TRUE(brush->isRunning()) << "left button held";
    release(Qt::LeftButton, onSurface(200, 200));
    EXPECT_FALSE(brush->isRunning()) << "left button released";
    press(Qt::RightButton, onSurface(200, 200));
    EXPECT_TRUE(brush->isRunning()) << "right button held";
    moveTo(kBackground);
    release(Qt::RightButton, kBackground);
    EXPECT_EQ(world->state.painting, 0);
    EXPECT_FALSE(brush->isRunning()) << "right button released over the background";

    // A stroke ended by the window alone: the release of a button pressed on its background.
    moveTo(onSurface(200, 200));
    press(Qt::MiddleButton, onSurface(200, 200));
    EXPECT_TRUE(brush->isRunning()) << "middle button held";
    moveTo(kBackground);
    press(Qt::RightButton, kBackground);
    release(Qt::RightButton, kBackground);
    EXPECT_EQ(world->state.painting, 0);
    EXPECT_FALSE(brush->isRunning()) << "painting ended by a release on the background";
    release(Qt::MiddleButton, kBackground);
}

TEST_F(PaintingTest, RunningTimersTickAndStamp) {
    clickOn("SpeedButton6");
    moveTo(onSurface(300, 40));
    press(Qt::LeftButton, onSurface(300, 40));
    control<BrushTimer>("Timer1")->setEnabled(true);
    control<FrameTimer>("DXTimer1")->setEnabled(true);
    // The brush refills its spot while the frames carry the sand down.
    const auto sandBelow = [&](int row) {
        int count = 0;
        for (int x = 280; x <= 320; ++x)
            for (int y = row; y <= 304; ++y)
                count += world->cell(x, y).material == kSand ? 1 : 0;
        return count;
    };
    QTRY_VERIFY_WITH_TIMEOUT(sandBelow(100) > 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(surface()->presented().pixel(300, 40), QColor(0xF8, 0xCD, 0x21).rgb(), 5000);
    release(Qt::LeftButton, onSurface(300, 40));
}

} // namespace
} // namespace granulix::ui::testing
