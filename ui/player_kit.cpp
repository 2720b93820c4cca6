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

namespace granulix::ui {

namespace {

QString czech(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The platform's keys for a standard command, and then `more` that it does not already have.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, const QList<QKeySequence>& more = {}) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    for (const QKeySequence& extra : more)
        if (!keys.contains(extra)) keys << extra;
    return keys;
}

} // namespace

Twd_main::~Twd_main() = default;

void Twd_main::buildShortcuts() {
    addShortcut("pauseAction", {QKeySequence(Qt::Key_Space)}, [this] { pauseKey(); });
    addShortcut("stepAction", {QKeySequence(Qt::Key_Period), QKeySequence(Qt::Key_Right)},
                [this] { stepAction(); });
    addShortcut("clearAction", standardKeys(QKeySequence::Delete), [this] { clearAction(); });
    addShortcut("undoAction", standardKeys(QKeySequence::Undo), [this] { undoAction(); });
    addShortcut("redoAction",
                standardKeys(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                  QKeySequence(Qt::CTRL | Qt::Key_Y)}),
                [this] { redoAction(); });
    addShortcut("saveAction", standardKeys(QKeySequence::Save), [this] { saveAction(); });
    addShortcut("openAction", standardKeys(QKeySequence::Open), [this] { openAction(); });
    addShortcut("saveRecordingAction", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                [this] { saveRecordingAction(); });
    addShortcut("timelineAction", {QKeySequence(Qt::Key_T)}, [this] { timelineAction(); });
    addShortcut("screenshotAction", {QKeySequence(Qt::Key_F12)}, [this] { screenshotAction(); });
    addShortcut("helpAction", standardKeys(QKeySequence::HelpContents, {QKeySequence(Qt::Key_F1)}),
                [this] { helpAction(); });
    addShortcut("quitAction", standardKeys(QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}),
                [this] { close(); });
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7};
    for (int index = 0; index < static_cast<int>(brushSizeRows().size()); ++index) {
        const QByteArray name = "brushSizeAction" + QByteArray::number(index + 1);
        addShortcut(name.constData(), {QKeySequence(digits[index])}, [this, index] { brushSizeKey(index); });
    }
}

QAction* Twd_main::addShortcut(const char* name, const QList<QKeySequence>& keys,
                               std::function<void()> handler) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    // Wherever the focus is in the window.
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, std::move(handler));
    return action;
}

void Twd_main::kitClick(KitAction action) {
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
    }
}

void Twd_main::pauseKey() {
    live().togglePause();
    followChoices();
}

void Twd_main::brushSizeKey(int index) {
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
    if (!path.isEmpty()) saveTo(path);
}

void Twd_main::openAction() {
    const QString path = dialogs_->openPath(this);
    if (!path.isEmpty()) openFrom(path);
}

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

bool Twd_main::openFrom(const QString& path) {
    const std::string name = QFile::encodeName(path).toStdString();
    std::vector<uint8_t> payload;
    uint32_t version = 0;
    std::string error = tools::loadEitherFile(name, payload, version);
    const bool recording = version == tools::kRecordingFileVersion;
    if (error.empty()) {
        // The history records the field as it was only once the file is known to be good.
        const std::string fault = recording ? game_->openRecording(payload) : game_->openField(payload);
        if (!fault.empty()) error = tools::cannotOpenText(name, "je poškozený: " + fault);
    }
    if (!error.empty()) {
        dialogs_->showError(this, czech(kCannotOpenTitle), QString::fromStdString(error));
        return false;
    }
    if (recording) {
        replayHeld_ = false;
        replayTicksPerFrame_ = 1;
        showGame();
        followTimeline();
        followReplay();
    }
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
    help_->setVisible(!help_->isVisible());
    if (help_->isVisible()) help_->raise();
}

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
    statusTimer_->start();
}

} // namespace granulix::ui
