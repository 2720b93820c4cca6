// Undo and redo: each undo puts the whole World back as it was just before the action (what fell since
// included), redo goes forward again, a new action drops the redo branch, and the oldest state goes
// once the limit is reached.
#include "scene.h"
#include "simulation/history.h"
#include "simulation/input.h"
#include "simulation/undoable_actions.h"
#include "state_test_support.h"
#include "world/state_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace granulix::testing {
namespace {

// A stroke as a front end plays it: the history records the state, then press, a few stamps, release.
void stroke(Scene& s, UndoHistory& history, int32_t x, int32_t y, int32_t material) {
    history.beforeAction(s.w());
    selectMaterial(s.w(), material);
    mouseMove(s.w(), x, y);
    mouseDown(s.w(), false);
    for (int i = 0; i < 3; ++i) {
        brushEvent(s.w(), s.pixels);
        mouseMove(s.w(), x + i, y);
    }
    mouseUp(s.w());
}

std::unique_ptr<World> copyOf(const World& world) {
    return std::make_unique<World>(world);
}

// The exact state, small enough to keep a hundred of (a World is 28 MB).
using Image = std::vector<uint8_t>;

TEST(UndoHistory, ClearThenUndoRestoresEveryValueAndRedoClearsAgain) {
    Scene s;
    crowd(s.w(), 11);
    s.w().paused = 0;
    s.w().state.painting = 0;
    s.run(5);
    const auto before = copyOf(s.w());
    UndoHistory history;
    EXPECT_FALSE(history.canUndo());
    history.beforeAction(s.w());
    clearField(s.w());
    const auto cleared = copyOf(s.w());
    ASSERT_TRUE(history.undo(s.w()));
    EXPECT_TRUE(sameState(s.w(), *before));
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(history.canRedo());
    ASSERT_TRUE(history.redo(s.w()));
    EXPECT_TRUE(sameState(s.w(), *cleared));
    EXPECT_TRUE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo(s.w()));
    EXPECT_TRUE(sameState(s.w(), *cleared));
}

// A clear from the keys in the middle of a stroke keeps a state with the button down; once the button
// is up, neither undo nor redo may start painting again, nor let go of a button held now.
TEST(UndoHistory, TheButtonsHeldStayAsTheyAreNow) {
    Scene s;
    UndoHistory history;
    mouseDown(s.w(), true);
    history.beforeAction(s.w());
    clearField(s.w());
    mouseUp(s.w());
    ASSERT_TRUE(history.undo(s.w()));
    EXPECT_FALSE(isPainting(s.w()));
    ASSERT_TRUE(history.redo(s.w()));
    EXPECT_FALSE(isPainting(s.w()));

    history.beforeAction(s.w());
    clearField(s.w());
    mouseDown(s.w(), true);
    ASSERT_TRUE(history.undo(s.w()));
    EXPECT_TRUE(isPainting(s.w()));
    EXPECT_EQ(s.w().state.rightButton, 1);
}

TEST(UndoHistory, UndoAfterTicksPutsBackWhatFellAndTheRandomState) {
    Scene s;
    s.w().state.rainThreshold = 40;
    s.fill(100, 50, 140, 60, 2);
    s.put(200, 20, kCloud).product = 7;
    s.run(3);
    const auto before = copyOf(s.w());
    UndoHistory history;
    stroke(s, history, 150, 30, 7);
    s.run(40);
    ASSERT_NE(s.w().randomSeed, before->randomSeed);
    ASSERT_TRUE(history.undo(s.w()));
    EXPECT_TRUE(sameState(s.w(), *before));
    // From there the run goes on as it would have without the stroke.
    Scene untouched;
    untouched.w() = *before;
    s.run(20);
    untouched.run(20);
    EXPECT_TRUE(sameState(s.w(), untouched.w()));
}

