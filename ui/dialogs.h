// What the window asks the player in dialogs of their own: which file to open or save to, and the
// message of a failure. The program shows the platform's dialogs; a test puts its own answers in their
// place, since a modal dialog would wait for a player.
#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace granulix::ui {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The file the player picks, or an empty string when they cancel.
    virtual QString openPath(QWidget* parent) = 0;
    virtual QString savePath(QWidget* parent) = 0;
    virtual QString saveRecordingPath(QWidget* parent) = 0;
    virtual void showError(QWidget* parent, const QString& title, const QString& message) = 0;
};

// The platform's file dialogs, filtered to saved fields (and recordings) and starting where the last one
// ended, and a warning box.
std::unique_ptr<Dialogs> platformDialogs();

// The file-name filters of saved fields and recordings; a file opened may be either.
inline constexpr const char* kFieldFileFilter = "Granulix (*.granulix)";
inline constexpr const char* kFieldFileSuffix = "granulix";
inline constexpr const char* kRecordingFileFilter = "Záznam hry Granulix (*.granulix-zaznam)";
inline constexpr const char* kRecordingFileSuffix = "granulix-zaznam";
inline constexpr const char* kOpenFileFilter = "Granulix (*.granulix *.granulix-zaznam)";

} // namespace granulix::ui
