// Undo and redo: each undo puts the field back as it was just before the action (what fell since
// included, the random state and the tick count too) and leaves the player's tools as they are, redo
// goes forward again, a new action drops the redo branch, and the oldest state goes once the limit is
// reached.
#include "scene.h"
#include "simulation/history.h"
#include "simulation/input.h"
#include "state_test_support.h"
#include "world/grid_planes.h"
#include "world/state_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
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

// The exact field (cells, emission countdowns and random state), small enough to keep a hundred of (a
// World is 28 MB): what undo and redo give back.
using Image = std::vector<uint8_t>;
Image fieldOf(const World& world) {
    Image image = codePlanes(world).bytes;
    for (int shift = 0; shift < 32; shift += 8)
        image.push_back(static_cast<uint8_t>(world.randomSeed >> shift));
    return image;
}
bool sameField(const World& a, const World& b) {
    return fieldOf(a) == fieldOf(b);
}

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
    EXPECT_TRUE(sameField(s.w(), *before));
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(history.canRedo());
    ASSERT_TRUE(history.redo(s.w()));
    EXPECT_TRUE(sameField(s.w(), *cleared));
    EXPECT_TRUE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo(s.w()));
    EXPECT_TRUE(sameField(s.w(), *cleared));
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

// Undo and redo give back the field and its tick count; what the player has picked since stays.
TEST(UndoHistory, TheToolsStayAsThePlayerHasThemAndTheTickCountComesBack) {
    Scene s;
    UndoHistory history;
    uint64_t ticks = 17;
    history.beforeAction(s.w(), ticks);
    s.put(100, 100, kSand);
    ticks = 40;
    selectMaterial(s.w(), kWater);
    setBrushRadius(s.w(), 24);
    setRainThreshold(s.w(), 31);
    togglePause(s.w());
    clickFrameRateLabel(s.w());
    mouseMove(s.w(), 300, 200);
    const auto tools = copyOf(s.w());
    ASSERT_TRUE(history.undo(s.w(), &ticks));
    EXPECT_EQ(s.material(100, 100), 0);
    EXPECT_EQ(ticks, 17u);
    const auto keptTools = [&] {
        const World& w = s.w();
        EXPECT_EQ(w.state.selectedMaterial, tools->state.selectedMaterial);
        EXPECT_EQ(w.state.brushRadius, tools->state.brushRadius);
        EXPECT_EQ(w.state.rainThreshold, tools->state.rainThreshold);
        EXPECT_EQ(w.paused, tools->paused);
        EXPECT_EQ(w.fpsPrefix, tools->fpsPrefix);
        EXPECT_EQ(w.mouseX, tools->mouseX);
        EXPECT_EQ(w.mouseY, tools->mouseY);
    };
    keptTools();
    ASSERT_TRUE(history.redo(s.w(), &ticks));
    EXPECT_EQ(s.material(100, 100), kSand);
    EXPECT_EQ(ticks, 40u);
    keptTools();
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
    EXPECT_TRUE(sameField(s.w(), *before));
    // From there the run goes on as it would have without the stroke.
    Scene untouched;
    untouched.w() = *before;
    s.run(20);
    untouched.run(20);
    EXPECT_TRUE(sameField(s.w(), untouched.w()));
}

