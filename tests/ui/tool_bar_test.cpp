// The brush-size buttons and the paint-brush button of the tool bar.
#include "window_fixture.h"

#include <QStringList>

#include <initializer_list>

namespace granulix::ui::testing {
namespace {

// Clicks, presses and drags the tool bar's buttons through QTest, then checks which of them show
// as held down and which brush radius the world ends up with. The size tests compare the whole
// group listed here with the one name they expect, so a second button left down fails as surely as
// a missing one; a size button absent from this list would go unchecked. The fixture gives each
// test a fresh window, so no test builds on another's clicks.
const char* const kBrushSizeButtons[] = {"ToolButton3", "ToolButton4", "ToolButton6", "ToolButton7",
                                         "ToolButton8", "ToolButton9", "ToolButton10"};

class ToolBarTest : public WindowTest {
protected:
    // Check buttons show it as checked, push buttons as down.
    bool heldDown(const char* name) {
        QAbstractButton* b = button(name);
        return b->isChecked() || b->isDown();
    }
    QStringList heldDownSizes() {
        QStringList down;
        for (const char* name : kBrushSizeButtons)
            if (heldDown(name)) down << QString::fromLatin1(name);
        return down;
    }
};

TEST_F(ToolBarTest, StartsWithThePaintBrushAndTheSmallestBrushHeldDown) {
    EXPECT_TRUE(heldDown("ToolButton1"));
    EXPECT_EQ(heldDownSizes(), QStringList{"ToolButton3"});
    EXPECT_EQ(world->state.brushRadius, 1);
}

TEST_F(ToolBarTest, EachSizeButtonSetsItsRadiusAndIsTheOnlyOneHeldDown) {
    // The smallest size is down in a fresh window, so beginning with the largest makes every row a
    // real change, up to the last, which goes from 1 back to 16.
    const struct {
        const char* name;
        int32_t radius;
    } cases[] = {{"ToolButton10", 32}, {"ToolButton9", 24}, {"ToolButton8", 16}, {"ToolButton7", 8},
                 {"ToolButton6", 4},   {"ToolButton4", 2},  {"ToolButton3", 1},  {"ToolButton8", 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clickOn(c.name);
        EXPECT_EQ(world->state.brushRadius, c.radius);
        EXPECT_EQ(heldDownSizes(), QStringList{QString::fromLatin1(c.name)});
        EXPECT_TRUE(heldDown("ToolButton1"));
    }
}

TEST_F(ToolBarTest, ClickingTheHeldDownCheckButtonKeepsItDown) {
    // A check button toggles itself up on a click; the handler must put it down again.
    for (int i = 0; i < 3; ++i) {
        clickOn("ToolButton3");
        EXPECT_TRUE(heldDown("ToolButton3"));
        EXPECT_EQ(world->state.brushRadius, 1);
    }
    clickOn("ToolButton4");
    clickOn("ToolButton4");
    EXPECT_EQ(heldDownSizes(), QStringList{"ToolButton4"});
}

TEST_F(ToolBarTest, LargestThenSecondSizeLeavesOnlyTheSecondAndThePaintBrushDown) {
    clickOn("ToolButton10");
    clickOn("ToolButton4");
    EXPECT_EQ(heldDownSizes(), QStringList{"ToolButton4"});
    EXPECT_TRUE(heldDown("ToolButton1"));
    EXPECT_EQ(world->state.brushRadius, 2);
}

TEST_F(ToolBarTest, PushButtonStaysDownAfterTheMouseLeavesIt) {
    clickOn("ToolButton7");
    moveTo(onSurface(200, 200));
    // The pointer crosses the button with nothing pressed and then leaves it: neither the enter
    // nor the leave may lift the button.
    QTest::mouseMove(button("ToolButton7"));
    moveTo(onSurface(10, 10));
    EXPECT_TRUE(heldDown("ToolButton7"));
}

TEST_F(ToolBarTest, APressDraggedOffASizeButtonChangesNothing) {
    // Released beside the button, with or without a move off it first: no click, and the size in use
    // stays shown by its button alone. Both kinds, the held one and another.
    const QPoint beside(-10, 5);
    for (const char* held : {"ToolButton7", "ToolButton4"}) {
        for (const char* pressed : {held, "ToolButton9", "ToolButton3"}) {
            for (const bool moveOffFirst : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << held << " held, " << pressed << " pressed, move " << moveOffFirst);
                // Sets the held size anew each round, so no round depends on how the one before
                // ended; the radius read next should be 8 for ToolButton7 and 2 for ToolButton4.
                clickOn(held);
                const int32_t radius = world->state.brushRadius;
                QTest::mousePress(button(pressed), Qt::LeftButton);
                if (moveOffFirst) QTest::mouseMove(button(pressed), beside);
                // Ten pixels left of the button: the release still goes to the pressed button,
                // which must not take it as a click.
                QTest::mouseRelease(button(pressed), Qt::LeftButton, {}, beside);
                EXPECT_EQ(heldDownSizes(), QStringList{QString::fromLatin1(held)});
                EXPECT_EQ(world->state.brushRadius, radius);
            }
        }
    }
}

TEST_F(ToolBarTest, PaintBrushButtonIsAlwaysDownAndChangesNothing) {
    clickOn("ToolButton6");
    for (int i = 0; i < 4; ++i) {
        // Checked after each click, since a button that merely toggled would be up after the first
        // and third but down again after the fourth.
        clickOn("ToolButton1");
        EXPECT_TRUE(heldDown("ToolButton1"));
    }
    EXPECT_EQ(world->state.brushRadius, 4);
    EXPECT_EQ(heldDownSizes(), QStringList{"ToolButton6"});
}

} // namespace
} // namespace granulix::ui::testing
