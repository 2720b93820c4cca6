/*
 * Builds the main window's controls from the tables of tool bar, palette and kit, and keeps them
 * in step with one Game. A palette click, a brush size, the rain slider or a press on the surface
 * reaches the session through live(), which first leaves a replay or a shown moment of the past.
 * The frame timer runs the ticks, presents the surface and calls the follow methods, which bring
 * the World's state back to the controls. The brush timer paints between frames while
 * followPainting() has it on. The constructor must have made the controls and both timers before
 * these handlers run.
 */
#include "ui/wd_hlavni_okno.h"

#include "simulation/input.h"
#include "simulation/tick.h"
#include "ui/brush_timer.h"
#include "ui/click_label.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/frame_timer.h"
#include "ui/help_overlay.h"
#include "ui/hold_button.h"
#include "ui/kit_texts.h"
#include "ui/mouse_router.h"
#include "ui/speed_button.h"
#include "ui/surface_widget.h"
#include "ui/window_placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace granulix::ui {

namespace {

constexpr const char* kTitle = "Granulix";
constexpr const char* kIcon = ":/pictures/granulix.svg";
constexpr int kLeftOnScreen = 235;
constexpr int kTopOnScreen = 172;
constexpr int kFormCharacterHeight = 11;
constexpr int kMaterialReadOutCharacterHeight = 16;
constexpr int kFrameRateCellHeight = 20;

constexpr const char* kRainSliderHint = "Padavost";
// The slider's reach, not a limit on the World: followChoices() shows a larger threshold as 50 and
// leaves it unchanged.
constexpr int kRainSliderMaximum = 50;
constexpr const char* kRainSliderPanel = "Panel7";
constexpr QRect kRainSliderPlace{8, 8, 17, 89}; // on its panel

// 451 + 19 = 470, so the bar ends exactly at kClientHeight; the three values change together.
constexpr int kStatusBarTop = 451;
constexpr int kStatusBarHeight = 19;
constexpr int kStatusPanelWidth = 150;
constexpr const char* kCredits[] = {"Granulix 1.0", "Padající písek a živly"};

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The button belongs to `toolBar`, which deletes it. Its object name is more than a label:
// brushSizeButton() finds the size buttons by it, so names must be unique on the bar.
HoldButton* makeToolButton(QWidget* toolBar, const char* name, int left, ToolButtonKind kind,
                           const char* picture) {
    auto* button = new HoldButton(toolBar);
    button->setObjectName(text(name));
    button->setGeometry(left, kToolButtonTop, kToolButtonWidth, kToolButtonHeight);
    button->setIcon(QIcon(text(picture)));
    button->setIconSize({kToolPictureSize, kToolPictureSize});
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    // Focus would be the only other way to lift a held-down push button: tool buttons never take it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(kind == ToolButtonKind::Check);
    return button;
}

} // namespace

