// The window shows the player's choices: the palette marks the material in use, whichever way it was
// picked, "Pauza" stays pressed in while the field is paused, and the digit keys pick the brush sizes
// as their buttons do.
#include "kit_fixture.h"
#include "simulation/input.h"
#include "ui/palette.h"
#include "ui/speed_button.h"

#include <QImage>
#include <QScrollBar>

namespace granulix::ui::testing {
namespace {

class ChoicesTest : public KitTest {
protected:
    // The palette buttons shown marked, by object name.
    QStringList marked() {
        QStringList names;
        for (const PaletteRow& row : paletteRows())
            if (control<SpeedButton>(row.objectName)->isMarked())
                names << QString::fromLatin1(row.objectName);
        return names;
    }
    SpeedButton* pauseButton() { return control<SpeedButton>("SpeedButton24"); }
    bool pauseShownHeld() { return pauseButton()->isHeld() && pauseButton()->isDown(); }
};

TEST_F(ChoicesTest, TheWallIsMarkedAtStart) {
    EXPECT_EQ(marked(), QStringList{"SpeedButton1"});
    EXPECT_FALSE(pauseShownHeld());
}

TEST_F(ChoicesTest, TheMarkFollowsEveryClickOnThePalette) {
    for (const PaletteRow& row : paletteRows()) {
        if (row.action != PaletteAction::SelectMaterial) continue;
        SCOPED_TRACE(row.objectName);
        QAbstractButton* b = button(row.objectName);
        if (b->isVisible())
            QTest::mouseClick(b, Qt::LeftButton);
        else
            b->click();
        EXPECT_EQ(marked(), QStringList{QString::fromLatin1(row.objectName)});
    }
}

// A pick made past the window (the input API, as a script or a page makes it) shows by the next frame;
// a material no button offers leaves none marked.
TEST_F(ChoicesTest, TheMarkFollowsAPickMadeThroughTheInputApi) {
    const struct {
        int32_t material;
        const char* button; // nullptr: none marked
    } cases[] = {{7, "SpeedButton3"}, {61, "SpeedButton33"}, {0, "SpeedButton9"},
                 {11, nullptr},       {-5, nullptr},         {2, "SpeedButton6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.material);
        selectMaterial(*world, c.material);
        frame();
        EXPECT_EQ(marked(), c.button ? QStringList{QString::fromLatin1(c.button)} : QStringList{});
    }
}

// The mark is drawn inside the button's own bounds, clear of its edge: the border pixels stay as an
// unmarked button draws them, the ones just inside take the highlight.
TEST_F(ChoicesTest, TheMarkIsDrawnInsideTheButton) {
    auto* water = control<SpeedButton>("SpeedButton3");
    const QImage plain = water->grab().toImage();
    clickOn("SpeedButton3");
    moveTo(kParking); // no hover look on either picture
    const QImage shown = water->grab().toImage();
    ASSERT_EQ(plain.size(), shown.size());
    EXPECT_NE(plain, shown);
    const int w = shown.width(), h = shown.height();
    const qreal ratio = shown.devicePixelRatio();
    const int edge = static_cast<int>(ratio); // the outermost pixel column and row
    for (int i = 0; i < w; ++i) {
        EXPECT_EQ(shown.pixel(i, 0), plain.pixel(i, 0)) << i;
        EXPECT_EQ(shown.pixel(i, h - edge), plain.pixel(i, h - edge)) << i;
    }
    for (int j = 0; j < h; ++j) {
        EXPECT_EQ(shown.pixel(0, j), plain.pixel(0, j)) << j;
        EXPECT_EQ(shown.pixel(w - edge, j), plain.pixel(w - edge, j)) << j;
    }
    const QColor highlight = water->palette().color(QPalette::Highlight);
    const QColor frameSide = shown.pixelColor(static_cast<int>(3 * ratio), h / 2);
    EXPECT_EQ(frameSide.rgb(), highlight.rgb()) << "the mark's frame at the middle of its left side";
}

TEST_F(ChoicesTest, PauseLooksHeldWhilePausedHoweverItWasPaused) {
    clickOn("SpeedButton24");
    EXPECT_EQ(world->paused, 1);
    EXPECT_TRUE(pauseShownHeld());
    clickOn("SpeedButton24");
    EXPECT_EQ(world->paused, 0);
    EXPECT_FALSE(pauseShownHeld());

    key(Qt::Key_Space);
    EXPECT_EQ(world->paused, 1);
    EXPECT_TRUE(pauseShownHeld());
    key(Qt::Key_Space);
    EXPECT_EQ(world->paused, 0);
    EXPECT_FALSE(pauseShownHeld());

    togglePause(*world);
    frame();
    EXPECT_TRUE(pauseShownHeld());
    togglePause(*world);
    frame();
    EXPECT_FALSE(pauseShownHeld());
    EXPECT_EQ(world->state.selectedMaterial, 1) << "pausing picks nothing";
}

// A press on the held-in "Pauza" dragged off it and released elsewhere is no click: it stays in.
TEST_F(ChoicesTest, PauseStaysHeldAfterAPressDraggedOffIt) {
    key(Qt::Key_Space);
    QAbstractButton* pause = pauseButton();
    const QPoint on = pause->mapTo(window.get(), pause->rect().center());
    press(Qt::LeftButton, on);
    moveTo(kParking);
    release(Qt::LeftButton, kParking);
    EXPECT_EQ(world->paused, 1);
    EXPECT_TRUE(pauseShownHeld());
}

TEST_F(ChoicesTest, DigitKeysPickTheBrushSizesAsTheirButtonsDo) {
    const char* const buttons[] = {"ToolButton3", "ToolButton4", "ToolButton6", "ToolButton7",
                                   "ToolButton8", "ToolButton9", "ToolButton10"};
    const int32_t radii[] = {1, 2, 4, 8, 16, 24, 32};
    const Qt::Key keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7};
    for (int i : {6, 3, 0, 4, 1, 5, 2}) {
        SCOPED_TRACE(i + 1);
        key(keys[i]);
        EXPECT_EQ(world->state.brushRadius, radii[i]);
        for (int j = 0; j < 7; ++j) {
            QAbstractButton* b = button(buttons[j]);
            EXPECT_EQ(b->isChecked() || b->isDown(), i == j) << buttons[j];
        }
    }
    key(Qt::Key_8); // no eighth size
    key(Qt::Key_0);
    EXPECT_EQ(world->state.brushRadius, 4);
}

// Undo gives back the inputs too: the controls show what it gave back, and the slider does not write
// its own value back into the World.
// Undo gives back the field, not the choices: what the player picked since stays picked and shown.
TEST_F(ChoicesTest, AnUndoLeavesTheChoicesAsThePlayerMadeThem) {
    clickOn("SpeedButton3"); // water
    key(Qt::Key_5);          // radius 16
    key(Qt::Key_Delete);     // the action to undo, with water and 16 chosen before it
    clickOn("SpeedButton6"); // sand
    key(Qt::Key_2);
    key(Qt::Key_Space);
    control<QScrollBar>("ScrollBar1")->setValue(40);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(world->state.selectedMaterial, 2);
    EXPECT_EQ(world->state.brushRadius, 2);
    EXPECT_EQ(world->paused, 1);
    EXPECT_EQ(world->state.rainThreshold, 40);
    EXPECT_EQ(marked(), QStringList{"SpeedButton6"});
    EXPECT_TRUE(button("ToolButton4")->isChecked());
    EXPECT_FALSE(button("ToolButton8")->isDown());
    EXPECT_TRUE(pauseShownHeld());
    EXPECT_EQ(control<QScrollBar>("ScrollBar1")->value(), 40);
}

// A threshold beyond the slider's end (a script's, or a file's) shows as the end and stays as it is.
TEST_F(ChoicesTest, ARainThresholdBeyondTheSliderStaysInTheWorld) {
    setRainThreshold(*world, 70);
    frame();
    EXPECT_EQ(control<QScrollBar>("ScrollBar1")->value(), 50);
    EXPECT_EQ(world->state.rainThreshold, 70);
}

} // namespace
} // namespace granulix::ui::testing