TEST(UndoHistory, EveryStateOfALongHistoryComesBackInTurnAndForwardAgain) {
    Scene s;
    s.fill(1, 200, 424, 305, 2);
    UndoHistory history;
    std::vector<Image> states;
    for (int i = 0; i < 12; ++i) {
        states.push_back(encodeState(s.w()));
        // Strokes of all kinds between ticks, and a step and a clear among them.
        if (i == 5) {
            history.beforeAction(s.w());
            clearField(s.w());
        } else if (i == 8) {
            history.beforeAction(s.w());
            togglePause(s.w());
            stepOnce(s.w(), s.surface, s.pixels);
        } else {
            stroke(s, history, 20 + 30 * i, 100, i % 2 == 0 ? 7 : 12);
        }
        s.run(4);
    }
    const Image last = encodeState(s.w());
    EXPECT_EQ(history.size(), 12u);
    for (int i = 11; i >= 0; --i) {
        ASSERT_TRUE(history.undo(s.w()));
        EXPECT_EQ(encodeState(s.w()), states[static_cast<size_t>(i)]) << i;
    }
    EXPECT_FALSE(history.undo(s.w()));
    for (int i = 1; i <= 12; ++i) {
        ASSERT_TRUE(history.redo(s.w()));
        EXPECT_EQ(encodeState(s.w()), i == 12 ? last : states[static_cast<size_t>(i)]) << i;
    }
}

TEST(UndoHistory, ANewActionDropsTheRedoBranch) {
    Scene s;
    UndoHistory history;
    stroke(s, history, 50, 50, 2);
    stroke(s, history, 80, 50, 7);
    ASSERT_TRUE(history.undo(s.w()));
    ASSERT_TRUE(history.canRedo());
    const auto afterFirst = copyOf(s.w());
    stroke(s, history, 120, 50, 3);
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo(s.w()));
    ASSERT_TRUE(history.undo(s.w()));
    EXPECT_TRUE(sameState(s.w(), *afterFirst));
}

TEST(UndoHistory, TheActionPastTheLimitDropsTheOldest) {
    Scene s;
    UndoHistory history; // 100 actions by default
    std::vector<Image> states;
    for (int i = 0; i < 101; ++i) {
        states.push_back(encodeState(s.w()));
        stroke(s, history, 5 + 4 * i, 100 + (i % 7) * 20, i % 2 == 0 ? 2 : 29);
    }
    EXPECT_EQ(history.size(), 100u);
    for (int i = 100; i >= 1; --i) {
        ASSERT_TRUE(history.undo(s.w())) << i;
        EXPECT_EQ(encodeState(s.w()), states[static_cast<size_t>(i)]) << i;
    }
    // The state before the first stroke is gone: the field stays with that stroke.
    EXPECT_FALSE(history.undo(s.w()));
    EXPECT_EQ(encodeState(s.w()), states[1]);
    EXPECT_EQ(s.material(5, 100), 2);
}

TEST(UndoHistory, ASmallLimitKeepsThatManyAndNoneIsNoLimitOfZero) {
    for (const size_t limit : {size_t{0}, size_t{1}, size_t{3}}) {
        SCOPED_TRACE(limit);
        Scene s;
        UndoHistory history(limit);
        for (int i = 0; i < 5; ++i)
            stroke(s, history, 10 + 10 * i, 10, 2);
        EXPECT_EQ(history.size(), std::max<size_t>(limit, 1));
    }
}

TEST(UndoHistory, MemoryStaysSmallForStrokesOnABusyField) {
    Scene s;
    crowd(s.w(), 12);
    s.w().paused = 0;
    s.w().state.painting = 0;
    UndoHistory history;
    const size_t empty = history.bytes();
    for (int i = 0; i < 100; ++i) {
        stroke(s, history, 10 + 4 * i, 150, 7);
        if (i % 10 == 0) s.run(1);
    }
    // A World is 28 MB; a whole image of this field some hundreds of kilobytes. A hundred strokes
    // between few ticks keep little more than what they changed.
    EXPECT_GT(history.bytes(), empty);
    EXPECT_LT(history.bytes(), size_t{16} << 20);
    history.clear();
    EXPECT_EQ(history.size(), 0u);
    EXPECT_EQ(history.bytes(), empty);
}

