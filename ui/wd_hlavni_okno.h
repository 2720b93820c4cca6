// The main window: the drawing surface, the tool bar with the brush sizes, the two read-outs and the
// player's kit (undo, redo, clear, step, save, open, screenshot, help), the palette, the pause button,
// the rain slider, the recording's panel (timeline, saving the recording, a replay's controls) and the
// status bar, the keys, and the handlers that turn the user's clicks, keys and mouse actions into the
// inputs of one Game.
#pragma once

#include "session/game.h"
#include "ui/palette.h"
#include "ui/tool_bar.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QKeySequence;
class QLabel;
class QScrollBar;
class QSlider;
class QStatusBar;
class QTimer;
class QToolButton;

namespace granulix::ui {

class BrushTimer;
class ClickLabel;
class Dialogs;
class HelpOverlay;
class FrameTimer;
class HoldButton;
class SpeedButton;
class SurfaceWidget;

// A key of the kit's table as the window binds it, and all the window binds for a row: the platform's
// standard keys for the command (if it has one), then the table's that these leave out.
QKeySequence windowKey(const KitKey& key);
QList<QKeySequence> windowKeys(const KitActionRow& row);

// The surface is 425 x 305 and sits right under the tool bar.
inline constexpr int kSurfaceLeft = 0;
inline constexpr int kSurfaceTop = 32;
inline constexpr int kSurfaceWidth = kWindowSurfaceWidth;
inline constexpr int kSurfaceHeight = kWindowSurfaceHeight;
inline constexpr int kClientWidth = 687;
inline constexpr int kClientHeight = 470;
inline constexpr int kFrameIntervalMs = 30;
inline constexpr int kBrushIntervalMs = 1;

class Twd_main : public QWidget {
    Q_OBJECT

public:
    // The game starts with the window: its catalogue filled, the field empty, the recording running.
    explicit Twd_main(QWidget* parent = nullptr);
    ~Twd_main() override;

    // Event handlers, named after the components they serve.
    void FormShow();
    void FormClose();
    void FormMouseUp();
    void DXDraw1MouseDown(Qt::MouseButton button, QPoint position);
    void DXDraw1MouseMove(QPoint position);
    void DXDraw1MouseUp(Qt::MouseButton button, QPoint position);
    void DXTimer1Timer();
    void Timer1Timer();
    void ToolButton1Click();
    void brushSizeClick(const BrushSizeRow& row); // ToolButton3Click ... ToolButton10Click
    void paletteClick(const PaletteRow& row);     // SpeedButton1Click ... SpeedButton34Click
    void SpeedButton2MouseDown(Qt::MouseButton button);
    void ScrollBar1Change(int position);
    void Label1Click();
    void kitClick(KitAction action);
    // A key of the kit's table; `index` tells which key of its row (the brush size, 0 the smallest).
    void kitKey(KitAction action, int index = 0);

    // The kit's actions, from their buttons and keys. Undo and redo give back the whole World as it was
    // (see UndoHistory); a stroke from press to release, a clear, a step and an opened file are each
    // one action to undo.
    void undoAction();
    void redoAction();
    void clearAction();
    // One tick, only while paused.
    void stepAction();
    void saveAction();
    void openAction();
    void screenshotAction();
    void helpAction();
    void pauseKey();
    void brushSizeKey(int index); // 0 for the smallest size
    // The recording: saved as a file, and looked through on the timeline.
    void saveRecordingAction();
    void timelineAction();
    // A replay's controls: hold or go on, its speed (1, 2, 4, 8 ticks a frame, 0 as many as a frame's
    // time holds), and taking the game over.
    void replayHoldAction();
    void replaySpeedAction(int ticksPerFrame);
    // The next speed, round to real speed after the fastest.
    void replayNextSpeedAction();
    void takeOverAction();

    // Saves the field to `path`, or tells the player why not. True when saved.
    bool saveTo(const QString& path);
    // Saves the recording of the game so far to `path`, or tells the player why not. True when saved.
    bool saveRecordingTo(const QString& path);
    // Opens a saved field, or a recording, which starts to play; or tells the player why not and leaves
    // the game and its history as they were. True when opened.
    bool openFrom(const QString& path);
    // Shows the game at `position` of the timeline (opening it); false when that moment is gone.
    bool showTimelineAt(uint64_t position);

    // Puts other answers in the place of the platform's dialogs.
    void setDialogs(std::unique_ptr<Dialogs> dialogs);
    const Game& game() const { return *game_; }
    // For a test that sets a scene up by hand.
    Game& gameForScenes() { return *game_; }
    const UndoHistory& history() const { return game_->session().history(); }
    // The ticks the field has run (see Session::ticks).
    uint64_t ticks() const { return game_->session().ticks(); }
    // The last message of the status bar ("" before the first).
    QString statusMessage() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildToolBar();
    void buildPalette();
    void buildStatusBar();
    void buildRecordingPanel();
    // After every frame and anything that changes what is shown: the surface shows the game (or the
    // moment of the past looked at), the timeline and the replay's controls follow it.
    void showGame();
    void followTimeline();
    void followReplay();
    HoldButton* brushSizeButton(const BrushSizeRow& row) const;
    // The window opens at its own place, moved only as far as it must be to lie wholly on its screen: a
    // small screen, or one scaled up, may not hold it there, and it cannot be resized.
    void placeOnScreen();
    // After anything that may switch painting on or off: the brush timer runs only while it is on.
    void followPainting();
    // After anything that may change the player's choices (a pick, the pause, the brush size, the rain
    // threshold, also one made through the input API or given back by undo): the controls show them.
    void followChoices();
    void buildKit();
    void buildShortcuts();
    QAction* addShortcut(const char* name, const QList<QKeySequence>& keys, std::function<void()> handler);
    void showStatus(const QString& message);

    // The player's own input: a replay ends there, a moment of the past is gone on from.
    Session& live();
    const World& world() const { return game_->session().world(); }

    std::unique_ptr<Game> game_;
    bool started_ = false;
    int replayTicksPerFrame_ = 1; // 0: as many as a frame's time holds
    bool replayHeld_ = false;
    std::unique_ptr<Dialogs> dialogs_;
    // What the controls show of the player's choices, to change them only when the World's change.
    int32_t shownMaterial_ = 0;
    int32_t shownRadius_ = 1;
    int32_t shownRainThreshold_ = 0;
    bool shownPaused_ = false;
    bool choicesShown_ = false; // none shown yet: the first follow shows them all

    SurfaceWidget* DXDraw1 = nullptr;
    QWidget* ToolBar1 = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QLabel* info = nullptr;
    ClickLabel* Label1 = nullptr;
    SpeedButton* SpeedButton2 = nullptr;
    SpeedButton* kytno = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    FrameTimer* DXTimer1 = nullptr;
    BrushTimer* Timer1 = nullptr;
    HelpOverlay* help_ = nullptr;
    QFrame* statusPanel_ = nullptr;
    QLabel* statusText_ = nullptr;
    QTimer* statusTimer_ = nullptr;
    QSlider* timeline_ = nullptr;
    QFrame* recordingPanel_ = nullptr;
    QWidget* replayControls_ = nullptr;
    QLabel* replayPosition_ = nullptr;
};

} // namespace granulix::ui
