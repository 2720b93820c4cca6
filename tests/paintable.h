// The materials the palette offers, by number: what the long runs paint.
#pragma once

#include <cstdint>

namespace granulix::testing {

inline constexpr int32_t kPaintable[] = {1,  2,  3,  4,  5,  7,  8,  10, 12, 14, 15, 16, 18, 20, 22, 24,
                                         26, 29, 30, 33, 36, 40, 41, 43, 48, 49, 51, 55, 56, 60, 61};

} // namespace granulix::testing
