// A drawing surface in plain memory: what headless runs, tools and tests draw into.
#pragma once

#include "display/drawing_surface.h"

#include <vector>

namespace granulix {

class MemorySurface : public DrawingSurface {
public:
    // pitch is in bytes and at least 4 x width; rows may be padded. The size is made as
    // madeSurfaceWidth and madeSurfaceHeight say.
    MemorySurface(int32_t width, int32_t height, int32_t pitch = 0);

    int32_t width() const override { return width_; }
    int32_t height() const override { return height_; }
    bool lock(SurfaceMemory& memory) override;
    void unlock() override { locked_ = false; }
    void present() override { ++presentCount_; }

    int32_t pitch() const { return pitch_; }
    uint32_t pixel(int32_t x, int32_t y) const; // 0 outside the surface
    const uint8_t* bytes() const { return storage_.data(); }
    uint8_t* bytes() { return storage_.data(); }
    bool locked() const { return locked_; }
    int presentCount() const { return presentCount_; }
    // Makes the next locks fail, as a busy display would.
    void refuseLocks(bool refuse) { refuseLocks_ = refuse; }

private:
    int32_t width_;
    int32_t height_;
    int32_t pitch_;
    std::vector<uint8_t> storage_;
    bool locked_ = false;
    bool refuseLocks_ = false;
    int presentCount_ = 0;
};

} // namespace granulix
