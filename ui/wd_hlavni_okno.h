// The main window: the drawing surface, the tool bar with the brush sizes, the two read-outs and the
// player's kit (undo, redo, clear, step, save, open, screenshot, help), the palette, the pause button,
// the rain slider and the status bar, the keys, and the handlers that turn the user's clicks, keys and
// mouse actions into changes of the World.
#pragma once

#include "display/turbopixels.h"
#include "simulation/history.h"
#include "ui/palette.h"
#include "ui/tool_bar.h"
#include "world/world.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QKeySequence;
class QLabel;
class QScrollBar;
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
    // The World must outlive the window; the window fills its catalogue when first shown.
    explicit Twd_main(World& world, QWidget* parent = nullptr);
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

    // Saves the field to `path`, or tells the player why not. True when saved.
    bool saveTo(const QString& path);
    // Opens a saved field, or tells the player why not and leaves the field and its history as they
    // were. True when opened.
    bool openFrom(const QString& path);

    // Puts other answers in the place of the platform's dialogs.
    void setDialogs(std::unique_ptr<Dialogs> dialogs);
    const UndoHistory& history() const { return history_; }
    // The ticks run since start (or those of the field opened last, and on from there).
    uint64_t ticks() const { return ticks_; }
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

    World& world_;
    Turbopixels pixels_;
    bool started_ = false;
    UndoHistory history_;
    uint64_t ticks_ = 0;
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
};

} // namespace granulix::ui