// The order matters: buildKit() puts its buttons on the tool bar that buildToolBar() makes, and
// its overlay must come after the controls it is to cover. The Game exists before all of them,
// since the surface takes its first picture from it.
Twd_main::Twd_main(QWidget* parent) : QWidget(parent, Qt::Window), game_(std::make_unique<Game>()) {
    setObjectName(QStringLiteral("wd_main"));
    setWindowTitle(text(kTitle));
    setWindowIconText(text(kTitle)); // what a task bar shows for the window, also when it is minimised
    setWindowIcon(QIcon(text(kIcon)));
    // Fixed single border: system menu and minimise, no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    // The frame's size may not be known before the window is shown, so showEvent() places it once
    // more.
    placeOnScreen();
    setFont(fontWithCharacterHeight(kFormCharacterHeight));

    buildToolBar();

    // Made after the tool bar, so it lies above it: the bar covers rows 0 to 32 and the surface
    // starts at row 32, hiding the bar's last row.
    DXDraw1 = new SurfaceWidget(kSurfaceWidth, kSurfaceHeight, this);
    DXDraw1->setObjectName(QStringLiteral("DXDraw1"));
    DXDraw1->move(kSurfaceLeft, kSurfaceTop);
    DXDraw1->setSource(&game_->shownSurface());
    connect(DXDraw1, &SurfaceWidget::mouseDown, this, &Twd_main::DXDraw1MouseDown);
    connect(DXDraw1, &SurfaceWidget::mouseMove, this, &Twd_main::DXDraw1MouseMove);
    connect(DXDraw1, &SurfaceWidget::mouseUp, this, &Twd_main::DXDraw1MouseUp);

    buildPalette();
    buildStatusBar();
    dialogs_ = platformDialogs();
    buildKit();
    buildRecordingPanel();
    buildShortcuts();
    // Only the left button holds the mouse for the control it was pressed on; a stroke on the surface
    // ends with the release of its button wherever the cursor is.
    auto* router = new MouseRouter(*this);
    router->keepReleasesFor(*DXDraw1);

    DXTimer1 = new FrameTimer(kFrameIntervalMs, this);
    DXTimer1->setObjectName(QStringLiteral("DXTimer1"));
    connect(DXTimer1, &FrameTimer::fired, this, &Twd_main::DXTimer1Timer);

    // followPainting() uses Timer1 without a null check, so nothing may call it before this point.
    Timer1 = new BrushTimer(kBrushIntervalMs, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &BrushTimer::fired, this, &Twd_main::Timer1Timer);
}

void Twd_main::buildToolBar() {
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setGeometry(kToolBarLeft, kToolBarTop, kToolBarWidth, kToolBarHeight);

    ToolButton1 =
        makeToolButton(ToolBar1, kBrushButton, kBrushButtonLeft, ToolButtonKind::Check, kBrushPicture);
    ToolButton1->setChecked(true);
    connect(ToolButton1, &QToolButton::clicked, this, &Twd_main::ToolButton1Click);

    for (const BrushSizeRow& row : brushSizeRows()) {
        HoldButton* button = makeToolButton(ToolBar1, row.objectName, row.left, row.kind, row.picture);
        button->setToolTip(text(row.hint));
        // The lambda keeps a reference to the table's row, not a copy, so the table behind
        // brushSizeRows() must outlive the button. The kit's and the palette's buttons rely on the
        // same.
        connect(button, &QToolButton::clicked, this, [this, &row] { brushSizeClick(row); });
    }
    // The smallest brush is the start-up default.
    brushSizeButton(brushSizeRows().front())->setHeld(true);

    for (const SeparatorRow& row : toolBarSeparators()) {
        auto* separator = new QFrame(ToolBar1);
        separator->setObjectName(text(row.objectName));
        separator->setFrameShape(QFrame::VLine);
        separator->setFrameShadow(QFrame::Sunken);
        separator->setGeometry(row.left, kToolButtonTop, kSeparatorWidth, kToolButtonHeight);
    }

    info = new QLabel(ToolBar1);
    info->setObjectName(text(kMaterialReadOut.objectName));
    info->setGeometry(kMaterialReadOut.left, kToolButtonTop, kMaterialReadOut.width, kMaterialReadOut.height);
    info->setAlignment(Qt::AlignCenter);
    info->setFont(fontWithCharacterHeight(kMaterialReadOutCharacterHeight));

    Label1 = new ClickLabel(text(kFrameRateStartText), ToolBar1);
    Label1->setObjectName(text(kFrameRateReadOut.objectName));
    Label1->setGeometry(kFrameRateReadOut.left, kToolButtonTop, kFrameRateReadOut.width,
                        kFrameRateReadOut.height);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(fontWithCellHeight(kFrameRateCellHeight));
    connect(Label1, &ClickLabel::clicked, this, &Twd_main::Label1Click);
}

void Twd_main::buildKit() {
    for (const KitButtonRow& row : kitButtonRows()) {
        HoldButton* button =
            makeToolButton(ToolBar1, row.objectName, row.left, ToolButtonKind::Button, row.picture);
        button->setToolTip(text(row.hint));
        connect(button, &QToolButton::clicked, this, [this, &row] { kitClick(row.action); });
    }
    // Over the surface, above everything made before it.
    help_ = new HelpOverlay(this);
    help_->raise();
}

