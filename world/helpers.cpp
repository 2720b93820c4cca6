#include "world/helpers.h"

#include <array>
#include <cmath>
#include <numbers>

namespace granulix {

uint32_t makeColor(int32_t red, int32_t green, int32_t blue) {
    const auto low8 = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFFu; };
    return low8(red) << 16 | low8(green) << 8 | low8(blue);
}

int32_t signOf(int32_t a, int32_t b) {
    if (b == 0) return a;
    // |INT32_MIN| does not fit; it keeps its own bit pattern, as the machine's negation would.
    const int32_t magnitude = a < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a;
    return b > 0 ? magnitude : static_cast<int32_t>(0u - static_cast<uint32_t>(magnitude));
}

namespace {

// Sine and cosine per whole degree, computed once with exactly the expression a point would use, so
// the table gives the same points as calling sin and cos every time.
struct TrigTable {
    std::array<double, 361> sine{}; // 0..360: rings and brushes visit 360 too
    std::array<double, 361> cosine{};
    TrigTable() {
        for (int a = 0; a <= 360; ++a) {
            const double radians = a * std::numbers::pi / 180.0;
            sine[a] = std::sin(radians);
            cosine[a] = std::cos(radians);
        }
    }
};

const TrigTable& trig() {
    static const TrigTable table;
    return table;
}

// Whole degrees outside 0..360 evaluated directly, to stay exact for any angle a caller passes.
double sineOf(int32_t a) {
    if (a >= 0 && a <= 360) return trig().sine[a];
    return std::sin(a * std::numbers::pi / 180.0);
}
double cosineOf(int32_t a) {
    if (a >= 0 && a <= 360) return trig().cosine[a];
    return std::cos(a * std::numbers::pi / 180.0);
}

} // namespace

GridPoint ringPoint(int32_t cx, int32_t cy, int32_t a, int32_t r) {
    // nearbyint rounds in the default mode, to nearest with halves to even; |product| <= 2^31 fits int64.
    const auto dx = static_cast<int64_t>(std::nearbyint(sineOf(a) * r));
    const auto dy = static_cast<int64_t>(std::nearbyint(cosineOf(a) * r));
    return {cx + dx, cy + dy};
}

} // namespace granulix
