/*
 * Backs a drawing surface with one zeroed block of memory, whose locks can be made to fail.
 */
#include "display/memory_surface.h"

#include <algorithm>
#include <cstring>

namespace granulix {

// The width limit keeps width_ * 4 within 32 bits; pitch_ and storage_ rely on the members
// declared before them.
MemorySurface::MemorySurface(int32_t width, int32_t height, int32_t pitch)
    : width_(madeSurfaceWidth(width)), height_(madeSurfaceHeight(height)),
      pitch_(std::max(pitch, width_ * 4)), storage_(static_cast<size_t>(pitch_) * height_, 0) {}

bool MemorySurface::lock(SurfaceMemory& memory) {
    if (refuseLocks_) return false;
    locked_ = true;
    memory = {storage_.data(), pitch_, width_, height_};
    return true;
}

uint32_t MemorySurface::pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    uint32_t value;
    std::memcpy(&value, storage_.data() + static_cast<size_t>(y) * pitch_ + static_cast<size_t>(x) * 4, 4);
    return value;
}

} // namespace granulix
