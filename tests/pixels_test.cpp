// Pixel access: clipping, padded pitch, writes between frames, refused locks.
#include "display/memory_surface.h"
#include "display/turbopixels.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace granulix {
namespace {

TEST(Pixels, CornersAreWrittenAndOutsideIsDropped) {
    MemorySurface surface(425, 305);
    Turbopixels pixels;
    ASSERT_TRUE(lockSurface(pixels, surface));
    EXPECT_EQ(pixels.maxX, 424);
    EXPECT_EQ(pixels.maxY, 304);
    putPixel(pixels, 0, 0, 0x112233);
    putPixel(pixels, 424, 304, 0x445566);
    const std::vector<uint8_t> before(surface.bytes(), surface.bytes() + surface.pitch() * 305);
    for (auto [x, y] : {std::pair{-1, 0}, {425, 0}, {0, -1}, {0, 305}, {-100000, 7}, {7, 2000000000}})
        putPixel(pixels, x, y, 0xFFFFFF);
    unlockSurface(pixels);
    EXPECT_EQ(std::memcmp(before.data(), surface.bytes(), before.size()), 0);
    EXPECT_EQ(surface.pixel(0, 0), 0x112233u);
    EXPECT_EQ(surface.pixel(424, 304), 0x445566u);
    EXPECT_EQ(surface.pixel(425, 303), 0u) << "past the end of a row is outside, not the next row";
    EXPECT_FALSE(surface.locked());
}

TEST(Pixels, LockingAnotherSurfaceReleasesTheOneHeld) {
    MemorySurface first(4, 4), second(4, 4);
    Turbopixels pixels;
    ASSERT_TRUE(lockSurface(pixels, first));
    ASSERT_TRUE(lockSurface(pixels, second));
    EXPECT_FALSE(first.locked());
    EXPECT_TRUE(second.locked());
    unlockSurface(pixels);
    EXPECT_FALSE(second.locked());
}

TEST(Pixels, PaddedPitchAddressesThroughThePitch) {
    const int32_t pitch = 4 * 10 + 24;
    MemorySurface surface(10, 6, pitch);
    Turbopixels pixels;
    ASSERT_TRUE(lockSurface(pixels, surface));
    putPixel(pixels, 3, 4, 0xA1B2C3);
    unlockSurface(pixels);
    for (int32_t offset = 0; offset < pitch * 6; offset += 4) {
        uint32_t word;
        std::memcpy(&word, surface.bytes() + offset, 4);
        EXPECT_EQ(word, offset == 4 * pitch + 12 ? 0xA1B2C3u : 0u) << "byte " << offset;
    }
}

TEST(Pixels, WritesGoNowhereBeforeTheFirstLockAndToTheSameMemoryAfterUnlock) {
    MemorySurface surface(4, 4);
    Turbopixels pixels;
    putPixel(pixels, 1, 1, 0xFF);
    EXPECT_EQ(surface.pixel(1, 1), 0u);

    ASSERT_TRUE(lockSurface(pixels, surface));
    unlockSurface(pixels);
    putPixel(pixels, 2, 2, 0xEE);
    EXPECT_EQ(surface.pixel(2, 2), 0xEEu);
}

TEST(Pixels, RefusedLockStillSetsTheBoundsAndNeverWritesAnotherSurface) {
    MemorySurface first(8, 8);
    MemorySurface second(20, 20);
    Turbopixels pixels;
    second.refuseLocks(true);
    EXPECT_FALSE(lockSurface(pixels, second));
    EXPECT_EQ(pixels.maxX, 19);
    EXPECT_EQ(pixels.maxY, 19);
    putPixel(pixels, 5, 5, 0x1);
    EXPECT_EQ(second.pixel(5, 5), 0u);

    ASSERT_TRUE(lockSurface(pixels, first));
    unlockSurface(pixels);
    first.refuseLocks(true);
    EXPECT_FALSE(lockSurface(pixels, first)); // the same surface: its memory is still in place
    putPixel(pixels, 6, 6, 0x3);
    EXPECT_EQ(first.pixel(6, 6), 0x3u);

    EXPECT_FALSE(lockSurface(pixels, second)); // first's memory must not receive second's pixels
    putPixel(pixels, 7, 7, 0x2);
    EXPECT_EQ(first.pixel(7, 7), 0u);
    EXPECT_EQ(second.pixel(7, 7), 0u);
}

// A surface reporting any size keeps its pixel arithmetic inside what it was given: a width whose row
// would need a pitch past 32 bits is held at the widest one can span, and a negative size has no pixels.
TEST(Pixels, ExtremeSurfaceSizesKeepTheirArithmeticSound) {
    for (const int32_t width : {(1 << 29) + 1, (1 << 30) + 1, INT32_MAX}) {
        SCOPED_TRACE(width);
        MemorySurface surface(width, 0);
        EXPECT_EQ(surface.width(), kMaxSurfaceWidth);
        EXPECT_GE(int64_t{surface.pitch()}, int64_t{4} * surface.width());
        SurfaceMemory memory;
        ASSERT_TRUE(surface.lock(memory));
        EXPECT_EQ(memory.pitch, surface.pitch());
    }

    // A surface of someone else's making, reporting the least sizes there are.
    struct Odd : DrawingSurface {
        uint32_t word = 0;
        int32_t width() const override { return INT32_MIN; }
        int32_t height() const override { return INT32_MIN; }
        bool lock(SurfaceMemory& memory) override {
            memory = {reinterpret_cast<uint8_t*>(&word), 4, INT32_MIN, INT32_MIN};
            return true;
        }
        void unlock() override {}
        void present() override {}
    } odd;
    Turbopixels pixels;
    lockSurface(pixels, odd);
    EXPECT_EQ(pixels.maxX, -1);
    EXPECT_EQ(pixels.maxY, -1);
    putPixel(pixels, 0, 0, 0xFFFFFF);
    EXPECT_EQ(pixelColumn(pixels, 0).rows, 0);
    unlockSurface(pixels);
    EXPECT_EQ(odd.word, 0u);
}

} // namespace
} // namespace granulix
