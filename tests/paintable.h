// The materials the palette offers: what the long runs paint.
#pragma once

#include "world/materials.h"

#include <cstdint>

namespace granulix::testing {

// clang-format off
inline constexpr int32_t kPaintable[] = {
    kWall, kSand, kOil, kFire, kPropane, kWater, kGreenSmokeBomb, kPlant, kNapalm, kRedSmokeBomb, kGunpowder,
    kYellowSmokeBomb, kPurpleSmokeBomb, kBlueSmokeBomb, kGreySmokeBomb, kWhiteWax, kRedWax, kDynamite, kAcid,
    kFuse, kVirus, kC4, kAntiVirus, kWhitePhosphorus, kOxygen, kFirework, kConcrete, kPeat, kSeed, kSpirit,
    kArmour,
};
// clang-format on

} // namespace granulix::testing
