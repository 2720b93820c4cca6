#include "world/rings.h"

#include "world/helpers.h"

#include <algorithm>
#include <array>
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
    std::vector<RingOffset> points;
    for (int32_t angle = 0; angle <= 360; angle += angleStep) {
        const GridPoint p = ringPoint(0, 0, angle, radius);
        points.push_back({static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)});
    }
    const auto key = [](RingOffset o) { return std::pair{o.dx, o.dy}; };
    std::sort(points.begin(), points.end(), [&](RingOffset a, RingOffset b) { return key(a) < key(b); });
    points.erase(std::unique(points.begin(), points.end(),
                             [&](RingOffset a, RingOffset b) { return key(a) == key(b); }),
                 points.end());
    table.offsets.insert(table.offsets.end(), points.begin(), points.end());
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
