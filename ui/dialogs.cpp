/*
 * Implements Dialogs with Qt's own dialogs. The three path questions differ only in mode, title
 * and FileKind and go through ask(), which keeps one folder for them all, so a save starts where
 * the last open ended. That memory lives in the object: a new one from platformDialogs() starts
 * again at the home folder.
 */
#include "ui/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace granulix::ui {

namespace {

constexpr const char* kOpenTitle = "Otevřít pole";
constexpr const char* kSaveTitle = "Uložit pole";
constexpr const char* kSaveRecordingTitle = "Uložit záznam hry";

struct FileKind {
    const char* filter;
    const char* suffix;
};
constexpr FileKind kField{kFieldFileFilter, kFieldFileSuffix};
constexpr FileKind kRecording{kRecordingFileFilter, kRecordingFileSuffix};
// One dialog opens both kinds, but only one ending can be the default.
constexpr FileKind kEither{kOpenFileFilter, kFieldFileSuffix};

class PlatformDialogs : public Dialogs {
public:
    QString openPath(QWidget* parent) override {
        return ask(parent, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, kOpenTitle, kEither);
    }
    QString savePath(QWidget* parent) override {
        // AnyFile lets the player name a file that does not exist yet, which ExistingFile would
        // refuse.
        return ask(parent, QFileDialog::AcceptSave, QFileDialog::AnyFile, kSaveTitle, kField);
    }
    QString saveRecordingPath(QWidget* parent) override {
        return ask(parent, QFileDialog::AcceptSave, QFileDialog::AnyFile, kSaveRecordingTitle, kRecording);
    }
    void showError(QWidget* parent, const QString& title, const QString& message) override {
        QMessageBox::warning(parent, title, message);
    }

private:
    QString ask(QWidget* parent, QFileDialog::AcceptMode mode, QFileDialog::FileMode fileMode,
                const char* title, FileKind kind) {
        QFileDialog dialog(parent, QString::fromUtf8(title), folder_);
        dialog.setAcceptMode(mode);
        dialog.setFileMode(fileMode);
        dialog.setNameFilter(QString::fromUtf8(kind.filter));
        // A name typed without its ending gets it, so that the file opens with the program later.
        dialog.setDefaultSuffix(QString::fromUtf8(kind.suffix));
        // A cancel returns here, before folder_ changes, so the next dialog starts where this one
        // did.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        const QString path = dialog.selectedFiles().front();
        folder_ = QFileInfo(path).absolutePath();
        return path;
    }

    QString folder_ = QDir::homePath();
};

} // namespace

std::unique_ptr<Dialogs> platformDialogs() {
    return std::make_unique<PlatformDialogs>();
}

} // namespace granulix::ui