void Twd_main::buildPalette() {
    // The panels come first because the buttons and the rain slider look up their parent among
    // them by name.
    for (const PanelRow& row : palettePanels()) {
        auto* panel = new QFrame(this);
        panel->setObjectName(text(row.objectName));
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setGeometry(row.left, row.top, row.width, row.height);
    }
    // findChild gives null for a name it does not find, so each palette row must name a panel of
    // palettePanels().
    const auto panel = [this](const char* name) {
        return findChild<QFrame*>(text(name), Qt::FindDirectChildrenOnly);
    };

    for (const PaletteRow& row : paletteRows()) {
        auto* button = new SpeedButton(panel(row.panel));
        button->setObjectName(text(row.objectName));
        button->setGeometry(row.left, row.top, kPaletteButtonSize, kPaletteButtonSize);
        button->setIconSize({kPalettePictureSize, kPalettePictureSize});
        if (row.picture != nullptr)
            button->setIcon(QIcon(text(row.picture)));
        else
            button->setText(text(row.caption));
        button->setToolTip(text(row.hint));
        button->setVisible(row.visible);
        connect(button, &SpeedButton::clicked, this, [this, &row] { paletteClick(row); });
        // Kept for the right-button handler. The table must hold a row of this name, or the
        // connect after the loop has no button to work on.
        if (button->objectName() == QLatin1String(kFlowerButton)) SpeedButton2 = button;
    }
    connect(SpeedButton2, &SpeedButton::mouseDown, this, &Twd_main::SpeedButton2MouseDown);

    kytno = new SpeedButton(this);
    kytno->setObjectName(text(kAlternativeFlowerButton));
    kytno->setGeometry(kAlternativeFlowerLeft, kAlternativeFlowerTop, kPaletteButtonSize, kPaletteButtonSize);
    kytno->setIconSize({kPalettePictureSize, kPalettePictureSize});
    kytno->setIcon(QIcon(text(kAlternativeFlowerPicture)));
    // Never shown by this code: it only stores the picture that SpeedButton2MouseDown() copies to
    // the visible button.
    kytno->setVisible(false);

    ScrollBar1 = new QScrollBar(Qt::Vertical, panel(kRainSliderPanel));
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setGeometry(kRainSliderPlace);
    ScrollBar1->setRange(0, kRainSliderMaximum);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(1); // the thumb stays as small as it can be
    ScrollBar1->setValue(0);
    ScrollBar1->setToolTip(text(kRainSliderHint));
    // Qt's scroll bar has a menu of its own scroll commands, in English; this slider has none.
    ScrollBar1->setContextMenuPolicy(Qt::NoContextMenu);
    // Connected after the range and the start value are set, so that setting the slider up does
    // not count as the player's input.
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &Twd_main::ScrollBar1Change);
}

void Twd_main::buildStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setGeometry(0, kStatusBarTop, kClientWidth, kStatusBarHeight);
    StatusBar1->setSizeGripEnabled(false);
    // The panels stand side by side from the bar's left end, each its own width; the bar's own layout
    // would add margins and a gap between them.
    int left = 0;
    for (const char* credit : kCredits) {
        auto* panel = new QLabel(text(credit), StatusBar1);
        panel->setGeometry(left, 0, kStatusPanelWidth, kStatusBarHeight);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        left += kStatusPanelWidth;
    }
    // The messages' panel holds its text inside a frame of its own, so that the bar's own panels stay
    // the two credits; it shows only while there is a message.
    statusPanel_ = new QFrame(StatusBar1);
    statusPanel_->setObjectName(QStringLiteral("statusMessage"));
    statusPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // With two credits of 150 pixels `left` is 300 here, and the messages get the remaining 687 -
    // 300 = 387.
    statusPanel_->setGeometry(left, 0, kClientWidth - left, kStatusBarHeight);
    statusText_ = new QLabel(statusPanel_);
    // contentsRect() leaves out the frame's border, so the frame style and the geometry must be
    // set before it is read.
    statusText_->setGeometry(statusPanel_->contentsRect().adjusted(2, 0, -2, 0));
    statusPanel_->hide();
    statusTimer_ = new QTimer(this);
    statusTimer_->setSingleShot(true);
    statusTimer_->setInterval(kStatusMessageMs);
    connect(statusTimer_, &QTimer::timeout, statusPanel_, &QWidget::hide);
}

