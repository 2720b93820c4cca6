// The kit's buttons and keys: one step while paused, clearing the field, undo and redo of strokes,
// clears and steps with their limit, the help over the surface and quitting.
#include "display/memory_surface.h"
#include "kit_fixture.h"
#include "simulation/input.h"
#include "simulation/tick.h"
#include "ui/help_overlay.h"
#include "ui/kit_actions.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <set>
#include <string>

namespace granulix::ui::testing {
namespace {

using KitButtonsTest = KitTest;

// A copy of the field after the same tick the scene runner and the window run, and what it drew.
struct Ticked {
    std::unique_ptr<World> world;
    MemorySurface surface{kWindowSurfaceWidth, kWindowSurfaceHeight};
};
std::unique_ptr<Ticked> afterATick(const World& from) {
    auto ticked = std::make_unique<Ticked>();
    ticked->world = std::make_unique<World>(from);
    Turbopixels pixels;
    const uint8_t paused = ticked->world->paused;
    ticked->world->paused = 0;
    tick(*ticked->world, ticked->surface, pixels);
    ticked->world->paused = paused;
    return ticked;
}

// Each way to step: both keys and the button.
struct StepWay {
    const char* name;
    Qt::Key key; // Qt::Key_unknown: the button
};
const StepWay kStepWays[] = {
    {"period", Qt::Key_Period}, {"right", Qt::Key_Right}, {"button", Qt::Key_unknown}};

TEST_F(KitButtonsTest, EachStepWhilePausedRunsExactlyOneTickAndStaysPaused) {
    crowd();
    key(Qt::Key_Space);
    for (const StepWay& way : kStepWays) {
        SCOPED_TRACE(way.name);
        const std::unique_ptr<Ticked> expected = afterATick(*world);
        const std::vector<uint8_t> before = state();
        if (way.key == Qt::Key_unknown)
            clickOn("stepButton");
        else
            key(way.key);
        EXPECT_NE(state(), before) << "the crowded field moves on in a tick";
        EXPECT_EQ(state(), encodeState(*expected->world));
        EXPECT_EQ(world->paused, 1);
        // The surface shows what that tick drew (the first row and column are never drawn).
        int differing = 0;
        for (int32_t y = 1; y < kWindowSurfaceHeight; ++y)
            for (int32_t x = 1; x < kWindowSurfaceWidth; ++x)
                differing += surface()->pixel(x, y) != expected->surface.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(KitButtonsTest, StepDoesNothingWhileTheFieldRuns) {
    crowd(2);
    const std::vector<uint8_t> before = state();
    for (const StepWay& way : kStepWays) {
        SCOPED_TRACE(way.name);
        if (way.key == Qt::Key_unknown)
            clickOn("stepButton");
        else
            key(way.key);
        EXPECT_EQ(state(), before);
    }
    EXPECT_FALSE(window->history().canUndo());
    EXPECT_EQ(window->statusMessage(), QString::fromUtf8("Krok jde jen při pauze (mezerník)."));
}

TEST_F(KitButtonsTest, ClearThenUndoRestoresTheStateExactlyAndRedoClearsAgain) {
    crowd();
    const std::vector<uint8_t> crowded = state();
    struct Way {
        const char* name;
        std::function<void()> clear, undo, redo;
    };
    const Way ways[] = {
        {"keys", [&] { key(Qt::Key_Delete); }, [&] { key(Qt::Key_Z, Qt::ControlModifier); },
         [&] { key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"Ctrl+Y", [&] { key(Qt::Key_Delete); }, [&] { key(Qt::Key_Z, Qt::ControlModifier); },
         [&] { key(Qt::Key_Y, Qt::ControlModifier); }},
        {"buttons", [&] { clickOn("clearButton"); }, [&] { clickOn("undoButton"); },
         [&] { clickOn("redoButton"); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.clear();
        const std::vector<uint8_t> cleared = state();
        int filled = 0;
        for (int32_t x = 0; x <= kGridLast; ++x)
            for (int32_t y = 0; y <= kGridLast; ++y)
                filled += world->cell(x, y).material != 0 || world->emissionAt(x, y) != 0 ? 1 : 0;
        EXPECT_EQ(filled, 0);
        EXPECT_EQ(window->statusMessage(), QString::fromUtf8("Pole vyčištěno."));
        way.undo();
        EXPECT_EQ(state(), crowded);
        EXPECT_TRUE(window->history().canRedo());
        way.redo();
        EXPECT_EQ(state(), cleared);
        way.undo();
        EXPECT_EQ(state(), crowded);
    }
}

// What fell since the action is undone with it.
TEST_F(KitButtonsTest, UndoAlsoUndoesWhatHappenedSince) {
    crowd(2);
    const std::vector<uint8_t> before = state();
    key(Qt::Key_Delete);
    crowd(10);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state(), before);
}

// A stroke from its press to its release is one action, a second button pressed during it too.
TEST_F(KitButtonsTest, AStrokeIsUndoneWholeAndRedoneWhole) {
    clickOn("SpeedButton6"); // sand
    key(Qt::Key_4);          // radius 8
    moveTo(onSurface(100, 100));
    const std::vector<uint8_t> before = field();
    press(Qt::LeftButton, onSurface(100, 100));
    brushTimer();
    moveTo(onSurface(200, 120));
    brushTimer();
    press(Qt::RightButton, onSurface(200, 120));
    brushTimer();
    frame();
    release(Qt::RightButton, onSurface(200, 120));
    release(Qt::LeftButton, onSurface(200, 120));
    const std::vector<uint8_t> after = field();
    ASSERT_NE(after, before);
    EXPECT_EQ(window->history().size(), 1u);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field(), before);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(field(), after);
}

// The history keeps the latest 100 actions: the oldest goes, and undo stops at the state after it.
TEST_F(KitButtonsTest, TheHistoryKeepsTheLatestHundredActions) {
    key(Qt::Key_Space);
    std::vector<std::vector<uint8_t>> before;
    for (int32_t i = 0; i <= 100; ++i) {
        // A different wall cell before each step, so that every state is its own.
        placeMaterial(world->cell(2 + i, 200), 1, world->material(1));
        before.push_back(state());
        key(Qt::Key_Period);
    }
    EXPECT_EQ(window->history().size(), 100u);
    for (int32_t i = 100; i >= 1; --i) {
        key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(state(), before[static_cast<size_t>(i)]) << i;
    }
    EXPECT_FALSE(window->history().canUndo());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state(), before[1]);
    EXPECT_EQ(window->statusMessage(), QString::fromUtf8("Není co vrátit."));
}

// A new action after an undo drops what could have been redone.
TEST_F(KitButtonsTest, ANewActionAfterUndoDropsTheRedo) {
    crowd(2);
    key(Qt::Key_Delete);
    key(Qt::Key_Z, Qt::ControlModifier);
    moveTo(onSurface(50, 50));
    const std::vector<uint8_t> crowded = state();
    press(Qt::LeftButton, onSurface(50, 50));
    release(Qt::LeftButton, onSurface(50, 50));
    EXPECT_FALSE(window->history().canRedo());
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window->statusMessage(), QString::fromUtf8("Není co znovu provést."));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state(), crowded);
}

// Keys work wherever the focus is in the window: here on the slider, given focus as a click with
// Tab focus would.
TEST_F(KitButtonsTest, KeysWorkWithTheFocusOnAControl) {
    auto* slider = control<QScrollBar>("ScrollBar1");
    slider->setFocusPolicy(Qt::StrongFocus);
    slider->setFocus();
    ASSERT_TRUE(slider->hasFocus());
    key(Qt::Key_Space);
    EXPECT_EQ(world->paused, 1);
    key(Qt::Key_Right);
    key(Qt::Key_7);
    EXPECT_EQ(world->state.brushRadius, 32);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(window->history().size(), 1u) << "the step";
}

TEST_F(KitButtonsTest, HelpListsEveryKeyAndWhatUndoGivesBack) {
    auto* help = control<HelpOverlay>("helpOverlay");
    EXPECT_FALSE(help->isVisible());
    key(Qt::Key_F1);
    ASSERT_TRUE(help->isVisible());
    const QString text = help->plainText();
    for (const char* keys : {"Mezerník", ". nebo →", "Delete", "Ctrl+Z", "Ctrl+Shift+Z, Ctrl+Y", "Ctrl+S",
                             "Ctrl+O", "F12", "1 až 7", "F1", "Ctrl+Q"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(keys))) << keys;
    EXPECT_TRUE(text.contains(QString::fromUtf8("co od té doby napadalo")));
    // Over the surface, inside it, in front of it.
    EXPECT_TRUE(surface()->geometry().contains(help->geometry()));
    QWidget* onTop = window->childAt(help->geometry().center());
    EXPECT_TRUE(onTop == help || help->isAncestorOf(onTop));
    // Every line fits: no label is cut.
    for (QLabel* label : help->findChildren<QLabel*>())
        EXPECT_GE(label->height(), label->heightForWidth(label->width()) > 0
                                       ? label->heightForWidth(label->width())
                                       : label->sizeHint().height())
            << label->text().toStdString();
    key(Qt::Key_F1);
    EXPECT_FALSE(help->isVisible());

    clickOn("helpButton");
    ASSERT_TRUE(help->isVisible());
    // A click on the help closes it and paints nothing beneath it.
    const std::vector<uint8_t> before = state();
    const QPoint middle = help->mapTo(window.get(), help->rect().center());
    press(Qt::LeftButton, middle);
    release(Qt::LeftButton, middle);
    brushTimer();
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(state(), before);
}

// The kit's messages have a panel of their own right of the two credits, shown only with a message.
TEST_F(KitButtonsTest, MessagesShowInTheirOwnPanelRightOfTheCredits) {
    auto* panel = control<QWidget>("statusMessage");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->parentWidget()->objectName(), QStringLiteral("StatusBar1"));
    EXPECT_EQ(panel->geometry(), QRect(300, 0, 387, 19));
    key(Qt::Key_Delete);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(window->statusMessage(), QString::fromUtf8("Pole vyčištěno."));
    auto* text = panel->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(panel->rect().contains(text->geometry()));
    EXPECT_EQ(text->text(), window->statusMessage());
}

TEST_F(KitButtonsTest, CtrlQClosesTheWindow) {
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

// Every key is one action of the window; none is bound twice.
TEST_F(KitButtonsTest, EveryKeyIsBoundOnce) {
    QList<QKeySequence> seen;
    for (const QAction* action : window->actions()) {
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut) << action->objectName().toStdString();
        for (const QKeySequence& sequence : action->shortcuts()) {
            EXPECT_FALSE(seen.contains(sequence)) << sequence.toString().toStdString();
            seen << sequence;
        }
    }
    for (const QKeySequence& expected :
         {QKeySequence(Qt::Key_Space), QKeySequence(Qt::Key_Period), QKeySequence(Qt::Key_Right),
          QKeySequence(Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_Z),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y),
          QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::Key_F12),
          QKeySequence(Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::Key_1),
          QKeySequence(Qt::Key_7)})
        EXPECT_TRUE(seen.contains(expected)) << expected.toString().toStdString();
}

