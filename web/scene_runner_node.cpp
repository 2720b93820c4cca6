// The scene player under node (Emscripten, NODERAWFS): plays a scene script as granulix-sim does, with
// the same player, so dumps, frame hashes, faults and exit statuses are the native tool's own. Only frames
// differ: Emscripten has no libpng, so `frame NAME` writes the surface's pixels to NAME as a binary PPM
// ("P6", 8-bit RGB), which the tests compare pixel for pixel with the native tool's PNG. Saved fields and
// recordings are the native tool's files, packed by node's zlib (node_packing.cpp).
//
// usage: node granulix-sim-node.js [SCRIPT]
#include "tools/field_file.h"
#include "tools/message_text.h"
#include "tools/replaced_file.h"
#include "tools/runner_command_line.h"
#include "tools/scene_player.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using granulix::MemorySurface;
using namespace granulix::tools;

constexpr const char* kUsage = "usage: granulix-sim-node [SCRIPT]\n"
                               "Plays a scene script (standard input when SCRIPT is left out or is '-').\n"
                               "Dumps and frame hashes go to standard output, faults to standard error,\n"
                               "frames to binary PPM files. Exit status: 0 when every command ran, 2 at\n"
                               "the first fault.\n";

// The surface as a binary PPM file: the header, then R, G, B of each pixel, row by row from the top.
std::string ppmBytes(const MemorySurface& surface) {
    std::string bytes =
        "P6\n" + std::to_string(surface.width()) + " " + std::to_string(surface.height()) + "\n255\n";
    bytes.reserve(bytes.size() +
                  3 * static_cast<size_t>(surface.width()) * static_cast<size_t>(surface.height()));
    for (int32_t y = 0; y < surface.height(); ++y) {
        for (int32_t x = 0; x < surface.width(); ++x) {
            const uint32_t pixel = surface.pixel(x, y);
            bytes.push_back(static_cast<char>(pixel >> 16));
            bytes.push_back(static_cast<char>(pixel >> 8));
            bytes.push_back(static_cast<char>(pixel));
        }
    }
    return bytes;
}

// Writes each frame to the file it names, new or replacing a regular file, whole or not at all.
class PpmFrameFiles : public FrameSink {
public:
    std::string frame(const std::string& name, const MemorySurface& surface) override {
        const std::string error = write(name, surface);
        if (error.empty()) return {};
        return "cannot write " + shown(name, kMaxLineLength) + ": " + error;
    }

private:
    static std::string write(const std::string& path, const MemorySurface& surface) {
        if (path.find('\0') != std::string::npos) return "the path contains a NUL byte";
        struct stat existing {};
        const bool exists = ::stat(path.c_str(), &existing) == 0;
        if (!exists && errno != ENOENT) return std::strerror(errno);
        if (exists && S_ISDIR(existing.st_mode)) return std::strerror(EISDIR);
        if (exists && !S_ISREG(existing.st_mode)) return "not a regular file";
        ReplacedFile file(".granulix-frame");
        if (const int fault = file.stage(path, exists ? &existing : nullptr, ppmBytes(surface)); fault != 0)
            return std::strerror(fault);
        if (const int fault = file.commit(); fault != 0) return std::strerror(fault);
        return {};
    }
};

// Plays a script file, or standard input for "-", with the native tool's messages about the file itself.
int runScriptFile(const std::string& path, ScriptOptions options) {
    const bool fromStdin = path == "-";
    const std::string name = fromStdin ? "<stdin>" : path;
    std::ifstream file;
    if (!fromStdin) {
        file.open(path, std::ios::binary);
        if (!file.is_open()) {
            std::cerr << shownName(name) << ": cannot open the script: " << std::strerror(errno) << '\n';
            return kScriptError;
        }
        if (struct stat info{}; ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            std::cerr << shownName(name) << ": cannot read the script: it is a directory\n";
            return kScriptError;
        }
    }
    std::istream& script = fromStdin ? std::cin : file;
    if (script.peek() == std::char_traits<char>::eof() && !script.bad()) {
        std::cerr << shownName(name) << ": the script is empty\n";
        return kScriptError;
    }
    script.clear();
    PpmFrameFiles frames;
    options.frames = &frames;
    // The script's own file is one a save must never replace.
    const int scriptFile = fromStdin ? -1 : ::open(path.c_str(), O_RDONLY);
    FieldFiles fields(scriptFile);
    options.fields = &fields;
    SceneRunner runner(options);
    const int status = runner.run(script, std::cout, std::cerr, name);
    if (scriptFile >= 0) ::close(scriptFile);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    return runnerMain(argc, argv, "granulix-sim-node", kUsage, runScriptFile);
}
