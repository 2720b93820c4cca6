// Direct pixel access to a locked drawing surface: lock once per frame, write single pixels by column
// and row with clipping, unlock before presenting.
#pragma once

#include "display/drawing_surface.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace granulix {

// What the last granted lock recorded. The record survives the unlock: the brush draws between frames
// into the same memory, which stays in place for the surface's life.
struct Turbopixels {
    DrawingSurface* held = nullptr;     // the surface between lockSurface and unlockSurface
    DrawingSurface* recorded = nullptr; // the surface whose memory is recorded below
    SurfaceMemory memory;               // address stays null until a lock is granted
    int32_t maxX = -1;
    int32_t maxY = -1;
};

// Locks the whole surface. maxX and maxY follow the surface's size whatever the answer; after a
// refused lock, pixels still go to memory an earlier lock of this same surface granted, or nowhere.
bool lockSurface(Turbopixels& pixels, DrawingSurface& surface);
void unlockSurface(Turbopixels& pixels);

// Writes one 0x00RRGGBB pixel; positions outside the surface are dropped.
inline void putPixel(const Turbopixels& pixels, int32_t x, int32_t y, uint32_t value) {
    if (x < 0 || x > pixels.maxX || y < 0 || y > pixels.maxY) return;
    const SurfaceMemory& m = pixels.memory;
    if (m.address == nullptr || x >= m.width || y >= m.height) return;
    std::memcpy(m.address + static_cast<std::ptrdiff_t>(y) * m.pitch + static_cast<std::ptrdiff_t>(x) * 4,
                &value, 4);
}

// One column of the locked surface, for drawing a whole column of cells without re-checking x: the
// same clipping as putPixel, worked out once per column.
struct PixelColumn {
    uint8_t* top = nullptr; // pixel (x, 0)
    std::ptrdiff_t pitch = 0;
    int32_t rows = 0; // rows 0..rows-1 are on the surface; none when x is off it or nothing is locked

    void draw(int32_t y, uint32_t value) const {
        if (static_cast<uint32_t>(y) < static_cast<uint32_t>(rows)) std::memcpy(top + y * pitch, &value, 4);
    }
};

inline PixelColumn pixelColumn(const Turbopixels& pixels, int32_t x) {
    const SurfaceMemory& m = pixels.memory;
    if (m.address == nullptr || x < 0 || x > pixels.maxX || x >= m.width) return {};
    const int32_t rows = std::min(pixels.maxY + 1, m.height);
    return {m.address + static_cast<std::ptrdiff_t>(x) * 4, m.pitch, std::max(rows, 0)};
}

} // namespace granulix