// Finds the button by the object name buildToolBar() gave it. Callers use the result unchecked, so
// pass only rows of brushSizeRows().
HoldButton* Twd_main::brushSizeButton(const BrushSizeRow& row) const {
    return ToolBar1->findChild<HoldButton*>(text(row.objectName), Qt::FindDirectChildrenOnly);
}

void Twd_main::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only before the first show: a show event can come again later, and the window must then stay
    // where the user has moved it.
    if (!started_) placeOnScreen(); // again with the frame, where the window system has told it by now
    FormShow();
}

// On an available area of 800 x 600 at (0, 0), a window of 687 x 470 without a frame goes from
// (235, 172) to (113, 130), as 800 - 687 = 113 and 600 - 470 = 130. Without a screen the rectangle
// is empty and the wanted place stands.
void Twd_main::placeOnScreen() {
    const QRect available = screen() != nullptr ? screen()->availableGeometry() : QRect();
    move(placedOnScreen({kLeftOnScreen, kTopOnScreen}, frameGeometry().size(), available));
}

void Twd_main::FormShow() {
    if (started_) return; // the controls show the game's choices once; they follow it from then on
    started_ = true;
    followPainting();
    followChoices();
}

void Twd_main::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    FormClose();
}

void Twd_main::FormClose() {
    QCoreApplication::quit();
}

void Twd_main::mouseReleaseEvent(QMouseEvent* event) {
    // Only the window's own releases arrive here (see MouseRouter): over its background, or of a left
    // button pressed there, wherever the cursor is now (only the left button holds the mouse).
    FormMouseUp();
    QWidget::mouseReleaseEvent(event);
}

// Ends a stroke like a release on the surface does, then lets the brush timer stop.
void Twd_main::FormMouseUp() {
    game_->release();
    followPainting();
}

// Whether a replay or the past is being left is read before game_->live(), because that call ends
// both and the answer would be lost. Only then are the surface, the timeline and the replay's
// controls refreshed; an ordinary input skips that.
Session& Twd_main::live() {
    const bool changes = game_->replaying() || game_->showingPast();
    Session& session = game_->live();
    if (changes) {
        showGame();
        followTimeline();
        followReplay();
    }
    return session;
}

// The position is not used: the game learns the cursor's place from DXDraw1MouseMove(). Any button
// other than the right one counts as the left.
void Twd_main::DXDraw1MouseDown(Qt::MouseButton button, QPoint) {
    live().press(button == Qt::RightButton);
    followPainting();
}

// A null name means the read-out keeps its text. The move does not go through live(), so pointing
// at the field during a replay does not take the game over here.
void Twd_main::DXDraw1MouseMove(QPoint position) {
    if (const std::string* name = game_->move(position.x(), position.y()))
        info->setText(QString::fromStdString(*name));
}

void Twd_main::DXDraw1MouseUp(Qt::MouseButton, QPoint) {
    game_->release();
    followPainting();
}

void Twd_main::followPainting() {
    // A replay's strokes paint with the brush events it holds.
    Timer1->setPainting(!game_->replaying() && game_->session().isPainting());
}

