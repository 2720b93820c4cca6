// granulix-sim: plays a scene script against the simulation without a window.
#include "tools/message_text.h"
#include "tools/scene_script.h"

#include <csignal>
#include <cstring>
#include <iostream>
#include <new>

#include <unistd.h>

namespace {

constexpr const char* kUsage = "usage: granulix-sim [SCRIPT]\n"
                               "Plays a scene script (standard input when SCRIPT is left out or is '-').\n"
                               "Dumps and frame hashes go to standard output, faults to standard error.\n"
                               "Exit status: 0 when every command ran, 2 at the first fault.\n";

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Past a file size limit, a write then fails (and a frame is reported and its temporary file
    // removed) instead of the system ending the tool halfway through writing it.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc > 2) {
        std::cerr << "granulix-sim: too many arguments; usage: granulix-sim [SCRIPT]\n";
        return granulix::tools::kScriptError;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        if (std::cout << kUsage << std::flush) return 0;
        std::cerr << "granulix-sim: cannot write to standard output\n";
        return granulix::tools::kScriptError;
    }
    // Anything else that looks like an option is one this tool does not have, not a script's name.
    if (argc == 2 && argv[1][0] == '-' && argv[1][1] != '\0') {
        std::cerr << "granulix-sim: unknown option " << granulix::tools::shown(argv[1])
                  << "; usage: granulix-sim [SCRIPT] (name a script that begins with '-' as ./-NAME)\n";
        return granulix::tools::kScriptError;
    }
    int status = 0;
    try {
        granulix::tools::ScriptOptions options;
        // On a terminal, long commands show how far they have got.
        if (isatty(STDERR_FILENO) == 1) options.progress = &std::cerr;
        status = granulix::tools::runScriptFile(argc == 2 ? argv[1] : "-", std::cout, std::cerr, options);
    } catch (const std::bad_alloc&) { // the World alone takes 28 MB
        std::cerr << "granulix-sim: not enough memory\n";
        return granulix::tools::kScriptError;
    }
    std::cout.flush();
    if (status == 0 && !std::cout) {
        std::cerr << "granulix-sim: cannot write to standard output\n";
        return granulix::tools::kScriptError;
    }
    return status;
}
