// The recording in the window: the timeline shows any kept moment while the present waits, and painting
// goes on from there (undo brings the present back); a saved recording opened again plays, held, faster
// and as fast as it goes, and is taken over; undo during a held stroke leaves no stray dot.
#include "kit_fixture.h"
#include "ui/kit_texts.h"
#include "world/grid_planes.h"

#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>

namespace granulix::ui::testing {
namespace {

class TimeMachineTest : public KitTest {
protected:
    const Session& session() const { return window->game().session(); }
    std::vector<uint8_t> planes() const { return codePlanes(*world).bytes; }
    QSlider* timeline() { return control<QSlider>("timeline"); }
    QWidget* replayControls() { return control<QWidget>("replayControls"); }

    // A stroke of `material` (a palette button's name) from (x0, y0) to (x1, y1) with `button`, a brush
    // event at each end, and `frames` frames after.
    void stroke(const char* material, Qt::MouseButton button, QPoint from, QPoint to, int frames = 10) {
        clickOn(material);
        moveTo(onSurface(from.x(), from.y()));
        press(button, onSurface(from.x(), from.y()));
        brushTimer();
        moveTo(onSurface(to.x(), to.y()));
        brushTimer();
        release(button, onSurface(to.x(), to.y()));
        for (int i = 0; i < frames; ++i)
            frame();
    }
    // A short game with every button, a pause, steps and an undo.
    void play() {
        stroke("SpeedButton6", Qt::LeftButton, {60, 40}, {160, 60});      // "Písek"
        stroke("SpeedButton3", Qt::RightButton, {200, 20}, {300, 25});    // "Voda", as rain
        stroke("SpeedButton2", Qt::MiddleButton, {100, 250}, {140, 260}); // "Kytka"
        key(Qt::Key_Space);
        key(Qt::Key_Period);
        key(Qt::Key_Period);
        stroke("SpeedButton1", Qt::LeftButton, {200, 200}, {300, 200}, 2); // "Zeď"
        key(Qt::Key_Z, Qt::ControlModifier);
        key(Qt::Key_Space);
        for (int i = 0; i < 20; ++i)
            frame();
    }