// Compares the World with what the controls last showed and touches only the groups that differ,
// so it is cheap enough to run every frame.
void Twd_main::followChoices() {
    const int32_t material = world().state.selectedMaterial;
    const bool paused = game_->session().isPaused();
    const int32_t radius = world().state.brushRadius;
    const int32_t rainThreshold = world().state.rainThreshold;
    // Read before the flag is set: the first call must update every group, even where the World
    // happens to equal the fields' initial values.
    const bool all = !choicesShown_;
    choicesShown_ = true;

    if (all || material != shownMaterial_ || paused != shownPaused_) {
        for (const PaletteRow& row : paletteRows()) {
            // Searches at any depth, since the palette buttons are children of the panels and not
            // of the window.
            auto* button = findChild<SpeedButton*>(text(row.objectName));
            if (row.action == PaletteAction::SelectMaterial)
                button->setMarked(row.material == material);
            else
                button->setHeld(paused);
        }
        shownMaterial_ = material;
        shownPaused_ = paused;
    }
    if (all || radius != shownRadius_) {
        for (const BrushSizeRow& row : brushSizeRows())
            brushSizeButton(row)->setHeld(row.radius == radius);
        shownRadius_ = radius;
    }
    if (all || rainThreshold != shownRainThreshold_) {
        // Shown as far as the slider reaches; the World keeps its own value.
        const QSignalBlocker quiet(ScrollBar1);
        ScrollBar1->setValue(rainThreshold);
        // The World's value, not the slider's: with 80 shown as 50, storing 50 would look like a
        // change on every frame.
        shownRainThreshold_ = rainThreshold;
    }
}

void Twd_main::DXTimer1Timer() {
    // Read once, before any tick: if the replay ends during this frame, the brush timer and the
    // replay's controls are still brought up to date below.
    const bool replaying = game_->replaying();
    if (replaying && !replayHeld_ && replayTicksPerFrame_ == 0) {
        // As fast as the machine goes: ticks while most of the frame's time is left for the window.
        QElapsedTimer spent;
        spent.start();
        // Plays at least one tick, then goes on until 30 * 2 / 3 = 20 ms have passed. The time is
        // checked between ticks, so a slow tick can overrun it.
        do
            game_->frame(1);
        while (game_->replaying() && !game_->showingPast() && spent.elapsed() < kFrameIntervalMs * 2 / 3);
    } else {
        // A held replay gets 0 ticks whatever its speed, a replay at speed 4 gets 4, and the
        // player's own game gets 1.
        game_->frame(replaying ? (replayHeld_ ? 0 : static_cast<uint64_t>(replayTicksPerFrame_)) : 1);
    }
    showGame();
    // Also catches choices that no click here made, such as a material picked by the replay.
    followChoices();
    if (replaying) {
        followPainting();
        followReplay();
    }
    followTimeline();
    Label1->setText(QString::fromStdString(frameRateLabel(world(), DXTimer1->frameRate())));
}

void Twd_main::showGame() {
    DXDraw1->setSource(&game_->shownSurface());
    DXDraw1->present();
}

void Twd_main::Timer1Timer() {
    game_->brush();
}

// The click has just toggled the check button off, so it is checked again. setChecked() does not
// emit clicked, so this does not call itself.
void Twd_main::ToolButton1Click() {
    ToolButton1->setChecked(true);
}

void Twd_main::brushSizeClick(const BrushSizeRow& row) {
    live().setRadius(row.radius);
    for (const BrushSizeRow& other : brushSizeRows())
        brushSizeButton(other)->setHeld(false);
    brushSizeButton(row)->setHeld(true);
    // Noted here because the buttons are already right; the next followChoices() then finds no
    // change in the radius.
    shownRadius_ = row.radius;
}

// The clicked button is not marked directly: followChoices() marks it from the World, so the
// palette shows what the session really holds.
void Twd_main::paletteClick(const PaletteRow& row) {
    switch (row.action) {
    case PaletteAction::SelectMaterial:
        live().select(row.material);
        break;
    case PaletteAction::TogglePause:
        live().togglePause();
        break;
    }
    followChoices();
}

// Acts on the press, apart from the click that picks the material. The new picture stays after the
// release, and a left press leaves the picture alone.
void Twd_main::SpeedButton2MouseDown(Qt::MouseButton button) {
    if (button == Qt::RightButton) SpeedButton2->setIcon(kytno->icon());
}

// Runs for the user's moves, as followChoices() blocks the signal for its own. Noting the position
// keeps the next frame from setting the slider again.
void Twd_main::ScrollBar1Change(int position) {
    live().setRain(position);
    shownRainThreshold_ = position;
}

void Twd_main::Label1Click() {
    live().clickLabel();
}

} // namespace granulix::ui
