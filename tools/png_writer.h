// Frames as PNG files, through libpng: 8-bit RGB, no interlacing, compressed. The command-line tool's
// side of `frame`; the scene player itself writes no files.
#pragma once

#include "display/memory_surface.h"
#include "tools/scene_player.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace granulix::tools {

// The PNG file of an image whose pixels are 0x00RRGGBB words, row by row from the top; the top byte is
// ignored, so the picture is opaque. Empty when the size is not positive, the pixels do not match it or
// libpng fails (out of memory).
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
// `error`, an earlier file of that name is left as it was. Ctrl+C, SIGTERM and the like wait until the
// file is in place or gone, so that they never leave a partial one behind.
bool writePng(const std::string& path, const MemorySurface& surface, std::string& error,
              std::span<const KeptFile> kept = {});

// `frame NAME` as the command-line tool plays it: the surface goes to the PNG file NAME. `script` is the
// open script file, which no frame may replace; -1 when the script has no file of its own.
class PngFrameFiles : public FrameSink {
public:
    explicit PngFrameFiles(int script = -1) : script_(script) {}
    std::string frame(const std::string& name, const MemorySurface& surface) override;

private:
    int script_;
};

} // namespace granulix::tools