TEST(UndoHistory, EveryStateOfALongHistoryComesBackInTurnAndForwardAgain) {
    Scene s;
    s.fill(1, 200, 424, 305, 2);
    UndoHistory history;
    std::vector<Image> states;
    for (int i = 0; i < 12; ++i) {
        states.push_back(fieldOf(s.w()));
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
    const Image last = fieldOf(s.w());
    EXPECT_EQ(history.size(), 12u);
    for (int i = 11; i >= 0; --i) {
        ASSERT_TRUE(history.undo(s.w()));
        EXPECT_EQ(fieldOf(s.w()), states[static_cast<size_t>(i)]) << i;
    }
    EXPECT_FALSE(history.undo(s.w()));
    for (int i = 1; i <= 12; ++i) {
        ASSERT_TRUE(history.redo(s.w()));
        EXPECT_EQ(fieldOf(s.w()), i == 12 ? last : states[static_cast<size_t>(i)]) << i;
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
    EXPECT_TRUE(sameField(s.w(), *afterFirst));
}

TEST(UndoHistory, TheActionPastTheLimitDropsTheOldest) {
    Scene s;
    UndoHistory history; // 100 actions by default
    std::vector<Image> states;
    for (int i = 0; i < 101; ++i) {
        states.push_back(fieldOf(s.w()));
        stroke(s, history, 5 + 4 * i, 100 + (i % 7) * 20, i % 2 == 0 ? 2 : 29);
    }
    EXPECT_EQ(history.size(), 100u);
    for (int i = 100; i >= 1; --i) {
        ASSERT_TRUE(history.undo(s.w())) << i;
        EXPECT_EQ(fieldOf(s.w()), states[static_cast<size_t>(i)]) << i;
    }
    // The state before the first stroke is gone: the field stays with that stroke.
    EXPECT_FALSE(history.undo(s.w()));
    EXPECT_EQ(fieldOf(s.w()), states[1]);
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

constexpr size_t kNoBudget = SIZE_MAX;

// The field a state image holds.
Image fieldIn(const Image& image) {
    static const auto scratch = std::make_unique<Scene>();
    EXPECT_EQ(decodeState(image, scratch->w()), "");
    return fieldOf(scratch->w());
}

// What a history takes that holds just these states, oldest first.
size_t bytesHolding(std::span<const Image> states) {
    Scene scratch;
    UndoHistory history(100, kNoBudget);
    for (const Image& state : states) {
        EXPECT_EQ(decodeState(state, scratch.w()), "");
        history.beforeAction(scratch.w());
    }
    return history.bytes();
}

// Actions on fields that share little, each state kept whole: crowds of their own over the whole field,
// then a clear, so that walking back through them never takes more memory than the history held.
// The images of the states before each action and, last, of the state after them.
constexpr size_t kCrowdedActions = 5;
std::vector<Image> crowdedActions(Scene& s, UndoHistory& history) {
    std::vector<Image> states;
    crowd(s.w(), 100);
    for (size_t i = 0; i < kCrowdedActions; ++i) {
        states.push_back(encodeState(s.w()));
        history.beforeAction(s.w());
        if (i + 1 < kCrowdedActions)
            crowd(s.w(), 101 + static_cast<uint32_t>(i));
        else
            clearField(s.w());
    }
    states.push_back(encodeState(s.w()));
    return states;
}

// Past the budget the oldest states go first: the newest are kept, as many as fit, each given back
// exactly by undo and forward again by redo; the newest alone is kept even when it does not fit.
TEST(UndoHistory, AByteBudgetDropsTheOldestStatesFirstAndKeepsTheNewest) {
    std::vector<Image> states;
    {
        Scene s;
        UndoHistory unbounded(100, kNoBudget);
        states = crowdedActions(s, unbounded);
    }
    // What the newest k states before the actions take, alone in a history.
    const auto newest = [&](size_t k) {
        return bytesHolding(std::span(states).subspan(kCrowdedActions - k, k));
    };
    struct Case {
        const char* what;
        size_t budget;
        size_t limit;
        size_t kept;
    };
    const Case cases[] = {
        {"no room at all", 0, 100, 1},
        {"a byte short of the newest", newest(1) - 1, 100, 1},
        {"room for the newest two", newest(2), 100, 2},
        {"a byte short of two", newest(2) - 1, 100, 1},
        {"room for the newest four", newest(4), 100, 4},
        {"a byte short of four", newest(4) - 1, 100, 3},
        {"room for all", newest(kCrowdedActions), 100, kCrowdedActions},
        {"no budget", kNoBudget, 100, kCrowdedActions},
        {"the count limit tighter", newest(4), 3, 3},
        {"the budget tighter", newest(2), 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        UndoHistory history(c.limit, c.budget);
        EXPECT_EQ(history.byteBudget(), c.budget);
        ASSERT_EQ(crowdedActions(s, history), states);
        ASSERT_EQ(history.size(), c.kept);
        if (c.kept > 1) {
            EXPECT_LE(history.bytes(), c.budget);
        }
        for (size_t i = 1; i <= c.kept; ++i) {
            ASSERT_TRUE(history.undo(s.w())) << i;
            EXPECT_EQ(fieldOf(s.w()), fieldIn(states[kCrowdedActions - i])) << i;
        }
        EXPECT_FALSE(history.undo(s.w()));
        EXPECT_EQ(fieldOf(s.w()), fieldIn(states[kCrowdedActions - c.kept]));
        for (size_t i = c.kept; i >= 1; --i) {
            ASSERT_TRUE(history.redo(s.w())) << i;
            EXPECT_EQ(fieldOf(s.w()), fieldIn(states[kCrowdedActions - i + 1])) << i;
        }
        EXPECT_FALSE(history.redo(s.w()));
    }
}

// Fields of three sizes for the walks through a history: an empty one, a crowd over the whole field,
// and a crowd over a tenth of it.
enum class Field { kEmpty, kCrowd, kTenth };

void lay(World& world, Field field, uint32_t seed) {
    crowd(world, seed); // the inputs too, the same in every state
    if (field == Field::kEmpty) clearField(world);
    if (field != Field::kTenth) return;
    for (int32_t x = 43; x <= kGridLast; ++x)
        for (int32_t y = 0; y <= kGridLast; ++y) {
            world.cell(x, y) = Cell{};
            world.emissionAt(x, y) = 0;
        }
}

// Lays the fields in turn, the first before any action and each other one as an action; the images of
// the states, the last one after the actions.
std::vector<Image> layInTurn(Scene& s, UndoHistory& history, std::span<const Field> fields) {
    std::vector<Image> states;
    lay(s.w(), fields[0], 300);
    for (size_t i = 1; i < fields.size(); ++i) {
        states.push_back(encodeState(s.w()));
        history.beforeAction(s.w());
        lay(s.w(), fields[i], 300 + static_cast<uint32_t>(i));
    }
    states.push_back(encodeState(s.w()));
    return states;
}

// Redo states count towards the budget too, and walking back can take more memory than the history
// held: a small state leaves the history and a larger one comes in. Past the budget the oldest undo
// states go first; once only the next undo is left, the redo states furthest ahead; never the next undo
// or the next redo. Undo and redo give back every state that is kept exactly.
TEST(UndoHistory, WalkingBackPastTheBudgetDropsTheOldestThenTheFurthestAhead) {
    using enum Field;
    enum class Budget { kZero, kNone, kWhatTheActionsTook };
    struct Case {
        const char* what;
        std::vector<Field> fields;
        Budget budget;
        double spare; // beyond what the actions took, in whole crowds
        size_t undos, redos;
    };
    const std::vector<Field> toAnEmptyField = {kEmpty, kCrowd, kCrowd, kTenth};
    const Case cases[] = {
        {"no room at all", toAnEmptyField, Budget::kZero, 0, 1, 1},
        {"no budget", toAnEmptyField, Budget::kNone, 0, 3, 3},
        // Back at the empty field, nothing is left to undo: the last state goes from the redo side.
        {"back to an empty field", toAnEmptyField, Budget::kWhatTheActionsTook, 0, 3, 2},
        // Back at the empty field in the middle, the oldest state goes and every redo stays.
        {"back past an empty field",
         {kCrowd, kCrowd, kEmpty, kCrowd, kCrowd},
         Budget::kWhatTheActionsTook,
         0.5,
         3,
         3},
    };
    size_t crowdBytes = 0;
    {
        Scene s;
        lay(s.w(), kCrowd, 300);
        const Image one = encodeState(s.w());
        crowdBytes = bytesHolding(std::span(&one, 1)) - UndoHistory(1).bytes();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Image> states;
        {
            Scene s;
            UndoHistory unbounded(100, kNoBudget);
            states = layInTurn(s, unbounded, c.fields);
        }
        const size_t actions = c.fields.size() - 1;
        const size_t budget = c.budget == Budget::kZero ? 0
                              : c.budget == Budget::kNone
                                  ? kNoBudget
                                  : bytesHolding(std::span(states).first(actions)) +
                                        static_cast<size_t>(c.spare * static_cast<double>(crowdBytes));
        Scene s;
        UndoHistory history(100, budget);
        ASSERT_EQ(layInTurn(s, history, c.fields), states);
        for (size_t i = 1; i <= c.undos; ++i) {
            ASSERT_TRUE(history.undo(s.w())) << i;
            EXPECT_EQ(fieldOf(s.w()), fieldIn(states[actions - i])) << i;
        }
        EXPECT_FALSE(history.undo(s.w()));
        for (size_t i = 1; i <= c.redos; ++i) {
            ASSERT_TRUE(history.redo(s.w())) << i;
            EXPECT_EQ(fieldOf(s.w()), fieldIn(states[actions - c.undos + i])) << i;
        }
        EXPECT_FALSE(history.redo(s.w()));
    }
}

TEST(UndoHistory, UndoWithNothingKeptLeavesTheWorld) {
    Scene s;
    crowd(s.w(), 13);
    const auto before = copyOf(s.w());
    UndoHistory history;
    EXPECT_FALSE(history.undo(s.w()));
    EXPECT_FALSE(history.redo(s.w()));
    EXPECT_TRUE(sameField(s.w(), *before));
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
        EXPECT_TRUE(sameField(stepped.w(), ticked.w())) << i;
        stepped.w().paused = 1;
    }
    // Unpaused, a step is one more tick and the field stays unpaused.
    togglePause(stepped.w());
    stepOnce(stepped.w(), stepped.surface, stepped.pixels);
    ticked.run(1);
    EXPECT_FALSE(isPaused(stepped.w()));
    EXPECT_TRUE(sameField(stepped.w(), ticked.w()));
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
    EXPECT_TRUE(sameField(s.w(), expected.w()));
    EXPECT_EQ(s.w().randomSeed, before->randomSeed);
    EXPECT_EQ(s.w().state.selectedMaterial, before->state.selectedMaterial);
}

} // namespace
} // namespace granulix::testing
