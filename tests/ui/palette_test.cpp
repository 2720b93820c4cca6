// The palette: every button selects its material, "Pauza" toggles the pause, the slider sets the rain
// threshold and a right press on "Kytka" swaps its picture.
#include "window_fixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QScrollBar>
#include <QTimer>

namespace granulix::ui::testing {
namespace {

// One row of the table that EveryButtonSelectsItsMaterial walks: the name handed to button() and
// the value state.selectedMaterial must hold after the click. A new palette button is covered only
// once it has a row.
struct PaletteCase {
    const char* button;
    int32_t material;
};

// Button and the material its click selects, as the palette lists them.
const PaletteCase kPalette[] = {
    {"SpeedButton1", kWall},
    {"SpeedButton2", kPlant},
    {"SpeedButton17", kWhiteWax},
    {"SpeedButton18", kRedWax},
    {"SpeedButton21", kFuse},
    {"SpeedButton20", kDynamite},
    {"SpeedButton23", kC4},
    {"SpeedButton33", kArmour},
    {"SpeedButton30", kSieve},
    {"SpeedButton6", kSand},
    {"SpeedButton12", kGunpowder},
    {"SpeedButton26", kWhitePhosphorus},
    {"SpeedButton29", kConcrete},
    {"SpeedButton34", kPeat},
    {"SpeedButton3", kWater},
    {"SpeedButton4", kOil},
    {"SpeedButton5", kNapalm},
    {"SpeedButton19", kAcid},
    {"SpeedButton32", kSpirit},
    {"SpeedButton7", kPropane},
    {"SpeedButton27", kOxygen},
    {"SpeedButton8", kGreenSmokeBomb},
    {"SpeedButton11", kRedSmokeBomb},
    {"SpeedButton13", kYellowSmokeBomb},
    {"SpeedButton16", kGreySmokeBomb},
    {"SpeedButton14", kPurpleSmokeBomb},
    {"SpeedButton15", kBlueSmokeBomb},
    {"SpeedButton10", kFire},
    {"SpeedButton9", kEmpty},
    {"SpeedButton31", kSeed},
    {"SpeedButton22", kVirus},
    {"SpeedButton28", kFirework},
    {"SpeedButton25", kAntiVirus},
};

using PaletteTest = WindowTest;

// Other tests lean on this start: OnlyTheRightButtonSwapsTheFlower takes a selection still at
// kWall as proof that nothing was selected.
TEST_F(PaletteTest, StartsWithTheWallSelected) {
    EXPECT_EQ(world->state.selectedMaterial, kWall);
}

TEST_F(PaletteTest, EveryButtonSelectsItsMaterial) {
    for (const PaletteCase& c : kPalette) {
        SCOPED_TRACE(c.button);
        // Reset before each row, so a button that does nothing fails instead of passing on the
        // value left by the start or by the row before.
        world->state.selectedMaterial = -1;
        QAbstractButton* b = button(c.button);
        ASSERT_NE(b, nullptr);
        if (b->isVisible())
            QTest::mouseClick(b, Qt::LeftButton);
        else
            b->click(); // the hidden one can only be clicked by the program
        EXPECT_EQ(world->state.selectedMaterial, c.material);
        // A material button must leave the pause alone; only "SpeedButton24" toggles it.
        EXPECT_EQ(world->paused, 0);
    }
}

TEST_F(PaletteTest, PauseTogglesAndLeavesTheSelection) {
    // Water differs from the wall selected at the start, so a pause click that reset the selection
    // would show.
    clickOn("SpeedButton3");
    clickOn("SpeedButton24");
    EXPECT_EQ(world->paused, 1);
    EXPECT_EQ(world->state.selectedMaterial, kWater);
    clickOn("SpeedButton24");
    EXPECT_EQ(world->paused, 0);
    EXPECT_EQ(world->state.selectedMaterial, kWater);
}

TEST_F(PaletteTest, PausedWorldKeepsItsCellsStill) {
    world->cell(50, 50).material = kSand;
    world->cell(50, 50).timer = -1;
    clickOn("SpeedButton24");
    frame();
    EXPECT_EQ(world->cell(50, 50).material, kSand);
    // The second half is the control: the same grain leaves its cell in one unpaused frame, so it
    // was the pause that held it in the frame before.
    clickOn("SpeedButton24");
    frame();
    EXPECT_EQ(world->cell(50, 50).material, 0);
}

TEST_F(PaletteTest, SliderSetsTheRainThreshold) {
    auto* slider = control<QScrollBar>("ScrollBar1");
    EXPECT_EQ(world->state.rainThreshold, 0);
    // Each change goes through the slider itself, by step, by value and by jump to the minimum,
    // and the threshold must follow at once: 0, 1, 37, 50, 0.
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(world->state.rainThreshold, 1);
    slider->setValue(37);
    EXPECT_EQ(world->state.rainThreshold, 37);
    slider->setValue(500); // the slider stops at its end
    EXPECT_EQ(world->state.rainThreshold, 50);
    slider->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(world->state.rainThreshold, 0);
}

TEST_F(PaletteTest, SliderFollowsTheMouseOnItsArrow) {
    auto* slider = control<QScrollBar>("ScrollBar1");
    // Four pixels above the bottom edge lies on the lower arrow. press() and release() take window
    // positions, hence the mapping.
    const QPoint downArrow = slider->mapTo(window.get(), QPoint(slider->width() / 2, slider->height() - 4));
    press(Qt::LeftButton, downArrow);
    release(Qt::LeftButton, downArrow);
    EXPECT_EQ(world->state.rainThreshold, 1);
}

// Qt's scroll bar brings its own menu of scroll commands, in English, on a right click: the slider
// has none.
TEST_F(PaletteTest, RightClickOnTheSliderOpensNoMenu) {
    auto* slider = control<QScrollBar>("ScrollBar1");
    // Written by the timer's lambda through a reference, so the timer has to fire before this test
    // returns.
    bool menuOpened = false;
    // A menu would run an event loop of its own until closed: close it from inside and note it.
    QTimer::singleShot(0, slider, [&menuOpened] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            menuOpened = true;
            menu->close();
        }
    });
    const QPoint middle = slider->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, middle, slider->mapToGlobal(middle));
    QCoreApplication::sendEvent(slider, &event);
    // With no menu there was no inner event loop, so the timer fires here at the latest. Without
    // this call the check below would pass untested.
    QCoreApplication::processEvents();
    EXPECT_FALSE(menuOpened);
    EXPECT_EQ(world->state.rainThreshold, 0);
}

