// The state image: every value of a World comes back exactly, the continuation is the same run, and
// bytes that are not a good image are refused with a message naming the fault, the World untouched.
#include "scene.h"
#include "state_test_support.h"
#include "world/rules.h"
#include "world/state_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace granulix::testing {
namespace {

// Round trips and refusals of the state image. A World is encoded to bytes, decoded into a second
// World and the two are compared field by field, or both are run on and compared again, drawn
// pixels included. decodeState answers with an empty string when it has taken the image and with
// the fault's text when it has not, so a good case expects "" and a bad one looks for a part of
// the text. The bad images are made by spoiling a copy of one good image, or by encoding a World
// that holds a forbidden value.
TEST(StateImage, EveryValueComesBackExactly) {
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Scene saved, opened;
        crowd(saved.w(), seed);
        // The count needs more than 32 bits, so a tick count cut to 32 bits anywhere on the way
        // would not come back equal.
        const std::vector<uint8_t> image = encodeState(saved.w(), 123456789012345ull);
        uint64_t ticks = 0;
        ASSERT_EQ(decodeState(image, opened.w(), &ticks), "");
        EXPECT_EQ(ticks, 123456789012345ull);
        EXPECT_TRUE(sameState(saved.w(), opened.w()));
        // The same bytes again: nothing of the state is lost or made up on the way.
        EXPECT_EQ(encodeState(opened.w(), ticks), image);
    }
}

TEST(StateImage, OpeningOverAnotherFieldReplacesEveryCell) {
    Scene saved, opened;
    saved.fill(10, 10, 20, 20, 2);
    // The target is crowded first while the saved field is nearly empty. A decoder that wrote only
    // the occupied cells would leave the old ones standing and fail the comparison.
    crowd(opened.w(), 9);
    ASSERT_EQ(decodeState(encodeState(saved.w()), opened.w()), "");
    EXPECT_TRUE(sameState(saved.w(), opened.w()));
}

TEST(StateImage, TheContinuationIsTheSameRun) {
    Scene kept, reopened;
    crowd(kept.w(), 4);
    // crowd leaves the World paused with the painting input on. In a paused World the ticks only
    // draw and clear marks, so without this line the two runs would agree without having simulated
    // anything.
    kept.w().paused = 0;
    kept.w().state.painting = 0;
    // Thirty ticks before saving put the image in the middle of a run, with timers, marks and the
    // random seed no longer at the values crowd gave them.
    kept.run(30);
    ASSERT_EQ(decodeState(encodeState(kept.w()), reopened.w()), "");
    kept.run(60);
    reopened.run(60);
    EXPECT_TRUE(sameState(kept.w(), reopened.w()));
    // The surfaces are compared as well as the Worlds, because a tick draws what each cell held
    // when the sweep reached it, which the final cells alone do not show.
    EXPECT_EQ(std::memcmp(kept.surface.bytes(), reopened.surface.bytes(),
                          static_cast<size_t>(kept.surface.pitch()) * kept.surface.height()),
              0);
}

TEST(StateImage, TheSurfacesEdgeThatNoTickDrawsComesBackAndOnlyOnASurfaceOfItsSize) {
    Scene saved;
    saved.run(1);
    SurfaceMemory m;
    ASSERT_TRUE(saved.surface.lock(m));
    const auto put = [&](int32_t x, int32_t y, uint32_t value) {
        std::memcpy(m.address + static_cast<std::ptrdiff_t>(y) * m.pitch + x * 4, &value, 4);
    };
    // Three corners of the 425 × 305 surface, all in row 0 or column 0, which the sweep never
    // draws. Each gets its own colour, so swapped or shifted edge pixels would show.
    put(0, 0, 0x123456);
    put(424, 0, 0xFFFFFF);
    put(0, 304, 0x0000FF);
    put(5, 5, 0xABCDEF); // drawn again by the next tick: not kept
    saved.surface.unlock();
    const std::vector<uint8_t> image = encodeState(saved.w(), 0, &saved.surface);
    Scene opened;
    ASSERT_EQ(decodeState(image, opened.w(), nullptr, &opened.surface), "");
    EXPECT_EQ(opened.surface.pixel(0, 0), 0x123456u);
    EXPECT_EQ(opened.surface.pixel(424, 0), 0xFFFFFFu);
    EXPECT_EQ(opened.surface.pixel(0, 304), 0x0000FFu);
    // The inner pixel stays black after decoding because the image carries only the edge. The
    // ticks below redraw it on both surfaces, and only then can the whole surfaces be equal.
    EXPECT_EQ(opened.surface.pixel(5, 5), 0u);
    saved.run(2);
    opened.run(2);
    EXPECT_EQ(std::memcmp(saved.surface.bytes(), opened.surface.bytes(),
                          static_cast<size_t>(saved.surface.pitch()) * saved.surface.height()),
              0);
    // Without an edge of its size in the image, the edge is made black, as on a new surface.
    MemorySurface other(100, 50);
    // Green everywhere tells the two outcomes apart: an edge pixel that turns black was written by
    // the decoder, and (1, 1) staying green shows that the inside was left alone.
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            const uint32_t green = 0x00FF00;
            std::memcpy(other.bytes() + static_cast<std::ptrdiff_t>(y) * other.pitch() + x * 4, &green, 4);
        }
    ASSERT_EQ(decodeState(image, opened.w(), nullptr, &other), "");
    EXPECT_EQ(other.pixel(0, 0), 0u);
    EXPECT_EQ(other.pixel(0, 49), 0u);
    EXPECT_EQ(other.pixel(99, 0), 0u);
    EXPECT_EQ(other.pixel(1, 1), 0x00FF00u);
}

