// The window's player kit: the actions of the kit's buttons and of the keys, undo and redo, saved fields
// and screenshots.
#include "tools/field_file.h"
#include "tools/field_frame.h"
#include "ui/brush_timer.h"
#include "ui/dialogs.h"
#include "ui/help_overlay.h"
#include "ui/kit_texts.h"
#include "ui/screenshot.h"
#include "ui/surface_widget.h"
#include "ui/wd_hlavni_okno.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QTimer>

#include <span>
#include <string_view>

namespace granulix::ui {

namespace {

QString czech(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The platform's keys for a standard command, and then `more` that it does not already have.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, const QList<QKeySequence>& more = {}) {
    // The platform's own keys stay in front, because QAction treats the first of its shortcuts as
    // the primary one. The list may be empty, and then the extras alone remain.
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    for (const QKeySequence& extra : more)
        if (!keys.contains(extra)) keys << extra;
    return keys;
}

// The platform's standard command of an action, whose keys the window adds to the table's.
QKeySequence::StandardKey standardKeyOf(KitAction action) {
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
        // UnknownKey tells windowKeys that the table's keys are all there is, as for Pause or
        // Step.
        return QKeySequence::UnknownKey;
    }
}

} // namespace

// Turns a key's browser name into Qt's key code with the modifiers added as bits. "z" with kCtrl |
// kShift becomes 'Z', then Ctrl+Shift+Z. The name must not be null, which keysOf ensures for the
// keys it returns.
QKeySequence windowKey(const KitKey& key) {
    static constexpr struct {
        const char* name;
        Qt::Key key;
    } kNamed[] = {
        {"Delete", Qt::Key_Delete}, {"ArrowRight", Qt::Key_Right}, {"Escape", Qt::Key_Escape},
        {"F1", Qt::Key_F1},         {"F12", Qt::Key_F12},
    };
    const std::string_view name = key.name;
    int code = Qt::Key_unknown;
    // A single character is its own key code once in upper case; a space, a digit or a full stop
    // stays as it is. Longer names are found only in kNamed, so a new one in the kit's table needs
    // an entry there too.
    if (name.size() == 1)
        code = QChar::toUpper(static_cast<char32_t>(static_cast<unsigned char>(name[0]))); // Qt::Key_A is 'A'
    for (const auto& named : kNamed)
        if (name == named.name) code = named.key;
    // An unknown name gives an empty sequence. Adding modifiers to Key_unknown would make a
    // meaningless shortcut instead.
    if (code == Qt::Key_unknown) return {};
    if ((key.modifiers & kCtrl) != 0) code |= Qt::CTRL;
    if ((key.modifiers & kShift) != 0) code |= Qt::SHIFT;
    return QKeySequence(code);
}

QList<QKeySequence> windowKeys(const KitActionRow& row) {
    QList<QKeySequence> keys;
    for (const KitKey& key : keysOf(row))
        keys << windowKey(key);
    const QKeySequence::StandardKey standard = standardKeyOf(row.action);
    return standard == QKeySequence::UnknownKey ? keys : standardKeys(standard, keys);
}

// Defaulted here, where ui/dialogs.h makes Dialogs a complete type, which destroying a
// std::unique_ptr<Dialogs> needs.
Twd_main::~Twd_main() = default;

void Twd_main::buildShortcuts() {
    for (const KitActionRow& row : kitActionRows()) {
        if ((row.frontEnds & kInWindow) == 0) continue;
        if (row.action != KitAction::BrushSize) {
            // Capturing the row by reference is sound because it lies in the static table. Below,
            // the index is captured by value, since the loop variable is gone when the key is
            // pressed.
            addShortcut(row.windowAction, windowKeys(row), [this, &row] { kitKey(row.action); });
            continue;
        }
        // One action for each size, as its own key.
        const std::span<const KitKey> keys = keysOf(row);
        for (int index = 0; index < static_cast<int>(keys.size()); ++index) {
            // Object names count from 1 and the index from 0, so the key "1" gives
            // brushSizeAction1 and calls kitKey with index 0.
            const QByteArray name = row.windowAction + QByteArray::number(index + 1);
            addShortcut(name.constData(), {windowKey(keys[static_cast<size_t>(index)])},
                        [this, &row, index] { kitKey(row.action, index); });
        }
    }
}

// The window is the action's parent and deletes it, so a caller must not delete the pointer it
// gets.
QAction* Twd_main::addShortcut(const char* name, const QList<QKeySequence>& keys,
                               std::function<void()> handler) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    // Wherever the focus is in the window.
    action->setShortcutContext(Qt::WindowShortcut);
    // Qt hears a window shortcut only when its action belongs to a widget; being the window's
    // child is not enough.
    addAction(action);
    connect(action, &QAction::triggered, this, std::move(handler));
    return action;
}

// Buttons take the same way as keys, so the replay check in kitKey holds for them too. No index is
// passed, so this is not the way to pick a brush size.
void Twd_main::kitClick(KitAction action) {
    kitKey(action);
}