// A click on the slider's track below the thumb steps the threshold by one, as the arrow does.
TEST_F(PaletteTest, ClickOnTheSlidersTrackStepsByOne) {
    auto* slider = control<QScrollBar>("ScrollBar1");
    // The threshold starts at 0 with the thumb at the top, so the middle of the slider is track
    // below it.
    const QPoint track = slider->mapTo(window.get(), QPoint(slider->width() / 2, slider->height() / 2));
    press(Qt::LeftButton, track);
    release(Qt::LeftButton, track);
    EXPECT_EQ(world->state.rainThreshold, 1);
}

// Renders the icon to an image because QIcon has no equality operator, while QImage compares
// pixels. Both sides must use the same size.
QImage picture(QAbstractButton* b) {
    return b->icon().pixmap(32, 32).toImage();
}

TEST_F(PaletteTest, RightPressOnTheFlowerSwapsItsPictureOnceWithoutSelecting) {
    QAbstractButton* flower = button("SpeedButton2");
    const QImage alternative = picture(button("kytno"));
    const QImage original = picture(flower);
    // If both pictures were equal, the comparisons below could not tell a swap from no swap.
    ASSERT_NE(original, alternative);

    QTest::mouseClick(flower, Qt::LeftButton);
    EXPECT_EQ(picture(flower), original) << "a left click only selects";
    EXPECT_EQ(world->state.selectedMaterial, kPlant);

    // Moves the selection off the plant; otherwise a right press that wrongly selected it would go
    // unnoticed.
    clickOn("SpeedButton6");
    QTest::mouseClick(flower, Qt::RightButton);
    EXPECT_EQ(picture(flower), alternative);
    EXPECT_EQ(world->state.selectedMaterial, kSand) << "a right press does not select";

    // A toggle would bring the original back on this second right press, and the left click after
    // it must not restore it either.
    QTest::mouseClick(flower, Qt::RightButton);
    QTest::mouseClick(flower, Qt::LeftButton);
    EXPECT_EQ(picture(flower), alternative) << "the swap is never undone";
    EXPECT_EQ(world->state.selectedMaterial, kPlant);
}

TEST_F(PaletteTest, OnlyTheRightButtonSwapsTheFlower) {
    QAbstractButton* flower = button("SpeedButton2");
    const QImage original = picture(flower);
    // No reset is needed between buttons: a swap or a selection caused by one of them would
    // persist and fail its own pass.
    for (const Qt::MouseButton other : {Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton}) {
        SCOPED_TRACE(other);
        QTest::mouseClick(flower, other);
        EXPECT_EQ(picture(flower), original);
        EXPECT_EQ(world->state.selectedMaterial, kWall) << "only a left click selects";
    }
}

} // namespace
} // namespace granulix::ui::testing
