// A small PNG writer in plain C++: 8-bit RGB, no interlacing, the image data in stored (uncompressed)
// deflate blocks. Enough for frames that other programs can open; no compression library needed.
#pragma once

#include "display/memory_surface.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace granulix::tools {

// CRC-32 as PNG chunks use it (polynomial 0xEDB88320), continuing from `crc` (0 to start).
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
// Adler-32 as the zlib stream around the image data uses it, continuing from `adler` (1 to start).
uint32_t adler32(const uint8_t* data, size_t size, uint32_t adler = 1);

// The PNG file of an image whose pixels are 0x00RRGGBB words, row by row from the top; the top byte is
// ignored, so the picture is opaque. Empty when the size is not positive or the pixels do not match it.
std::vector<uint8_t> encodePng(const std::vector<uint32_t>& pixels, int32_t width, int32_t height);

// The surface's pixels as encodePng takes them.
std::vector<uint32_t> surfacePixels(const MemorySurface& surface);

// An open file that a frame must never replace, and how a refusal names it ("the script being played").
struct KeptFile {
    int descriptor;
    const char* what;
};

// Writes the surface to a PNG file, new or replacing a regular file (anything else under that name is
// refused, as are the files of the tool's own standard streams and of `kept`). The file is written
// under a name of its own and then moved into place, so on failure, which returns false and says why in
// `error`, an earlier file of that name is left as it was.
bool writePng(const std::string& path, const MemorySurface& surface, std::string& error,
              std::span<const KeptFile> kept = {});

} // namespace granulix::tools
