// Start-up: the game starts with the window, its catalogue filled once, and both timers are enabled
// from the start.
#include "window_fixture.h"

namespace granulix::ui::testing {
namespace {

using StartUpTest = WindowTest;

// The body acts on nothing: it reads the state the fixture's set-up left behind.
TEST_F(StartUpTest, FirstShowFillsTheCatalogueAndSetsTheDefaults) {
    EXPECT_EQ(world->state.count, 62);
    EXPECT_EQ(world->state.selectedMaterial, kWall);
    EXPECT_EQ(world->state.brushRadius, 1);
    EXPECT_EQ(world->fpsPrefix, "FPS: ");
}

TEST_F(StartUpTest, ShowingAgainKeepsTheCatalogueAndTheUsersChoices) {
    // Both choices differ from the defaults, wall and radius 1, so a second show that reset them
    // would be noticed.
    clickOn("SpeedButton3"); // "Voda"
    clickOn("ToolButton8");
    window->hide();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(world->state.count, 62);
    EXPECT_EQ(world->state.selectedMaterial, kWater);
    EXPECT_EQ(world->state.brushRadius, 16);
}

// Builds its own window without the fixture and never shows it, so what it finds was set up by
// construction alone.
TEST(StartUpTimersTest, BothTimersAreEnabledBeforeTheWindowIsShown) {
    Twd_main window;
    auto* frames = window.findChild<FrameTimer*>(QStringLiteral("DXTimer1"));
    auto* brush = window.findChild<BrushTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(frames, nullptr);
    ASSERT_NE(brush, nullptr);
    EXPECT_TRUE(frames->isEnabled());
    EXPECT_EQ(frames->interval(), 30);
    EXPECT_TRUE(brush->isEnabled());
    // Enabled and running are separate states here: the brush timer is enabled from the start but
    // idle.
    EXPECT_FALSE(brush->isRunning()) << "no button is held yet";
    EXPECT_EQ(brush->interval(), 1);
    EXPECT_EQ(window.game().session().world().state.count, 62) << "the game is ready before the first show";
}

} // namespace
} // namespace granulix::ui::testing
