// granulix-sim: plays a scene script against the simulation without a window.
#include "tools/field_file.h"
#include "tools/message_text.h"
#include "tools/png_writer.h"
#include "tools/runner_command_line.h"
#include "tools/scene_player.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <streambuf>

#include <sys/stat.h>

namespace {

using namespace granulix::tools;

constexpr const char* kUsage = "usage: granulix-sim [SCRIPT]\n"
                               "Plays a scene script (standard input when SCRIPT is left out or is '-').\n"
                               "Dumps and frame hashes go to standard output, faults to standard error.\n"
                               "Exit status: 0 when every command ran, 2 at the first fault.\n";

// Reads a FILE* for an istream, and reports a read error as an exception rather than as the end.
class StdioBuffer : public std::streambuf {
public:
    explicit StdioBuffer(std::FILE* file) : file_(file) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        const size_t n = std::fread(buffer_, 1, sizeof buffer_, file_);
        if (n == 0) {
            if (std::ferror(file_)) throw std::runtime_error(std::strerror(errno));
            return traits_type::eof();
        }
        setg(buffer_, buffer_, buffer_ + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::FILE* file_;
    char buffer_[1 << 16];
};

// Opens and plays a script file (or standard input for "-"): problems with the file itself are reported
// on `err` with kScriptError. An empty file (not one byte) is such a problem: it is most likely a script
// that was never written out, not a scene. Frames go to PNG files, never over the script itself.
int runScriptFile(const std::string& path, std::ostream& out, std::ostream& err, ScriptOptions options) {
    const bool fromStdin = path == "-";
    const std::string name = fromStdin ? "<stdin>" : path;
    std::FILE* file = stdin;
    if (!fromStdin) {
        file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            err << shownName(name) << ": cannot open the script: " << std::strerror(errno) << '\n';
            return kScriptError;
        }
    }
    PngFrameFiles frames(fromStdin ? -1 : ::fileno(file));
    options.frames = &frames;
    FieldFiles fields(fromStdin ? -1 : ::fileno(file));
    options.fields = &fields;
    // A folder opens like a file, by name or as standard input; only reading it fails.
    if (struct stat info{}; ::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        err << shownName(name) << ": cannot read the script: it is a directory\n";
        if (!fromStdin) std::fclose(file);
        return kScriptError;
    }
    StdioBuffer buffer(file);
    std::istream script(&buffer);
    bool empty = false;
    try {
        empty = buffer.sgetc() == std::char_traits<char>::eof();
    } catch (const std::exception&) {
        // A read error: the runner meets it again at its first read and reports it.
    }
    int status = kScriptError;
    if (empty) {
        err << shownName(name) << ": the script is empty\n";
    } else {
        SceneRunner runner(options);
        status = runner.run(script, out, err, name);
    }
    if (!fromStdin) std::fclose(file);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Past a file size limit, a write then fails (and a frame is reported and its temporary file
    // removed) instead of the system ending the tool halfway through writing it.
    std::signal(SIGXFSZ, SIG_IGN);
    // Likewise a reader that has gone (`granulix-sim s.scene | head`): the write fails, the script stops
    // at that command and says so, with status 2, instead of the tool ending without a word.
    std::signal(SIGPIPE, SIG_IGN);
    return runnerMain(argc, argv, "granulix-sim", kUsage, [](const std::string& path, ScriptOptions options) {
        return runScriptFile(path, std::cout, std::cerr, options);
    });
}
