// The main window: the drawing surface, the tool bar with the brush sizes and the two read-outs, the
// palette, the pause button, the rain slider and the status bar, and the handlers that turn the
// user's clicks and mouse actions into changes of the World.
#pragma once

#include "display/turbopixels.h"
#include "ui/palette.h"
#include "ui/tool_bar.h"
#include "world/world.h"

#include <QWidget>

class QLabel;
class QScrollBar;
class QStatusBar;
class QToolButton;

namespace granulix::ui {

class BrushTimer;
class ClickLabel;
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

    World& world_;
    Turbopixels pixels_;
    bool started_ = false;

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
};

} // namespace granulix::ui
