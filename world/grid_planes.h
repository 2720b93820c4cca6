// The cells and the emission countdowns of a World as seven planes of runs: each field of every cell
// (material, timer, moved mark, reach, product, burning material) and the emission countdown, in the
// grids' own order (column by column, top to bottom), each plane a sequence of runs of one value. A
// field at rest is mostly long runs (empty space, a heap of one material with its catalogue timer),
// so the planes are small; they are what the state image (state_image.h) and the undo history keep.
// A timer is coded as its difference from the catalogue's for the cell's material: most cells hold
// just that, and the plane shrinks to long runs of 0 (a reach, which stays with its place when the
// material moves on, is not). Planes are therefore read with
// the catalogue they were made with: a state image carries it (world/rules.h).
#pragma once

#include "world/world.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace granulix {

inline constexpr size_t kPlaneCount = 7;

// The planes, in their order.
enum Plane : uint32_t {
    kPlaneMaterial,
    kPlaneTimer,
    kPlaneMoved,
    kPlaneReach,
    kPlaneProduct,
    kPlaneBurning,
    kPlaneEmission,
};

// The coded planes: the bytes of each plane one after the other, and where each ends.
struct GridPlanes {
    std::vector<uint8_t> bytes;
    std::array<uint32_t, kPlaneCount> sizes{};

    size_t memory() const { return bytes.capacity(); }
};

// The planes of `world`'s grids.
GridPlanes codePlanes(const World& world);

// Value by value, `a` XOR `b`: what changed between two states, and from that and either state the
// other one again (the undo history keeps its older states that way). Works on the runs alone, without
// going through the grids.
GridPlanes xorPlanes(const GridPlanes& a, const GridPlanes& b);

// Writes planes (as codePlanes makes them) into `world`'s grids. The planes must be whole
// and well formed: checkPlanes first when they come from outside.
void writePlanes(std::span<const uint8_t> bytes, const std::array<uint32_t, kPlaneCount>& sizes,
                 World& world);
inline void writePlanes(const GridPlanes& planes, World& world) {
    writePlanes(planes.bytes, planes.sizes, world);
}

// A mark of what the coding takes from the catalogue (every material's timer): planes are
// read only into a World whose mark is the same. State images of version 1 carry it.
uint64_t catalogueMark(const Catalogue& catalogue);

// Whether coded planes are well formed and every value is one its field may hold: a material,
// product or burning material in 0..100, a moved mark of 0 or 1, and exactly one value for every
// cell. Empty when they are; else a Czech message naming the plane and the cell.
std::string checkPlanes(std::span<const uint8_t> bytes, const std::array<uint32_t, kPlaneCount>& sizes);

} // namespace granulix
