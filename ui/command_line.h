// The program's command line: `--help` and `--version` answer and end the run before any window opens,
// so they work without a display too.
#pragma once

#include <QString>

#include <optional>

namespace granulix::ui {

struct CommandLine {
    // Set when the run ends here: 0 once help or the version is printed, 2 after a message on standard
    // error about an option or argument the program does not take.
    std::optional<int> exitStatus;
    // A saved field to open at start, or empty.
    QString fieldFile;
};

// Reads the options and the saved field to open, if one is named.
CommandLine readCommandLine(int argc, char* argv[]);

} // namespace granulix::ui
