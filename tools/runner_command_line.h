// The command line the scene runners share (granulix-sim, and its build for node): `TOOL [SCRIPT]`,
// -h and --help, and the checks around playing the script, with the same messages in both.
#pragma once

#include "tools/scene_player.h"

#include <functional>
#include <string>

namespace granulix::tools {

// Plays the script at `path` ("-" for standard input) with `options`; the exit status.
using PlayScriptFile = std::function<int(const std::string& path, ScriptOptions options)>;

// Reads the arguments of the runner `tool` (its usage text `usage`) and plays the script they name with
// `play`: 0 when every command ran, else kScriptError with a message on standard error.
int runnerMain(int argc, char** argv, const char* tool, const char* usage, const PlayScriptFile& play);

} // namespace granulix::tools