TEST(UndoHistory, UndoWithNothingKeptLeavesTheWorld) {
    Scene s;
    crowd(s.w(), 13);
    const auto before = copyOf(s.w());
    UndoHistory history;
    EXPECT_FALSE(history.undo(s.w()));
    EXPECT_FALSE(history.redo(s.w()));
    EXPECT_TRUE(sameState(s.w(), *before));
}

// What the front ends record: a stroke is one action however many buttons it holds, a step is taken
// (and recorded) only while paused, and a clear is one action.
TEST(PlayerKit, TheUndoableActionsRecordTheWorldOnceEach) {
    Scene s;
    s.fill(50, 50, 80, 60, 2);
    UndoHistory history;
    pressAsAction(s.w(), history, false);
    pressAsAction(s.w(), history, true); // the second button goes on with the stroke
    EXPECT_EQ(history.size(), 1u);
    mouseUp(s.w());
    pressAsAction(s.w(), history, true);
    mouseUp(s.w());
    EXPECT_EQ(history.size(), 2u);

    const auto running = copyOf(s.w());
    EXPECT_FALSE(stepAsAction(s.w(), history, s.surface, s.pixels));
    EXPECT_EQ(history.size(), 2u);
    EXPECT_TRUE(sameState(s.w(), *running));

    togglePause(s.w());
    const auto paused = copyOf(s.w());
    ASSERT_TRUE(stepAsAction(s.w(), history, s.surface, s.pixels));
    EXPECT_FALSE(sameState(s.w(), *paused)) << "the sand did not fall one step";
    clearAsAction(s.w(), history);
    EXPECT_EQ(s.material(50, 60), 0);
    EXPECT_EQ(history.size(), 4u);
    ASSERT_TRUE(history.undo(s.w()));
    ASSERT_TRUE(history.undo(s.w()));
    EXPECT_TRUE(sameState(s.w(), *paused));
}

TEST(PlayerKit, StepOnceRunsExactlyOneTickAndStaysPaused) {
    Scene stepped, ticked;
    for (Scene* s : {&stepped, &ticked}) {
        s->fill(50, 50, 80, 60, 2);
        s->fill(100, 100, 110, 110, 12);
        s->put(105, 99, kFire);
        s->w().state.rainThreshold = 30;
        s->put(200, 10, kCloud).product = 7;
    }
    togglePause(stepped.w());
    stepped.run(3); // paused: nothing moves
    ASSERT_EQ(stepped.material(50, 50), 2);
    for (int i = 0; i < 3; ++i) {
        stepOnce(stepped.w(), stepped.surface, stepped.pixels);
        ticked.run(1);
        EXPECT_TRUE(isPaused(stepped.w()));
        stepped.w().paused = 0;
        EXPECT_TRUE(sameState(stepped.w(), ticked.w())) << i;
        stepped.w().paused = 1;
    }
    // Unpaused, a step is one more tick and the field stays unpaused.
    togglePause(stepped.w());
    stepOnce(stepped.w(), stepped.surface, stepped.pixels);
    ticked.run(1);
    EXPECT_FALSE(isPaused(stepped.w()));
    EXPECT_TRUE(sameState(stepped.w(), ticked.w()));
}

TEST(PlayerKit, ClearEmptiesCellsAndCountdownsAndKeepsEverythingElse) {
    Scene s;
    crowd(s.w(), 14);
    const auto before = copyOf(s.w());
    clearField(s.w());
    Scene expected;
    expected.w() = *before;
    std::fill(expected.w().cells.begin(), expected.w().cells.end(), Cell{});
    std::fill(expected.w().emission.begin(), expected.w().emission.end(), 0);
    EXPECT_TRUE(sameState(s.w(), expected.w()));
    EXPECT_EQ(s.w().randomSeed, before->randomSeed);
    EXPECT_EQ(s.w().state.selectedMaterial, before->state.selectedMaterial);
}

} // namespace
} // namespace granulix::testing