    QTemporaryDir folder;
};

TEST_F(TimeMachineTest, TheTimelineShowsThePastAndPaintingGoesOnFromThere) {
    play();
    EXPECT_FALSE(timeline()->isVisible()) << "closed until asked for";
    key(Qt::Key_T);
    ASSERT_TRUE(timeline()->isVisible());
    const uint64_t present = session().position();
    EXPECT_EQ(timeline()->maximum(), static_cast<int>(present));
    EXPECT_EQ(timeline()->value(), timeline()->maximum());
    const std::vector<uint8_t> presentPlanes = planes();

    timeline()->setValue(static_cast<int>(present) - 25); // as a drag does
    ASSERT_TRUE(window->game().showingPast());
    frame();
    EXPECT_EQ(session().position(), present) << "the present waits";
    int differing = 0, shown = 0;
    for (int y = 0; y < 305; ++y)
        for (int x = 0; x < 425; ++x) {
            differing += surface()->pixel(x, y) != session().surface().pixel(x, y) ? 1 : 0;
            shown += surface()->pixel(x, y) != window->game().shownSurface().pixel(x, y) ? 1 : 0;
        }
    EXPECT_GT(differing, 0) << "the past looks otherwise than the present";
    EXPECT_EQ(shown, 0) << "the surface shows the past";
    const std::vector<uint8_t> pastPlanes = codePlanes(window->game().shownWorld()).bytes;

    // The player's stroke goes on from the moment shown.
    clickOn("SpeedButton1"); // "Zeď"
    EXPECT_FALSE(window->game().showingPast());
    EXPECT_EQ(planes(), pastPlanes);
    EXPECT_EQ(world->state.selectedMaterial, kWall);
    frame();
    EXPECT_EQ(timeline()->value(), timeline()->maximum()) << "the thumb follows the present again";

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(planes(), presentPlanes) << "undo brings the old present back";
    key(Qt::Key_T);
    EXPECT_FALSE(timeline()->isVisible());
}

TEST_F(TimeMachineTest, ASavedRecordingReplaysHeldFasterAndIsTakenOver) {
    play();
    const uint64_t length = session().position();
    answers.saveRecordingPath = folder.filePath(QStringLiteral("hra.granulix-zaznam"));
    clickOn("saveRecordingButton");
    ASSERT_TRUE(answers.errors.isEmpty()) << answers.errors.join('\n').toStdString();
    EXPECT_EQ(
        window->statusMessage(),
        QString::fromUtf8(kRecordingSavedText).arg(QDir::toNativeSeparators(answers.saveRecordingPath)));
    // A played-out replay hands the game over with a frame of its own: the game's end, a tick on.
    frame();
    const std::vector<uint8_t> end = planes();

    EXPECT_FALSE(replayControls()->isVisible());
    answers.openPath = answers.saveRecordingPath;
    clickOn("openButton");
    ASSERT_TRUE(window->game().replaying());
    EXPECT_TRUE(replayControls()->isVisible());
    EXPECT_EQ(control<QLabel>("replayPosition")->text(),
              QString::fromUtf8(kReplayPositionText).arg(0).arg(length));

    frame();
    EXPECT_EQ(window->game().replay().played(), 1u);
    clickOn("replayHold");
    frame();
    frame();
    EXPECT_EQ(window->game().replay().played(), 1u) << "held";
    clickOn("replaySpeed8");
    frame();
    EXPECT_EQ(window->game().replay().played(), 9u);
    clickOn("replayFastest");
    while (window->game().replaying())
        frame();
    EXPECT_EQ(planes(), end) << "played out, the game goes on from the recording's end";
    EXPECT_FALSE(replayControls()->isVisible());

    // A field opened while it plays ends the replay, and its controls go.
    clickOn("openButton");
    frame();
    const QString field = folder.filePath(QStringLiteral("pole.granulix"));
    ASSERT_TRUE(window->saveTo(field));
    ASSERT_TRUE(window->openFrom(field));
    EXPECT_FALSE(window->game().replaying());
    EXPECT_FALSE(replayControls()->isVisible());

    // Opened again and taken over part way: the game is the player's from there.
    clickOn("openButton");
    clickOn("replaySpeed4");
    frame();
    clickOn("takeOverButton");
    EXPECT_FALSE(window->game().replaying());
    EXPECT_FALSE(replayControls()->isVisible());
    EXPECT_EQ(session().position(), 4u);
    frame();
    EXPECT_EQ(session().position(), 5u);
}

TEST_F(TimeMachineTest, RecordingsThatCannotBeSavedOrOpenedAreSaidSo) {
    play();
    const std::vector<uint8_t> before = planes();
    answers.saveRecordingPath = folder.filePath(QStringLiteral("není/hra.granulix-zaznam"));
    clickOn("saveRecordingButton");
    ASSERT_EQ(answers.errorTitles, QStringList{QString::fromUtf8(kCannotSaveRecordingTitle)});

    const QString good = folder.filePath(QStringLiteral("hra.granulix-zaznam"));
    ASSERT_TRUE(window->saveRecordingTo(good));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const QString cut = folder.filePath(QStringLiteral("kus.granulix-zaznam"));
    QFile cutFile(cut);
    ASSERT_TRUE(cutFile.open(QIODevice::WriteOnly));
    cutFile.write(bytes.left(bytes.size() - 7));
    cutFile.close();
    EXPECT_FALSE(window->openFrom(cut));
    EXPECT_EQ(answers.errorTitles.last(), QString::fromUtf8(kCannotOpenTitle));
    EXPECT_TRUE(answers.errors.last().contains(QStringLiteral("kus.granulix-zaznam")));
    EXPECT_FALSE(window->game().replaying());
    EXPECT_EQ(planes(), before);
}

// Undo while a stroke is still held gives back the field; the stroke goes on where the cursor is, and
// nothing lands where it began.
TEST_F(TimeMachineTest, AnUndoDuringAHeldStrokeLeavesNoStrayDot) {
    clickOn("SpeedButton1"); // "Zeď"
    moveTo(onSurface(50, 50));
    press(Qt::LeftButton, onSurface(50, 50));
    brushTimer();
    moveTo(onSurface(200, 150));
    brushTimer();
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(world->cell(50, 50).material, 0);
    brushTimer();
    release(Qt::LeftButton, onSurface(200, 150));
    EXPECT_EQ(world->cell(50, 50).material, 0) << "a stray dot where the stroke began";
    EXPECT_EQ(world->cell(200, 150).material, kWall);
}

} // namespace
} // namespace granulix::ui::testing