TEST(StateImage, AnEmptyFieldIsAFewHundredBytesBesideItsRules) {
    Scene s;
    // The rules are part of the image, so their size is added to the bound instead of being
    // counted against the field. The grid has 1001 × 1001 cells, over a million, so 200 bytes
    // suffice only while equal cells are stored as runs.
    EXPECT_LT(encodeState(s.w()).size(), 200u + encodeRules(s.w()).size());
}

// Where the values of the head lie in the image.
constexpr size_t kVersionAt = 4, kWidthAt = 8, kPausedAt = 32, kRightButtonAt = 34, kPrefixAt = 35,
                 kSelectedAt = 40, kBrushAt = 44, kRainAt = 48, kSizesAt = 60, kEdgeAt = 88;

// Overwrites four bytes in place, low byte first: 1002 becomes EA 03 00 00. The length of the
// image stays as it was, and at + 3 must already lie inside it.
void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Each case sets exactly one of the two functions and leaves the other null; the test calls
// whichever is set.
struct BadImage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil; // made from a good image of a small field
    std::function<void(World&)> spoilWorld;           // or from a World holding a value it may not
    const char* message;                              // a part of the message
};

TEST(StateImage, BadBytesAreRefusedWithTheirFaultAndTheWorldUntouched) {
    const BadImage cases[] = {
        {"empty", [](auto& b) { b.clear(); }, nullptr, "chybí značka GXST"},
        {"wrong magic", [](auto& b) { b[3] = 'X'; }, nullptr, "chybí značka GXST"},
        {"cut in the version", [](auto& b) { b.resize(6); }, nullptr, "končí předčasně, po 6 bajtech"},
        {"cut in the head", [](auto& b) { b.resize(40); }, nullptr, "končí předčasně, po 40 bajtech"},
        {"newer version", [](auto& b) { putU32(b, kVersionAt, 3); }, nullptr, "novější verze"},
        {"version 0", [](auto& b) { putU32(b, kVersionAt, 0); }, nullptr, "neznámá verze stavu 0"},
        {"absurd width", [](auto& b) { putU32(b, kWidthAt, 4000000000u); }, nullptr,
         "rozměry 4000000000 × 1001"},
        {"pause 2", [](auto& b) { b[kPausedAt] = 2; }, nullptr, "pauza 2 není 0 ani 1"},
        {"right button 9", [](auto& b) { b[kRightButtonAt] = 9; }, nullptr, "pravé tlačítko 9 není 0 ani 1"},
        {"unknown prefix", [](auto& b) { b[kPrefixAt] = 2; }, nullptr, "předpona snímkové frekvence 2"},
        {"material 101 picked", [](auto& b) { putU32(b, kSelectedAt, 101); }, nullptr,
         "vybraný materiál 101 je mimo rozsah 0..100"},
        {"brush -1", [](auto& b) { putU32(b, kBrushAt, 0xFFFFFFFFu); }, nullptr,
         "velikost štětce -1 je mimo rozsah 0..36"},
        {"rain 51", [](auto& b) { putU32(b, kRainAt, 51); }, nullptr, "padavost 51 je mimo rozsah 0..50"},
        {"an edge wider than the grid", [](auto& b) { putU32(b, kEdgeAt, 1002); }, nullptr,
         "okraj plochy má rozměry 1002 × 0"},
        {"an edge cut short",
         [](auto& b) {
             // 1000 × 1000 is within the permitted size, unlike the 1002 above, so the dimensions
             // pass and the fault has to be found while reading the edge itself, for which the
             // image holds no pixels.
             putU32(b, kEdgeAt, 1000);
             putU32(b, kEdgeAt + 4, 1000);
         },
         nullptr, "v okraji plochy"},
        {"planes cut short", [](auto& b) { b.pop_back(); }, nullptr, "končí předčasně: vrstvy"},
        {"a byte too many", [](auto& b) { b.push_back(0); }, nullptr, "za daty stavu je 1 nadbytečný bajt"},
        {"two bytes too many", [](auto& b) { b.insert(b.end(), 2, 0); }, nullptr,
         "za daty stavu jsou 2 nadbytečné bajty"},
        {"five bytes too many", [](auto& b) { b.insert(b.end(), 5, 0); }, nullptr,
         "za daty stavu je 5 nadbytečných bajtů"},
        {"planes shifted",
         [](auto& b) {
             // One byte is moved from the second plane's size to the first's. The sum stays the
             // same, so a check of the total length cannot catch it and the planes themselves must
             // be found wrong.
             uint32_t first = 0;
             std::memcpy(&first, &b[kSizesAt], 4);
             putU32(b, kSizesAt, first + 1);
             uint32_t second = 0;
             std::memcpy(&second, &b[kSizesAt + 4], 4);
             putU32(b, kSizesAt + 4, second - 1);
         },
         nullptr, "vrstva"},
        {"a run past the end",
         [](auto& b) {
             // The first run of the materials (the empty column 0) made ten times longer.
             b.insert(b.begin() + 96, {0xFF});
             b[97] |= 0x80;
             // The inserted byte makes the plane one longer, so its size is raised to match.
             // Otherwise the length of the image would be at fault and not the run.
             uint32_t first = 0;
             std::memcpy(&first, &b[kSizesAt], 4);
             putU32(b, kSizesAt, first + 1);
         },
         nullptr, "vrstva „materiál“"},
        {"material 101 in a cell", nullptr, [](World& w) { w.cell(5, 7).material = 101; },
         "buňka (5, 7): materiál 101 je mimo rozsah 0..100"},
        {"material -1 in a cell", nullptr, [](World& w) { w.cell(kGridLast, kGridLast).material = -1; },
         "buňka (1000, 1000): materiál -1"},
        {"moved mark 2", nullptr, [](World& w) { w.cell(3, 0).moved = 2; }, "buňka (3, 0): značka pohybu 2"},
        {"product 200", nullptr, [](World& w) { w.cell(0, 9).product = 200; }, "buňka (0, 9): produkt 200"},
        {"burning -5", nullptr, [](World& w) { w.cell(400, 300).burning = -5; },
         "buňka (400, 300): hořící materiál -5"},
    };
    Scene small;
    small.fill(5, 5, 50, 60, 2);
    small.w().cell(8, 8).timer = -7;
    const std::vector<uint8_t> good = encodeState(small.w());
    Scene target;
    // crowd gives equal Worlds for equal seeds, so before is a reference copy of target that no
    // decoding ever touches.
    crowd(target.w(), 5);
    Scene before;
    crowd(before.w(), 5);
    // All cases share one target, so a refusal that changed it would fail its own comparison and
    // also those after it.
    for (const BadImage& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        if (c.spoil) c.spoil(bytes);
        // The encoder writes what the World holds without refusing it, which is how a well-formed
        // image with a forbidden value is made. The good bytes are then replaced whole.
        if (c.spoilWorld) {
            Scene bad;
            bad.fill(5, 5, 50, 60, 2);
            c.spoilWorld(bad.w());
            bytes = encodeState(bad.w());
        }
        // A marker value: a refused image must leave the caller's tick count alone too.
        uint64_t ticks = 77;
        const std::string fault = decodeState(bytes, target.w(), &ticks);
        EXPECT_NE(fault.find(c.message), std::string::npos) << fault;
        // Checking without opening must give the same text as opening, so a caller may test an
        // image first and rely on the answer.
        EXPECT_EQ(checkState(bytes, target.w()), fault);
        EXPECT_EQ(ticks, 77u);
        EXPECT_TRUE(sameState(target.w(), before.w()));
    }
}

// Every length from 0 to one byte short of the whole is tried on the same target. Cell (5, 5)
// holds material 7 in the image, so finding it still empty at the end shows that no shortened
// image was partly applied.
TEST(StateImage, TheTruncationsOfAGoodImageAreAllRefused) {
    Scene small;
    small.fill(5, 5, 9, 9, 7);
    const std::vector<uint8_t> good = encodeState(small.w());
    Scene target;
    for (size_t length = 0; length < good.size(); ++length) {
        const std::string fault = decodeState(std::span(good.data(), length), target.w());
        EXPECT_FALSE(fault.empty()) << length;
    }
    EXPECT_EQ(target.w().cell(5, 5).material, 0);
}

} // namespace
} // namespace granulix::testing
