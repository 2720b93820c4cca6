// The drawing surface the simulation paints into: a 32-bit pixel buffer that can be locked for direct
// access, unlocked, and presented on screen. Front ends supply their own; MemorySurface is the plain one.
#pragma once

#include <algorithm>
#include <cstdint>

namespace granulix {

// The size of the main window's drawing surface. The tools and the benchmarks draw into a surface of
// the same size, so that their fields and frames are the window's.
inline constexpr int32_t kWindowSurfaceWidth = 425;
inline constexpr int32_t kWindowSurfaceHeight = 305;

// The widest surface whose row of pixels a pitch can span: a pitch counts bytes in 32 bits, and a row
// takes 4 bytes a pixel. Surfaces are made no wider.
inline constexpr int32_t kMaxSurfaceWidth = INT32_MAX / 4;

// The size a surface asked to be `width` x `height` is made with: a negative size counts as 0, a width
// beyond kMaxSurfaceWidth as that.
inline int32_t madeSurfaceWidth(int32_t width) {
    return std::clamp(width, 0, kMaxSurfaceWidth);
}
inline int32_t madeSurfaceHeight(int32_t height) {
    return std::max(height, 0);
}

// What a granted lock hands out: where the pixels are and how they are laid out.
struct SurfaceMemory {
    uint8_t* address = nullptr;
    int32_t pitch = 0; // bytes from the start of one row to the start of the next
    int32_t width = 0;
    int32_t height = 0;
};

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    // Locks the whole surface; false when the lock is refused (then `memory` is left untouched).
    virtual bool lock(SurfaceMemory& memory) = 0;
    virtual void unlock() = 0;
    // Shows the surface's current pixels; the pixels themselves stay as they are.
    virtual void present() = 0;
};

} // namespace granulix
