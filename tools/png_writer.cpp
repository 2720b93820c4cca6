#include "tools/png_writer.h"

#include "tools/message_text.h"
#include "tools/replaced_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <new>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace granulix::tools {
namespace {

// zlib's strongest level: a frame is encoded once and may be kept for long, and the demonstration
// scenes' frames come out an eighth smaller than at the default level for a few milliseconds more.
constexpr int kCompressionLevel = 9;

struct Output {
    std::vector<uint8_t> bytes;
    bool outOfMemory = false;
};

// libpng reports its errors through these: no text of its own on standard error, and a jump back to
// the setjmp in writeImage.
[[noreturn]] void stopEncoding(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void ignoreWarning(png_structp, png_const_charp) {}

void appendBytes(png_structp png, png_bytep data, size_t length) {
    auto* output = static_cast<Output*>(png_get_io_ptr(png));
    try {
        output->bytes.insert(output->bytes.end(), data, data + length);
    } catch (const std::bad_alloc&) {
        output->outOfMemory = true;
    }
    // Out of the catch block first: jumping out of one would leave its exception behind.
    if (output->outOfMemory) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

// Everything libpng does between its setjmp and a longjmp back to it, with no object here that a jump
// could skip the destructor of. True when the image was written whole.
bool writeImage(png_structp png, png_infop info, png_bytepp rows, uint32_t width, uint32_t height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, kCompressionLevel);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

bool failed(std::string& error, int fault) {
    error = std::strerror(fault);
    return false;
}

} // namespace

std::vector<uint8_t> encodePng(const std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return {};
    // PNG allows at most 2^31 - 1 pixels a side; an int32_t cannot go beyond.
    const size_t stride = 3 * static_cast<size_t>(width);
    std::vector<uint8_t> rgb(stride * static_cast<size_t>(height));
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgb[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = rgb.data() + stride * y;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, stopEncoding, ignoreWarning);
    if (png == nullptr) return {};
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // libpng's default limit of a million pixels a side guards its readers; a picture we made is no threat.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    Output output;
    png_set_write_fn(png, &output, appendBytes, flushNothing);
    const bool written =
        writeImage(png, info, rows.data(), static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    png_destroy_write_struct(&png, &info);
    if (!written) return {};
    return std::move(output.bytes);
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
    if (surface.width() <= 0 || surface.height() <= 0) {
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

    const std::vector<uint8_t> png = encodePng(surfacePixels(surface), surface.width(), surface.height());
    if (png.empty()) return failed(error, ENOMEM); // libpng's own memory ran out

    // Written beside the file the path leads to under a name of its own, then moved over it in one step:
    // a write that fails leaves the earlier frame as it was and no partial file behind. A signal that
    // would end the tool waits until then, so it cannot leave the staged file behind either.
    const TerminationSignalsHeld held;
    ReplacedFile file(".granulix-frame");
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (const int fault = file.stage(path, exists ? &existing : nullptr, bytes); fault != 0)
        return failed(error, fault);
    if (const int fault = file.commit(); fault != 0) return failed(error, fault);
    return true;
}

std::string PngFrameFiles::frame(const std::string& name, const MemorySurface& surface) {
    const KeptFile script{script_, "the script being played"};
    const std::span<const KeptFile> kept(&script, script_ >= 0 ? 1 : 0);
    if (std::string error; !writePng(name, surface, error, kept))
        return "cannot write " + shown(name, kMaxLineLength) + ": " + error;
    return {};
}

} // namespace granulix::tools
