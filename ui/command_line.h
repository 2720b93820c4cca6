// The program's command line: `--help` and `--version` answer and end the run before any window opens,
// so they work without a display too.
#pragma once

#include <optional>

namespace granulix::ui {

// Reads the options. Returns the exit status when the run ends here (help or version printed: 0; an
// option or argument the program does not take: a message on standard error and 2), nothing when the
// window should open.
std::optional<int> answerCommandLine(int argc, char* argv[]);

} // namespace granulix::ui