void Twd_main::kitKey(KitAction action, int index) {
    // A replay's keys are heard only while a recording plays; they do not take the game over.
    if (onlyWhileReplaying(action) && !game_->replaying()) return;
    // With no default case, a compiler can warn when a new KitAction is not handled here.
    switch (action) {
    case KitAction::Undo:
        return undoAction();
    case KitAction::Redo:
        return redoAction();
    case KitAction::Clear:
        return clearAction();
    case KitAction::Step:
        return stepAction();
    case KitAction::Save:
        return saveAction();
    case KitAction::Open:
        return openAction();
    case KitAction::Screenshot:
        return screenshotAction();
    case KitAction::Help:
        return helpAction();
    case KitAction::Pause:
        return pauseKey();
    case KitAction::BrushSize:
        return brushSizeKey(index);
    case KitAction::SaveRecording:
        return saveRecordingAction();
    case KitAction::Timeline:
        return timelineAction();
    case KitAction::ReplayHold:
        return replayHoldAction();
    case KitAction::ReplaySpeed:
        return replayNextSpeedAction();
    case KitAction::Quit:
        // Goes through the window's close event, as its title bar's button does, and does not end
        // the process directly.
        close();
        return;
    case KitAction::CloseHelp:
        return; // the page's own
    }
}

void Twd_main::pauseKey() {
    live().togglePause();
    followChoices();
}

void Twd_main::brushSizeKey(int index) {
    // The index is not checked, so BrushSize must not have more keys in its row than
    // brushSizeRows() has sizes.
    brushSizeClick(brushSizeRows()[static_cast<size_t>(index)]);
}

void Twd_main::undoAction() {
    if (!live().undo()) return showStatus(czech(kNothingToUndoText));
    followPainting();
    followChoices();
    showStatus(czech(kUndoneText));
}

void Twd_main::redoAction() {
    if (!live().redo()) return showStatus(czech(kNothingToRedoText));
    followPainting();
    followChoices();
    showStatus(czech(kRedoneText));
}

void Twd_main::clearAction() {
    live().clear();
    showStatus(czech(kClearedText));
}

void Twd_main::stepAction() {
    if (!live().step()) return showStatus(czech(kStepOnlyWhenPausedText));
    showGame();
}

void Twd_main::saveAction() {
    const QString path = dialogs_->savePath(this);
    // An empty path ends the action with nothing written and no message.
    if (!path.isEmpty()) saveTo(path);
}

void Twd_main::openAction() {
    const QString path = dialogs_->openPath(this);
    if (!path.isEmpty()) openFrom(path);
}

// Reports its own outcome, an error dialog or a status message, so a caller needs the result only
// to know whether to go on.
bool Twd_main::saveTo(const QString& path) {
    const std::string error =
        tools::saveFieldState(QFile::encodeName(path).toStdString(), game_->saveShown());
    if (!error.empty()) {
        dialogs_->showError(this, czech(kCannotSaveTitle), QString::fromStdString(error));
        return false;
    }
    showStatus(czech(kSavedText).arg(QDir::toNativeSeparators(path)));
    return true;
}

// Works in two stages, reading the file and then handing its payload to the game; a failure in
// either shows an error and returns before the window's state is touched. The version read from
// the file, not its name, decides between a recording and a field.
bool Twd_main::openFrom(const QString& path) {
    const std::string name = QFile::encodeName(path).toStdString();
    std::vector<uint8_t> payload;
    uint32_t version = 0;
    std::string error = tools::loadEitherFile(name, payload, version);
    const bool recording = version == tools::kRecordingFileVersion;
    if (error.empty()) {
        // The history records the field as it was only once the file is known to be good.
        const std::string fault = recording ? game_->openRecording(payload) : game_->openField(payload);
        // The game's fault is only a reason, so it is wrapped in a sentence with the file's name;
        // an error from loading is shown as it came.
        if (!fault.empty()) error = tools::cannotOpenText(name, "je poškozený: " + fault);
    }
    if (!error.empty()) {
        dialogs_->showError(this, czech(kCannotOpenTitle), QString::fromStdString(error));
        return false;
    }
    if (recording) {
        // A hold or a speed left from an earlier replay must not carry over to this one.
        replayHeld_ = false;
        replayTicksPerFrame_ = 1;
    }
    // Either ends what was shown before: a replay, a moment of the past.
    showGame();
    followTimeline();
    followReplay();
    followPainting();
    followChoices();
    const QString shown = QDir::toNativeSeparators(path);
    showStatus(czech(recording ? kReplayingText : kOpenedText).arg(shown));
    return true;
}

void Twd_main::screenshotAction() {
    const Screenshot shot = saveScreenshot(*DXDraw1, QDateTime::currentDateTime());
    if (!shot.error.isEmpty()) {
        dialogs_->showError(this, czech(kCannotScreenshotTitle), shot.error);
        return;
    }
    showStatus(czech(kScreenshotSavedText).arg(QDir::toNativeSeparators(shot.path)));
}

void Twd_main::helpAction() {
    // The same key opens and closes the help. It is raised each time it is shown, so that no
    // sibling widget covers it.
    help_->setVisible(!help_->isVisible());
    if (help_->isVisible()) help_->raise();
}

// Takes ownership and destroys the dialogs used before. The file actions use dialogs_ without a
// null test, so it must not be given null.
void Twd_main::setDialogs(std::unique_ptr<Dialogs> dialogs) {
    dialogs_ = std::move(dialogs);
}

QString Twd_main::statusMessage() const {
    return statusText_->text();
}

void Twd_main::showStatus(const QString& message) {
    statusText_->setText(message);
    statusText_->setToolTip(message); // a long path may not fit
    statusPanel_->show();
    // Starting a running timer restarts it, so a message that replaces another gets the full time
    // from now on.
    statusTimer_->start();
}

} // namespace granulix::ui
