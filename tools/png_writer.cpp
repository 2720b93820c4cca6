#include "tools/png_writer.h"

#include "tools/replaced_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace granulix::tools {
namespace {

constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void putChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The chunk's CRC covers its type and its data.
    putBigEndian(out, crc32(out.data() + typeAt, out.size() - typeAt));
}

bool failed(std::string& error, int fault) {
    error = std::strerror(fault);
    return false;
}

} // namespace

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = kCrcTable[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

uint32_t adler32(const uint8_t* data, size_t size, uint32_t adler) {
    constexpr uint32_t kModulus = 65521;
    uint32_t a = adler & 0xFFFFu;
    uint32_t b = adler >> 16;
    for (size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % kModulus;
        b = (b + a) % kModulus;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> encodePng(const std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return {};

    // Scanlines: filter type 0 (none), then red, green and blue of every pixel.
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i % static_cast<size_t>(width) == 0) raw.push_back(0);
        raw.push_back(static_cast<uint8_t>(pixels[i] >> 16));
        raw.push_back(static_cast<uint8_t>(pixels[i] >> 8));
        raw.push_back(static_cast<uint8_t>(pixels[i]));
    }

    // zlib stream: header (deflate, 32 KB window, no dictionary, check bits), stored blocks of at most
    // 65535 bytes each, Adler-32 of the raw data.
    std::vector<uint8_t> zlib = {0x78, 0x01};
    constexpr size_t kMaxStored = 65535;
    // Sized once: growing a buffer of this size step by step costs more than the encoding itself.
    zlib.reserve(2 + raw.size() + 5 * (raw.size() / kMaxStored + 1) + 4);
    for (size_t at = 0; at < raw.size(); at += kMaxStored) {
        const size_t length = std::min(kMaxStored, raw.size() - at);
        const bool last = at + length == raw.size();
        zlib.push_back(last ? 1 : 0); // BFINAL, BTYPE 00 (stored)
        zlib.push_back(static_cast<uint8_t>(length));
        zlib.push_back(static_cast<uint8_t>(length >> 8));
        zlib.push_back(static_cast<uint8_t>(~length));
        zlib.push_back(static_cast<uint8_t>(~length >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    putBigEndian(zlib, adler32(raw.data(), raw.size()));

    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, filter set 0, no interlace

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.reserve(8 + 3 * 12 + header.size() + zlib.size());
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", {});
    return png;
}

std::vector<uint32_t> surfacePixels(const MemorySurface& surface) {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(surface.width()) * static_cast<size_t>(surface.height()));
    for (int32_t y = 0; y < surface.height(); ++y)
        for (int32_t x = 0; x < surface.width(); ++x)
            pixels.push_back(surface.pixel(x, y));
    return pixels;
}

bool writePng(const std::string& path, const MemorySurface& surface, std::string& error,
              std::span<const KeptFile> kept) {
    const std::vector<uint8_t> png = encodePng(surfacePixels(surface), surface.width(), surface.height());
    if (png.empty()) {
        error = "the surface is empty";
        return false;
    }
    if (path.find('\0') != std::string::npos) { // the system would read only up to it: another file
        error = "the path contains a NUL byte";
        return false;
    }
    // A frame goes only into a regular file, new or replaced: a device, a pipe or a socket under that
    // name is refused, never written to, waited on or removed.
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return failed(error, errno);
    if (exists && S_ISDIR(existing.st_mode)) return failed(error, EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        error = "not a regular file";
        return false;
    }
    if (exists && ::access(path.c_str(), W_OK) != 0) return failed(error, errno);
    // /dev/stdout with the output sent to a file leads to that file: replacing it would leave the tool
    // writing everything else it prints into a file no folder holds any more. A script file the tool is
    // reading would be lost the same way, one typing slip away ("frame scene.scene").
    static constexpr KeptFile kStreams[] = {{0, "the tool's own standard input"},
                                            {1, "the tool's own standard output"},
                                            {2, "the tool's own standard error"}};
    const auto isOpenAs = [&existing](int descriptor) {
        struct stat open {};
        return ::fstat(descriptor, &open) == 0 && open.st_dev == existing.st_dev &&
               open.st_ino == existing.st_ino;
    };
    for (const std::span<const KeptFile> files : {std::span<const KeptFile>(kStreams), kept}) {
        for (const KeptFile& file : files) {
            if (exists && isOpenAs(file.descriptor)) {
                error = std::string("it is ") + file.what;
                return false;
            }
        }
    }

    // Written beside the file the path leads to under a name of its own, then moved over it in one step:
    // a write that fails leaves the earlier frame as it was and no partial file behind.
    ReplacedFile file(".granulix-frame");
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (const int fault = file.stage(path, exists ? &existing : nullptr, bytes); fault != 0)
        return failed(error, fault);
    if (const int fault = file.commit(); fault != 0) return failed(error, fault);
    return true;
}

} // namespace granulix::tools
