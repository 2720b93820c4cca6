#include "world/rings.h"

#include "world/helpers.h"

#include <algorithm>
#include <vector>

namespace granulix {

namespace {

struct RingTable {
    std::vector<RingOffset> offsets;
    std::vector<size_t> start; // ring r occupies offsets[start[r], start[r + 1])

    std::span<const RingOffset> ring(size_t r) const {
        return {offsets.data() + start[r], start[r + 1] - start[r]};
    }
};

// Appends the distinct offsets of one ring, sorted so a ring is written column by column.
void appendRing(RingTable& table, int32_t radius, int32_t angleStep) {
    // Sorted as single numbers ordered like (dx, dy): the explosion table sorts 321 rings of 361 points
    // as the program starts.
    const auto key = [](int64_t dx, int64_t dy) {
        return static_cast<uint32_t>(dx + 0x8000) << 16 | static_cast<uint32_t>(dy + 0x8000);
    };
    std::vector<uint32_t> keys;
    keys.reserve(static_cast<size_t>(360 / angleStep + 1));
    for (int32_t angle = 0; angle <= 360; angle += angleStep) {
        const GridPoint p = ringPoint(0, 0, angle, radius);
        keys.push_back(key(p.x, p.y));
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const uint32_t k : keys)
        table.offsets.push_back({static_cast<int16_t>(static_cast<int32_t>(k >> 16) - 0x8000),
                                 static_cast<int16_t>(static_cast<int32_t>(k & 0xFFFF) - 0x8000)});
    table.start.push_back(table.offsets.size());
}

const RingTable& explosionRings() {
    static const RingTable table = [] {
        RingTable t;
        t.start.push_back(0);
        for (int32_t r = 0; r <= kLargestTabledRing; ++r)
            appendRing(t, r, 1);
        return t;
    }();
    return table;
}

const RingTable& brushRings() {
    static const RingTable table = [] {
        RingTable t;
        t.start.push_back(0);
        appendRing(t, 0, 360); // ring 0 is not used by the brush; keeps indices equal to ring numbers
        for (int32_t ring = 1; ring <= kLargestBrushRing; ++ring)
            appendRing(t, ring, 360 / (10 * ring));
        return t;
    }();
    return table;
}

// Both tables are built as the program starts: built on first use, they would be allocated inside the
// first tick in which anything explodes and the first brush stamp, a pause of a few milliseconds where
// a tick and a stamp otherwise allocate nothing.
[[maybe_unused]] const bool kRingTablesBuilt = (explosionRings(), brushRings(), true);

} // namespace

std::span<const RingOffset> explosionRing(int32_t radius) {
    if (radius < 0 || radius > kLargestTabledRing) return {};
    return explosionRings().ring(static_cast<size_t>(radius));
}

std::span<const RingOffset> brushRing(int32_t ring) {
    if (ring < 1 || ring > kLargestBrushRing) return {};
    return brushRings().ring(static_cast<size_t>(ring));
}

} // namespace granulix
