// The window's side of the recording: the panel with the timeline's button and the one that saves the
// recording, a replay's controls on it, and the timeline over the foot of the surface.
#include "tools/field_file.h"
#include "ui/dialogs.h"
#include "ui/kit_texts.h"
#include "ui/surface_widget.h"
#include "ui/wd_hlavni_okno.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <iterator>

namespace granulix::ui {

namespace {

QString czech(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Right of the palette's last panel below the surface, in the room the palette leaves free.
constexpr QRect kRecordingPanelPlace{432, 344, 249, 105};
constexpr int kPanelButtonSize = 41;
constexpr int kPanelPictureSize = 32;
// The row fills this width exactly: the hold button and its gap take 32 pixels, five speed buttons
// 5 × 28 = 140 and another gap 4, so the take-over button starts at 176 and gets the remaining 57.
// Another speed or a wider button comes out of that last one.
constexpr QRect kReplayControlsPlace{8, 56, 233, 41}; // on the panel
constexpr int kReplayButtonWidth = 28;
constexpr int kTimelineHeight = 20;

// The tick count also identifies the row: followReplay checks the button whose count equals
// replayTicksPerFrame_, so no two rows may share one.
struct ReplaySpeedRow {
    const char* objectName;
    const char* caption;
    int ticksPerFrame; // 0: as many as a frame's time holds
};
// The order here is both the order on the panel and the order in which replayNextSpeedAction
// steps. The click handlers keep references to these rows, which works because the table lives as
// long as the program.
constexpr ReplaySpeedRow kReplaySpeeds[] = {
    {"replaySpeed1", "×1", 1}, {"replaySpeed2", "×2", 2}, {"replaySpeed4", "×4", 4},
    {"replaySpeed8", "×8", 8}, {"replayFastest", "»", 0},
};

QToolButton* panelButton(QWidget* panel, const char* name, QPoint at, const char* picture, const char* hint) {
    auto* button = new QToolButton(panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(at.x(), at.y(), kPanelButtonSize, kPanelButtonSize);
    button->setIcon(QIcon(QString::fromUtf8(picture)));
    button->setIconSize({kPanelPictureSize, kPanelPictureSize});
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(czech(hint));
    return button;
}

QToolButton* replayButton(QWidget* controls, const char* name, int left, const QString& caption,
                          const QString& hint, int width = kReplayButtonWidth) {
    auto* button = new QToolButton(controls);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 8, width, 25);
    button->setText(caption);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A click on the timeline's groove goes to that moment at once, rather than a page towards it.
class JumpingSliderStyle : public QProxyStyle {
public:
    // The base style is passed by name, so the proxy makes its own instance. Passing the pointer
    // would hand the proxy ownership of a style that other widgets may be using.
    explicit JumpingSliderStyle(QStyle* base) : QProxyStyle(base->name()) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// A slider counts in int while recording positions are 64-bit. Anything above 2147483647 is held
// at that value instead of wrapping to a negative one.
int clampedToInt(uint64_t value) {
    return static_cast<int>(std::min<uint64_t>(value, INT_MAX));
}

} // namespace

void Twd_main::buildRecordingPanel() {
    recordingPanel_ = new QFrame(this);
    recordingPanel_->setObjectName(QStringLiteral("Panel9"));
    recordingPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    recordingPanel_->setGeometry(kRecordingPanelPlace);

    for (const KitActionRow& row : kitActionRows()) {
        if (row.button.place != KitButtonPlace::RecordingPanel) continue;
        QToolButton* button = panelButton(recordingPanel_, row.button.objectName, {row.button.left, 8},
                                          row.button.picture, row.button.hint);
        // The handler holds the row by reference, so the table behind kitActionRows() has to
        // outlive the button.
        connect(button, &QToolButton::clicked, this, [this, &row] { kitClick(row.action); });
    }

    replayPosition_ = new QLabel(recordingPanel_);
    replayPosition_->setObjectName(QStringLiteral("replayPosition"));
    replayPosition_->setGeometry(104, 8, 137, kPanelButtonSize);
    replayPosition_->setAlignment(Qt::AlignCenter);

    replayControls_ = new QWidget(recordingPanel_);
    replayControls_->setObjectName(QStringLiteral("replayControls"));
    replayControls_->setGeometry(kReplayControlsPlace);
    int left = 0;
    QToolButton* hold = replayButton(replayControls_, "replayHold", left, {}, czech(kReplayHoldHint));
    hold->setCheckable(true);
    hold->setIcon(QIcon(QStringLiteral(":/pictures/pause.svg")));
    connect(hold, &QToolButton::clicked, this, &Twd_main::replayHoldAction);
    left += kReplayButtonWidth + 4;
    // The group is exclusive, so checking one speed unchecks the one before it.
    auto* speeds = new QButtonGroup(replayControls_);
    for (const ReplaySpeedRow& row : kReplaySpeeds) {
        const QString hint = row.ticksPerFrame == 0   ? czech(kReplayFastestHint)
                             : row.ticksPerFrame == 1 ? czech(kReplayRealSpeedHint)
                                                      : czech(kReplaySpeedHint).arg(row.ticksPerFrame);
        QToolButton* speed = replayButton(replayControls_, row.objectName, left, czech(row.caption), hint);
        speed->setCheckable(true);
        speeds->addButton(speed);
        // The handler hangs on clicked, not toggled: followReplay calls setChecked, which emits
        // toggled but not clicked, so refreshing the buttons never counts as choosing a speed.
        connect(speed, &QToolButton::clicked, this, [this, &row] { replaySpeedAction(row.ticksPerFrame); });
        left += kReplayButtonWidth;
    }
    left += 4;
    QToolButton* takeOver = replayButton(replayControls_, "takeOverButton", left, czech(kTakeOverText),
                                         czech(kTakeOverHint), kReplayControlsPlace.width() - left);
    connect(takeOver, &QToolButton::clicked, this, &Twd_main::takeOverAction);

    // Over the foot of the surface, above it, as long as it is open.
    timeline_ = new QSlider(Qt::Horizontal, this);
    timeline_->setObjectName(QStringLiteral("timeline"));
    auto* style = new JumpingSliderStyle(timeline_->style());
    style->setParent(timeline_); // a widget does not own the style it is given
    timeline_->setStyle(style);
    timeline_->setGeometry(kSurfaceLeft + 4, kSurfaceTop + kSurfaceHeight - kTimelineHeight - 2,
                           kSurfaceWidth - 8, kTimelineHeight);
    timeline_->setToolTip(czech(kTimelineHint));
    timeline_->setFocusPolicy(Qt::NoFocus); // the window's keys stay the window's
    timeline_->hide();
    connect(timeline_, &QSlider::valueChanged, this,
            [this](int position) { showTimelineAt(static_cast<uint64_t>(position)); });
    // Sets the first visibility of the label and the controls, so it has to come after both are
    // made, and game_ must already exist.
    followReplay();
}

// Closing the timeline also leaves the past: the game returns to the present and is redrawn. On
// opening, the slider has to be shown before followTimeline, which does nothing while it is
// hidden.
void Twd_main::timelineAction() {
    if (timeline_->isVisible()) {
        timeline_->hide();
        game_->showPresent();
        showGame();
        return;
    }
    timeline_->show();
    timeline_->raise();
    followTimeline();
}

// Reached from the slider and callable directly, in which case it opens the timeline itself. The
// game is redrawn and the slider's range refreshed even when the moment can't be shown; the result
// tells the caller which it was.
bool Twd_main::showTimelineAt(uint64_t position) {
    if (!timeline_->isVisible()) {
        timeline_->show();
        timeline_->raise();
    }
    const bool shown = game_->showAt(position);
    if (!shown) showStatus(czech(kMomentGoneText));
    showGame();
    followTimeline();
    return shown;
}

// Does nothing before the panel is built or while the timeline is hidden, so it can be called at
// any time.
void Twd_main::followTimeline() {
    if (timeline_ == nullptr || !timeline_->isVisible()) return;
    const Session& session = game_->session();
    // Changing the range or value would emit valueChanged and come back through showTimelineAt.
    // For example, with the thumb at 100 and the earliest moment moving on to 150, setRange pushes
    // the thumb to 150; unblocked, that would count as the player choosing moment 150.
    const QSignalBlocker quiet(timeline_);
    timeline_->setRange(clampedToInt(session.earliest()), clampedToInt(session.position()));
    // The present moves the thumb along; a moment of the past keeps it where the player left it.
    if (!game_->showingPast()) timeline_->setValue(timeline_->maximum());
}

// Brings the label and buttons in line with the game and the two replay fields, so whatever
// changes those must call it afterwards. The replay itself is read only while one is running.
void Twd_main::followReplay() {
    const bool replaying = game_->replaying();
    replayControls_->setVisible(replaying);
    replayPosition_->setVisible(replaying);
    if (!replaying) return;
    const Replay& replay = game_->replay();
    replayPosition_->setText(czech(kReplayPositionText).arg(replay.played()).arg(replay.length()));
    // The lookups by object name are used unchecked, so the names here and in kReplaySpeeds must
    // match those given in buildRecordingPanel.
    replayControls_->findChild<QToolButton*>(QStringLiteral("replayHold"))->setChecked(replayHeld_);
    for (const ReplaySpeedRow& row : kReplaySpeeds)
        replayControls_->findChild<QToolButton*>(QString::fromLatin1(row.objectName))
            ->setChecked(row.ticksPerFrame == replayTicksPerFrame_);
}

// The click has already flipped the button's own check mark; followReplay then sets it from
// replayHeld_, which is what counts.
void Twd_main::replayHoldAction() {
    replayHeld_ = !replayHeld_;
    followReplay();
}

// Choosing a speed also lets a held replay go, even when it is the speed already set.
void Twd_main::replaySpeedAction(int ticksPerFrame) {
    replayTicksPerFrame_ = ticksPerFrame;
    replayHeld_ = false;
    followReplay();
}

// Steps through 1, 2, 4, 8, then 0 (fastest) and back to 1. A value found in no row, say 3, also
// leads to 1. Since it goes through replaySpeedAction, it releases the hold too.
void Twd_main::replayNextSpeedAction() {
    const auto* row = std::ranges::find(kReplaySpeeds, replayTicksPerFrame_, &ReplaySpeedRow::ticksPerFrame);
    const auto* next = row == std::end(kReplaySpeeds) || row + 1 == std::end(kReplaySpeeds)
                           ? std::begin(kReplaySpeeds)
                           : row + 1;
    replaySpeedAction(next->ticksPerFrame);
}

void Twd_main::takeOverAction() {
    live(); // as any input of the player's: from the moment shown, also one of the past
    followPainting();
}

void Twd_main::saveRecordingAction() {
    const QString path = dialogs_->saveRecordingPath(this);
    // An empty path means no file was chosen, and nothing is saved or reported.
    if (!path.isEmpty()) saveRecordingTo(path);
}

bool Twd_main::saveRecordingTo(const QString& path) {
    // The saver reports failure as a text, and an empty one means success. The path is converted
    // to the encoding the system uses for file names, since the saver takes a plain byte string.
    const std::string error =
        tools::saveRecording(QFile::encodeName(path).toStdString(), game_->session().recording().encode());
    if (!error.empty()) {
        dialogs_->showError(this, czech(kCannotSaveRecordingTitle), QString::fromStdString(error));
        return false;
    }
    showStatus(czech(kRecordingSavedText).arg(QDir::toNativeSeparators(path)));
    return true;
}

} // namespace granulix::ui
