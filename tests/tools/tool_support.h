// Helpers for the tests of granulix-sim: playing scripts in process, running the real program, temporary
// folders, and frames read back through libpng's reader.
#pragma once

#include "tools/field_file.h"
#include "tools/png_writer.h"
#include "tools/scene_player.h"

#include <png.h>
#include <signal.h>
#include <sys/wait.h>

#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace granulix::tools::testing {

namespace fs = std::filesystem;

inline const fs::path kSourceDir = GRANULIX_SOURCE_DIR;
inline const std::string kSimPath = GRANULIX_SIM_PATH;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Plays a script in process on a fresh runner; frames go to PNG files and fields to .granulix files
// unless `options` names others.
inline Outcome play(const std::string& script, ScriptOptions options = {}) {
    PngFrameFiles files;
    if (options.frames == nullptr) options.frames = &files;
    FieldFiles fields;
    if (options.fields == nullptr) options.fields = &fields;
    SceneRunner runner(options);
    std::istringstream in(script);
    std::ostringstream out, err;
    Outcome o;
    o.status = runner.run(in, out, err, "test.scene");
    o.out = out.str();
    o.err = err.str();
    return o;
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::random_device random;
        path_ = fs::temp_directory_path() /
                ("granulix-sim-test-" + std::to_string(random()) + "-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// Runs granulix-sim with the given arguments (already quoted for the shell) in folder `cwd`, standard
// input from `stdinFile` (empty: /dev/null).
// Standard output goes to `stdoutFile` when one is named (its text is then not collected).
// `launch`, when given, is the shell words that start the program instead of the built one.
inline Outcome runSim(const TempDir& dir, const std::string& arguments, const std::string& stdinFile = "",
                      const fs::path& cwd = {}, const std::string& stdoutFile = "",
                      const std::string& launch = "") {
    const fs::path outFile = dir / "stdout.txt";
    const fs::path errFile = dir / "stderr.txt";
    std::string command;
    if (!cwd.empty()) command += "cd " + shellQuoted(cwd.string()) + " && ";
    command += (launch.empty() ? shellQuoted(kSimPath) : launch) + " " + arguments + " <" +
               shellQuoted(stdinFile.empty() ? "/dev/null" : stdinFile) + " >" +
               shellQuoted(stdoutFile.empty() ? outFile.string() : stdoutFile) + " 2>" +
               shellQuoted(errFile.string());
    const int raw = std::system(command.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    o.out = readFile(outFile);
    o.err = readFile(errFile);
    return o;
}

namespace signal_catching {
inline volatile std::sig_atomic_t deliveries[NSIG];
inline void (*volatile onDelivery[NSIG])();
inline void caught(int signal) {
    deliveries[signal] = deliveries[signal] + 1;
    if (onDelivery[signal] != nullptr) onDelivery[signal]();
}
} // namespace signal_catching

// While one lives, `signal` is counted instead of taking its usual action, and `onDelivery` (which may
// do only what a signal handler may) runs each time it comes; afterwards the earlier action is back.
class CaughtSignal {
public:
    explicit CaughtSignal(int signal, void (*onDelivery)() = nullptr) : signal_(signal) {
        signal_catching::deliveries[signal] = 0;
        signal_catching::onDelivery[signal] = onDelivery;
        struct sigaction action {};
        action.sa_handler = signal_catching::caught;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, &saved_);
    }
    ~CaughtSignal() {
        ::sigaction(signal_, &saved_, nullptr);
        signal_catching::onDelivery[signal_] = nullptr;
    }
    CaughtSignal(const CaughtSignal&) = delete;
    CaughtSignal& operator=(const CaughtSignal&) = delete;

    int deliveries() const { return signal_catching::deliveries[signal_]; }

private:
    int signal_;
    struct sigaction saved_ {};
};

// FNV-1a 64 over the little-endian bytes of 0x00RRGGBB pixels, row by row.
inline uint64_t fnv1a(const std::vector<uint32_t>& pixels) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (uint32_t p : pixels) {
        const uint8_t bytes[4] = {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                                  static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 24)};
        for (uint8_t b : bytes) {
            hash ^= b;
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

// A decoded picture, or the reason it could not be read.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB
    std::string error;

    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

namespace png_reading {

struct Input {
    std::string_view bytes;
    size_t at = 0;
    std::string error;
};

[[noreturn]] inline void stop(png_structp png, png_const_charp message) {
    static_cast<Input*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}
inline void ignore(png_structp, png_const_charp) {}

inline void readBytes(png_structp png, png_bytep data, size_t length) {
    auto* input = static_cast<Input*>(png_get_io_ptr(png));
    if (input->bytes.size() - input->at < length) png_error(png, "the file ends too soon");
    std::memcpy(data, input->bytes.data() + input->at, length);
    input->at += length;
}

// The header, then the rows into `rgb` once the header said how large they are; between setjmp and a
// jump back to it, nothing here has a destructor to skip. False with the reason in input.error.
inline bool readImage(png_structp png, png_infop info, Input& input, std::vector<uint8_t>& rgb,
                      std::vector<png_bytep>& rows, Picture& picture) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (depth != 8 || colour != PNG_COLOR_TYPE_RGB || interlace != PNG_INTERLACE_NONE) {
        input.error = "not 8-bit RGB without interlace";
        return false;
    }
    picture.width = static_cast<int32_t>(width);
    picture.height = static_cast<int32_t>(height);
    rgb.resize(3 * static_cast<size_t>(width) * height);
    rows.resize(height);
    for (size_t y = 0; y < height; ++y)
        rows[y] = rgb.data() + 3 * static_cast<size_t>(width) * y;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr); // checks the rest of the file, up to its end chunk
    if (input.at != input.bytes.size()) {
        input.error = "bytes after the end chunk";
        return false;
    }
    return true;
}

} // namespace png_reading

// Reads an 8-bit RGB PNG without interlace through libpng, which checks every CRC and the zlib stream.
inline Picture decodePng(const std::string& file) {
    using namespace png_reading;
    Picture picture;
    Input input{file, 0, {}};
    if (file.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(file.data()), 0, 8) != 0) {
        picture.error = "no PNG signature";
        return picture;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, stop, ignore);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        picture.error = "libpng cannot start";
        return picture;
    }
    // A bad CRC is an error, in the image data as anywhere else.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_read_fn(png, &input, readBytes);
    std::vector<uint8_t> rgb;
    std::vector<png_bytep> rows;
    const bool read = readImage(png, info, input, rgb, rows, picture);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) {
        picture = Picture{};
        picture.error = input.error;
        return picture;
    }
    picture.pixels.reserve(rgb.size() / 3);
    for (size_t i = 0; i < rgb.size(); i += 3)
        picture.pixels.push_back((uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) |
                                 uint32_t{rgb[i + 2]});
    return picture;
}

} // namespace granulix::tools::testing
