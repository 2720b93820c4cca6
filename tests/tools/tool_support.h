// Helpers for the tests of granulix-sim: playing scripts in process, running the real program, temporary
// folders, and a PNG reader of its own (stored deflate only), so frames are checked without trusting
// the writer's code.
#pragma once

#include "tools/scene_script.h"

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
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

// Plays a script in process on a fresh runner.
inline Outcome play(const std::string& script, ScriptOptions options = {}) {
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

// Bit by bit, to stay independent of the writer's table.
inline uint32_t referenceCrc(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Reads an 8-bit RGB PNG whose image data is in stored deflate blocks, checking every CRC, the zlib
// header and the Adler-32 sum.
inline Picture decodeStoredPng(const std::string& file) {
    Picture picture;
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    const auto be32 = [&](size_t at) {
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
               (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
    };
    const auto fail = [&](std::string why) {
        picture.error = std::move(why);
        return picture;
    };
    const std::string signature = "\x89PNG\r\n\x1a\n";
    if (file.compare(0, 8, signature) != 0) return fail("no PNG signature");

    std::vector<uint8_t> idat;
    bool sawHeader = false, sawEnd = false;
    for (size_t at = 8; at < file.size() && !sawEnd;) {
        if (at + 12 > file.size()) return fail("truncated chunk");
        const uint32_t length = be32(at);
        if (at + 12 + length > file.size()) return fail("chunk past the end");
        const std::string type = file.substr(at + 4, 4);
        if (referenceCrc(bytes + at + 4, 4 + length) != be32(at + 8 + length))
            return fail("bad CRC in " + type);
        const uint8_t* data = bytes + at + 8;
        if (type == "IHDR") {
            if (length != 13) return fail("bad IHDR");
            picture.width = static_cast<int32_t>(be32(at + 8));
            picture.height = static_cast<int32_t>(be32(at + 12));
            if (data[8] != 8 || data[9] != 2 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return fail("not 8-bit RGB without interlace");
            sawHeader = true;
        } else if (type == "IDAT") {
            idat.insert(idat.end(), data, data + length);
        } else if (type == "IEND") {
            sawEnd = true;
        }
        at += 12 + length;
    }
    if (!sawHeader || !sawEnd) return fail("missing IHDR or IEND");
    if (idat.size() < 6 || (idat[0] * 256u + idat[1]) % 31 != 0 || (idat[0] & 0x0F) != 8 ||
        (idat[0] >> 4) > 7 || (idat[1] & 0x20) != 0) // window of at most 32 KB, no preset dictionary
        return fail("bad zlib header");

    std::vector<uint8_t> raw;
    size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > idat.size()) return fail("truncated deflate block");
        last = idat[at] & 1;
        if ((idat[at] >> 1) != 0) return fail("not a stored block");
        const size_t length = idat[at + 1] | (idat[at + 2] << 8);
        const size_t complement = idat[at + 3] | (idat[at + 4] << 8);
        if ((length ^ 0xFFFF) != complement) return fail("bad stored length");
        if (at + 5 + length > idat.size()) return fail("stored block past the end");
        raw.insert(raw.end(), idat.begin() + static_cast<std::ptrdiff_t>(at + 5),
                   idat.begin() + static_cast<std::ptrdiff_t>(at + 5 + length));
        at += 5 + length;
    }
    if (at + 4 != idat.size()) return fail("bad zlib trailer");
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t adler = (uint32_t{idat[at]} << 24) | (uint32_t{idat[at + 1]} << 16) |
                           (uint32_t{idat[at + 2]} << 8) | uint32_t{idat[at + 3]};
    if (((b << 16) | a) != adler) return fail("bad Adler-32");

    const size_t stride = 1 + 3 * static_cast<size_t>(picture.width);
    if (picture.width <= 0 || picture.height <= 0 ||
        raw.size() != stride * static_cast<size_t>(picture.height))
        return fail("image data of the wrong size");
    for (int32_t y = 0; y < picture.height; ++y) {
        const uint8_t* row = raw.data() + stride * static_cast<size_t>(y);
        if (row[0] != 0) return fail("a filtered scanline");
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint8_t* p = row + 1 + 3 * x;
            picture.pixels.push_back((uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]});
        }
    }
    return picture;
}

} // namespace granulix::tools::testing