TEST(KitTableTest, EveryActionHasOneRowWithKeysAndItsOwnNames) {
    std::set<KitAction> actions;
    std::set<std::string> names, windowActions, buttons;
    for (const KitActionRow& row : kitActionRows()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(actions.insert(row.action).second);
        EXPECT_TRUE(names.insert(row.name).second);
        EXPECT_FALSE(keysOf(row).empty());
        EXPECT_EQ(&kitActionRow(row.action), &row);
        EXPECT_NE(row.frontEnds, 0);
        // Named in the window exactly where its keys act there.
        EXPECT_EQ(row.windowAction != nullptr, (row.frontEnds & kInWindow) != 0);
        if (row.windowAction != nullptr) {
            EXPECT_TRUE(windowActions.insert(row.windowAction).second);
        }
        // A help line for each front end the keys act in, or none at all.
        if (row.help.keys != nullptr) {
            EXPECT_EQ(row.help.onPage != nullptr, (row.frontEnds & kOnPage) != 0);
            if ((row.frontEnds & kInWindow) == 0) {
                EXPECT_EQ(row.help.what, nullptr);
            }
        }
        if (row.button.place != KitButtonPlace::None) {
            EXPECT_TRUE(buttons.insert(row.button.objectName).second);
            EXPECT_NE(row.button.picture, nullptr);
            EXPECT_NE(row.button.hint, nullptr);
        }
    }
    EXPECT_EQ(actions.size(), static_cast<size_t>(KitAction::CloseHelp) + 1) << "an action with no row";
}

