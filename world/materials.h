// The material numbers of the built-in catalogue, by name.
#pragma once

#include <cstdint>

namespace granulix {

// A material's number is its place in the catalogue, and it is what a cell holds. Players meet the
// numbers in scene scripts, which name materials by number, so a number never changes meaning. Several
// materials share a Czech name on screen ("Efekt", "Dýmovnice", "Vosk"...); the names here tell them
// apart by what they do. Unscoped, so the names are the plain ints the World's fields hold.
enum Material : int32_t {
    kEmpty = 0, // empty space, never registered
    kWall = 1,
    kSand = 2,
    kOil = 3,
    kFire = 4,
    kPropane = 5,
    kBurntPropane = 6, // what burnt propane leaves: sinks and fades
    kWater = 7,
    kGreenSmokeBomb = 8,
    kGreenSmoke = 9,
    kPlant = 10,
    kCloud = 11, // rains the material its cell holds
    kNapalm = 12,
    kRedSmoke = 13, // also what burnt napalm leaves
    kRedSmokeBomb = 14,
    kGunpowder = 15,
    kYellowSmokeBomb = 16,
    kYellowSmoke = 17,
    kPurpleSmokeBomb = 18,
    kPurpleSmoke = 19,
    kBlueSmokeBomb = 20,
    kBlueSmoke = 21,
    kGreySmokeBomb = 22,
    kGreySmoke = 23,
    kWhiteWax = 24,       // solid
    kMoltenWhiteWax = 25, // what burnt white wax leaves; sets again
    kRedWax = 26,         // solid
    kMoltenRedWax = 27,
    kSmallExplosion = 28, // rings of fire from radius 100
    kDynamite = 29,
    kAcid = 30,
    kCrumblingWall = 31, // wall eaten by acid or the virus: vanishes
    kDyingPlant = 32,    // plant eaten by acid: vanishes
    kFuse = 33,
    kDissolvingWhiteWax = 34, // solid wax eaten by acid: vanishes
    kDissolvingRedWax = 35,
    kVirus = 36, // falls and flows
    kStaticVirus = 37,
    kFadingCloud = 38,     // cloud eaten by acid or the virus: vanishes
    kMediumExplosion = 39, // rings of fire from radius 200
    kC4 = 40,
    kAntiVirus = 41,
    kLargeExplosion = 42, // rings of fire from radius 300
    kWhitePhosphorus = 43,
    kPhosphorusVapour = 44, // what burnt white phosphorus leaves; settles as red phosphorus
    kRedPhosphorus = 45,
    kReactingPhosphorus = 46, // red phosphorus that met napalm: spreads, then sets as Semtex
    kSemtex = 47,
    kOxygen = 48,
    kFirework = 49,
    kFireworkRocket = 50, // what a burnt firework leaves: rises, then bursts
    kConcrete = 51,
    kSieve = 52, // static, but lets heavier moving materials through
    kPoison = 53,
    kFoulWater = 54,
    kPeat = 55,
    kSeed = 56,
    kSproutingSeed = 57, // seed that met peat: turns the peat into a seedbed, then catches fire
    kSeedbed = 58,       // peat that a sprouting seed took: burns slowly, sending up shoots
    kShoot = 59,         // rises, then becomes plant
    kSpirit = 60,
    kArmour = 61, // explosion rings leave it in place
    kSteam = 62,
    kCorrodedFuse = 99, // fuse eaten by acid; never registered, so black, nameless and static
};

inline constexpr int32_t kLastBuiltInMaterial = kSteam;

} // namespace granulix
