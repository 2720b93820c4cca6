// Rings of cells as explosions and the brush lay them, precomputed: each ring is the set of distinct
// offsets that its whole-degree points round to. Every point of a ring is written with the same values,
// so writing each distinct cell once, in any order, leaves exactly what writing every point would.
#pragma once

#include <cstdint>
#include <span>

namespace granulix {

struct RingOffset {
    int16_t dx;
    int16_t dy;
};

// Explosion rings are precomputed up to this radius: beyond the catalogue's largest (300, plus one).
inline constexpr int32_t kLargestTabledRing = 320;

// The distinct offsets of ringPoint(0, 0, a, radius) for a = 0..360; empty for radii outside
// 0..kLargestTabledRing (callers evaluate those point by point).
std::span<const RingOffset> explosionRing(int32_t radius);

// The brush's rings: ring i steps its angles by 360 div (10 x i), which is 0 beyond ring 36.
inline constexpr int32_t kLargestBrushRing = 36;

// The distinct offsets of brush ring `ring` (1..36), whose angles run 0, s, 2s, ... up to 360 with
// s = 360 div (10 x ring); empty outside 1..36.
std::span<const RingOffset> brushRing(int32_t ring);

} // namespace granulix