TEST(KitTableTest, EveryKeyOfTheTableIsAKeyOfTheWindow) {
    const struct {
        KitKey key;
        QKeySequence window;
    } cases[] = {
        {{" ", 0}, QKeySequence(Qt::Key_Space)},
        {{".", 0}, QKeySequence(Qt::Key_Period)},
        {{"ArrowRight", 0}, QKeySequence(Qt::Key_Right)},
        {{"Delete", 0}, QKeySequence(Qt::Key_Delete)},
        {{"Escape", 0}, QKeySequence(Qt::Key_Escape)},
        {{"F1", 0}, QKeySequence(Qt::Key_F1)},
        {{"F12", 0}, QKeySequence(Qt::Key_F12)},
        {{"1", 0}, QKeySequence(Qt::Key_1)},
        {{"7", 0}, QKeySequence(Qt::Key_7)},
        {{"t", 0}, QKeySequence(Qt::Key_T)},
        {{"z", kCtrl}, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {{"z", kCtrl | kShift}, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {{"s", kCtrl | kShift}, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {{"Home", 0}, QKeySequence()}, // none the kit names
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowKey(c.key), c.window) << c.key.name << " " << int{c.key.modifiers};
    for (const KitActionRow& row : kitActionRows())
        for (const KitKey& key : keysOf(row))
            EXPECT_FALSE(windowKey(key).isEmpty()) << row.name << ": " << key.name;
}

// The platform's standard command of an action, whose keys the window may bind beside the table's.
QKeySequence::StandardKey standardCommand(KitAction action) {
    switch (action) {
    case KitAction::Clear:
        return QKeySequence::Delete;
    case KitAction::Undo:
        return QKeySequence::Undo;
    case KitAction::Redo:
        return QKeySequence::Redo;
    case KitAction::Save:
        return QKeySequence::Save;
    case KitAction::Open:
        return QKeySequence::Open;
    case KitAction::Help:
        return QKeySequence::HelpContents;
    case KitAction::Quit:
        return QKeySequence::Quit;
    default:
        return QKeySequence::UnknownKey;
    }
}

TEST_F(KitButtonsTest, TheWindowsActionsAreTheTablesWithItsKeysAndThePlatformsStandardOnes) {
    QStringList expectedNames;
    for (const KitActionRow& row : kitActionRows()) {
        SCOPED_TRACE(row.name);
        if ((row.frontEnds & kInWindow) == 0) continue;
        // Each action's name and the keys the table gives it: a brush size's key is an action of its own.
        std::vector<std::pair<QString, QList<QKeySequence>>> wanted;
        const std::span<const KitKey> keys = keysOf(row);
        if (row.action == KitAction::BrushSize) {
            for (size_t i = 0; i < keys.size(); ++i)
                wanted.push_back(
                    {QString::fromLatin1(row.windowAction) + QString::number(i + 1), {windowKey(keys[i])}});
        } else {
            QList<QKeySequence> all;
            for (const KitKey& key : keys)
                all << windowKey(key);
            wanted.push_back({QString::fromLatin1(row.windowAction), all});
        }
        const QList<QKeySequence> standard = QKeySequence::keyBindings(standardCommand(row.action));
        for (const auto& [name, tableKeys] : wanted) {
            expectedNames << name;
            const auto* action = window->findChild<QAction*>(name);
            ASSERT_NE(action, nullptr) << name.toStdString();
            const QList<QKeySequence> bound = action->shortcuts();
            for (const QKeySequence& key : tableKeys)
                EXPECT_TRUE(bound.contains(key))
                    << name.toStdString() << " lacks " << key.toString().toStdString();
            for (const QKeySequence& key : bound)
                EXPECT_TRUE(tableKeys.contains(key) || standard.contains(key))
                    << name.toStdString() << " has " << key.toString().toStdString();
        }
    }
    QStringList names;
    for (const QAction* action : window->actions())
        names << action->objectName();
    names.sort();
    expectedNames.sort();
    EXPECT_EQ(names, expectedNames);
}

TEST_F(KitButtonsTest, HelpListsEveryRowOfTheTableThatTheWindowHelpsWith) {
    QStringList expected{QString::fromUtf8(kHelpTitle)};
    for (const KitActionRow& row : kitActionRows())
        if (row.help.keys != nullptr && row.help.what != nullptr)
            expected << QString::fromUtf8(row.help.keys) << QString::fromUtf8(row.help.what);
    expected << QString::fromUtf8(kHelpUndoNote) << QString::fromUtf8(kHelpCloseNote);
    EXPECT_EQ(control<HelpOverlay>("helpOverlay")->plainText().split(QLatin1Char('\n')), expected);
}

// P and R act only while a recording plays, as the replay's hold and speed buttons do, and leave the
// game to the recording.
TEST_F(KitButtonsTest, PHoldsAReplayAndRTakesTheNextSpeedOnlyWhileOnePlays) {
    for (int i = 0; i < 40; ++i)
        frame();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("hra.granulix-zaznam"));
    ASSERT_TRUE(window->saveRecordingTo(path));
    key(Qt::Key_P);
    key(Qt::Key_R);
    // Started behind the window's back, so that only what the keys did before shows.
    ASSERT_TRUE(window->gameForScenes().openRecording(window->game().session().recording().encode()).empty());
    ASSERT_TRUE(window->game().replaying());
    const auto played = [&] { return window->game().replay().played(); };
    frame();
    EXPECT_EQ(played(), 1u) << "a key heard without a replay";

    ASSERT_TRUE(window->openFrom(path));
    auto* hold = control<QToolButton>("replayHold");
    const auto speedShown = [&] {
        QStringList checked;
        for (const char* name :
             {"replaySpeed1", "replaySpeed2", "replaySpeed4", "replaySpeed8", "replayFastest"})
            if (control<QToolButton>(name)->isChecked()) checked << QString::fromLatin1(name);
        return checked;
    };
    key(Qt::Key_P);
    EXPECT_TRUE(hold->isChecked());
    frame();
    EXPECT_EQ(played(), 0u) << "held";
    key(Qt::Key_P);
    EXPECT_FALSE(hold->isChecked());
    frame();
    EXPECT_EQ(played(), 1u);

    const struct {
        const char* shown;
        uint64_t ticks; // a frame plays; 0: as many as its time holds, not played here
    } speeds[] = {{"replaySpeed2", 2},  {"replaySpeed4", 4}, {"replaySpeed8", 8},
                  {"replayFastest", 0}, {"replaySpeed1", 1}, {"replaySpeed2", 2}};
    key(Qt::Key_P); // a new speed goes on, as its button does
    for (const auto& speed : speeds) {
        SCOPED_TRACE(speed.shown);
        key(Qt::Key_R);
        EXPECT_EQ(speedShown(), QStringList{QString::fromLatin1(speed.shown)});
        EXPECT_FALSE(hold->isChecked());
        if (speed.ticks == 0) continue;
        const uint64_t before = played();
        frame();
        EXPECT_EQ(played(), before + speed.ticks);
    }
    EXPECT_TRUE(window->game().replaying()) << "the keys took the game over";
}

} // namespace
} // namespace granulix::ui::testing
