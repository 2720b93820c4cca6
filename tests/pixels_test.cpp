// Pixel access: clipping, padded pitch, writes between frames, refused locks.
#include "display/memory_surface.h"
#include "display/turbopixels.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    putPixel(pixels, 0, 304, 0x778899); // where a read past the end of row 303 would land
    const std::vector<uint8_t> before(surface.bytes(), surface.bytes() + surface.pitch() * 305);
    for (auto [x, y] : {std::pair{-1, 0}, {425, 0}, {0, -1}, {0, 305}, {-100000, 7}, {7, 2000000000}})
        putPixel(pixels, x, y, 0xFFFFFF);
    unlockSurface(pixels);
    EXPECT_EQ(std::memcmp(before.data(), surface.bytes(), before.size()), 0);
    EXPECT_EQ(surface.pixel(0, 0), 0x112233u);
    EXPECT_EQ(surface.pixel(424, 304), 0x445566u);
    EXPECT_EQ(surface.pixel(0, 304), 0x778899u);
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

    // A negative size counts as 0: such a surface has no pixels to write or read.
    for (const auto& [width, height] :
         {std::pair{-5, 3}, {4, -3}, {-1, -1}, {INT32_MIN, 2}, {3, INT32_MIN}}) {
        SCOPED_TRACE(::testing::Message() << width << " x " << height);
        MemorySurface surface(width, height);
        EXPECT_EQ(surface.width(), std::max(width, 0));
        EXPECT_EQ(surface.height(), std::max(height, 0));
        Turbopixels pixels;
        ASSERT_TRUE(lockSurface(pixels, surface));
        putPixel(pixels, 0, 0, 0xFFFFFF);
        EXPECT_EQ(pixelColumn(pixels, 0).rows, 0);
        unlockSurface(pixels);
        EXPECT_EQ(surface.pixel(0, 0), 0u);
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

// A surface whose lock grants a different area than its size reports (a platform buffer that has not
// followed a resize yet): pixels land only where both the size and the granted memory have them, written
// one by one or a column at a time, and never in a row's padding or past the last granted row.
TEST(Pixels, WritesStayWhereTheSizeAndTheGrantedMemoryBothReach) {
    struct Case {
        int32_t width, height;               // as the surface reports them
        int32_t grantedWidth, grantedHeight; // as its lock hands them out
    };
    const Case kCases[] = {{6, 5, 4, 3}, {4, 3, 6, 5}, {6, 3, 4, 5}, {4, 5, 6, 3}, {5, 4, 5, 4}};
    struct Mismatched : DrawingSurface {
        Case size;
        int32_t pitchWords;          // two words of padding after every granted row
        std::vector<uint32_t> words; // the granted rows, then three guard rows after them
        explicit Mismatched(const Case& c)
            : size(c), pitchWords(c.grantedWidth + 2),
              words(static_cast<size_t>(pitchWords) * static_cast<size_t>(c.grantedHeight + 3), 0) {}
        int32_t width() const override { return size.width; }
        int32_t height() const override { return size.height; }
        bool lock(SurfaceMemory& memory) override {
            memory = {reinterpret_cast<uint8_t*>(words.data()), pitchWords * 4, size.grantedWidth,
                      size.grantedHeight};
            return true;
        }
        void unlock() override {}
        void present() override {}
    };
    const uint32_t kValue = 0xABCDEF;
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.width << "x" << c.height << ", granted "
                                          << c.grantedWidth << "x" << c.grantedHeight);
        const int32_t columns = std::min(c.width, c.grantedWidth);
        const int32_t rows = std::min(c.height, c.grantedHeight);
        const int32_t farX = std::max(c.width, c.grantedWidth) + 2;
        const int32_t farY = std::max(c.height, c.grantedHeight) + 3;
        const auto expectOnlyTheCommonArea = [&](const Mismatched& surface, const char* how) {
            const auto pitch = static_cast<size_t>(surface.pitchWords);
            for (size_t i = 0; i < surface.words.size(); ++i) {
                const auto x = static_cast<int32_t>(i % pitch);
                const auto y = static_cast<int32_t>(i / pitch);
                EXPECT_EQ(surface.words[i], x < columns && y < rows ? kValue : 0u)
                    << how << ": word of column " << x << ", row " << y;
            }
        };
        for (const bool byColumn : {false, true}) {
            Mismatched surface(c);
            Turbopixels pixels;
            ASSERT_TRUE(lockSurface(pixels, surface));
            for (int32_t x = -1; x <= farX; ++x) {
                const PixelColumn column = pixelColumn(pixels, x);
                for (int32_t y = -1; y <= farY; ++y) {
                    if (byColumn)
                        column.draw(y, kValue);
                    else
                        putPixel(pixels, x, y, kValue);
                }
            }
            unlockSurface(pixels);
            expectOnlyTheCommonArea(surface, byColumn ? "pixelColumn" : "putPixel");
        }
    }
}

} // namespace
} // namespace granulix
