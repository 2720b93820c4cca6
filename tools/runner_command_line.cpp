#include "tools/runner_command_line.h"

#include "tools/message_text.h"

#include <cstring>
#include <iostream>
#include <new>

#include <unistd.h>

namespace granulix::tools {

int runnerMain(int argc, char** argv, const char* tool, const char* usage, const PlayScriptFile& play) {
    if (argc > 2) {
        std::cerr << tool << ": too many arguments; usage: " << tool << " [SCRIPT]\n";
        return kScriptError;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        if (std::cout << usage << std::flush) return 0;
        std::cerr << tool << ": cannot write to standard output\n";
        return kScriptError;
    }
    // Anything else that looks like an option is one the runner does not have, not a script's name.
    if (argc == 2 && argv[1][0] == '-' && argv[1][1] != '\0') {
        std::cerr << tool << ": unknown option " << shown(argv[1]) << "; usage: " << tool
                  << " [SCRIPT] (name a script that begins with '-' as ./-NAME)\n";
        return kScriptError;
    }
    int status = 0;
    try {
        ScriptOptions options;
        // On a terminal, long commands show how far they have got.
        if (isatty(STDERR_FILENO) == 1) options.progress = &std::cerr;
        status = play(argc == 2 ? argv[1] : "-", options);
    } catch (const std::bad_alloc&) { // the World alone takes 28 MB
        std::cerr << tool << ": not enough memory\n";
        return kScriptError;
    }
    std::cout.flush();
    if (status == 0 && !std::cout) {
        std::cerr << tool << ": cannot write to standard output\n";
        return kScriptError;
    }
    return status;
}

} // namespace granulix::tools
