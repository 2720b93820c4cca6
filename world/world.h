// The World: every piece of state the simulation works on, as plain data.
#pragma once

#include "world/materials.h"
#include "world/zeroed_grid.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace granulix {

inline constexpr int32_t kMaxMaterial = 100; // material numbers run 0..100; 0 is empty space
inline constexpr int32_t kGridSize = 1001;   // the cell grid is 1001 x 1001, indices 0..1000
inline constexpr int32_t kGridLast = kGridSize - 1;

// Behaviour classes of a material. The numbers are part of saved files: never renumber them.
enum Kind : int32_t {
    kStatic = 0,
    kMoving = 1,
    kBurning = 2,
    kDecaying = 3,
    kRaining = 4,
    kSwapping = 5,
    kExploding = 6,
};
inline constexpr int32_t kLastKind = kExploding;

// Whether `value` is one of Kind's enumerators. A catalogue is plain data anyone can write, so a record
// may hold any other number; the tick turns such a material as a static one, a file may not carry it.
inline constexpr bool isKind(int32_t value) {
    return value >= kStatic && value <= kLastKind;
}

// One material record of the catalogue.
struct Tsur {
    Kind kind = kStatic;
    int32_t timer = 0;
    int32_t weight = 0;
    uint8_t flows = 0;
    uint32_t color = 0;
    int32_t reach = 0;
    int32_t burnTime = 0;
    int32_t emitMaterial = 0;
    int32_t emitInterval = 0;
    int32_t product = 0;
    std::string name;

    bool operator==(const Tsur&) const = default;
};

// The catalogue: a record for every material number 0..100, and the all-zero stand-in past them, see
// World::material().
using Catalogue = std::array<Tsur, kMaxMaterial + 2>;

// The world-state record: the catalogue and how many materials it holds, and the input state that the
// window writes and the brush and the clouds read.
struct Tallsur {
    Catalogue catalogue{};
    int32_t count = 0;
    int32_t selectedMaterial = 0;
    int32_t brushRadius = 0;
    uint8_t painting = 0;
    uint8_t rightButton = 0;
    int32_t rainThreshold = 0;
};

struct Cell {
    int32_t material = 0;
    int32_t timer = 0;
    uint8_t moved = 0;
    int32_t reach = 0;
    int32_t product = 0;
    int32_t burning = 0;

    bool operator==(const Cell&) const = default;
};

inline constexpr size_t kGridCells = size_t{kGridSize} * kGridSize;
inline constexpr size_t kReactionRowLength = kMaxMaterial + 2;
// R[self][neighbour], a row per self material: see World::reactions.
using ReactionTable = std::array<int32_t, kReactionRowLength * kReactionRowLength>;

// Where a material number's entry lies in the tables indexed by material (the catalogue, the rows and
// columns of the reaction table, the tick's working copies): its own for 0..100, and the stand-in
// entry past them for any other number. A cell can only hold 0..100, but the grids are plain data
// anyone can write.
inline uint32_t materialEntry(int32_t m) {
    return std::min(static_cast<uint32_t>(m), static_cast<uint32_t>(kMaxMaterial + 1));
}

// Everything lives in arrays of a fixed size, made with the World; nothing in it is allocated again.
// Grids are stored column by column, matching the sweep.
struct World {
    Tallsur state;
    ZeroedGrid<Cell, kGridCells> cells;
    // R[self][neighbour], a row per self material, written only through setReaction. One more row and
    // column than there are materials, both all zero: the row that numbers outside 0..100 react by, and
    // the column they are read from as neighbours.
    ReactionTable reactions{};
    ZeroedGrid<int32_t, kGridCells> emission;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    uint8_t paused = 0;
    std::string fpsPrefix;
    uint32_t randomSeed = 0;

    Cell& cell(int32_t x, int32_t y) { return cells[static_cast<size_t>(x) * kGridSize + y]; }
    const Cell& cell(int32_t x, int32_t y) const { return cells[static_cast<size_t>(x) * kGridSize + y]; }
    int32_t& emissionAt(int32_t x, int32_t y) { return emission[static_cast<size_t>(x) * kGridSize + y]; }
    int32_t emissionAt(int32_t x, int32_t y) const {
        return emission[static_cast<size_t>(x) * kGridSize + y];
    }

    // The catalogue record of a material number; a number outside 0..100 reads as a never-registered
    // material.
    const Tsur& material(int32_t m) const { return state.catalogue[materialEntry(m)]; }
    // The row R[self][...]: read it with reactionIn. A number outside 0..100 gets the all-zero row.
    const int32_t* reactionRow(int32_t self) const {
        return reactions.data() + size_t{materialEntry(self)} * kReactionRowLength;
    }
    // R[self][neighbour]; numbers outside 0..100 take part in no reaction.
    int32_t reaction(int32_t self, int32_t neighbour) const;
};

// What a row of R holds for a neighbour; a neighbour outside 0..100 reads the all-zero last column.
inline int32_t reactionIn(const int32_t* row, int32_t neighbour) {
    return row[materialEntry(neighbour)];
}

inline int32_t World::reaction(int32_t self, int32_t neighbour) const {
    return reactionIn(reactionRow(self), neighbour);
}

// The cell `dx` columns and `dy` rows from `cell`, a cell of a World's grid; the caller makes sure that
// one lies inside the grid too.
inline Cell& cellBeside(Cell& cell, std::ptrdiff_t dx, std::ptrdiff_t dy) {
    return (&cell)[dx * kGridSize + dy];
}
inline const Cell& cellBeside(const Cell& cell, std::ptrdiff_t dx, std::ptrdiff_t dy) {
    return (&cell)[dx * kGridSize + dy];
}

inline bool insideGrid(int64_t x, int64_t y) {
    return x >= 0 && x <= kGridLast && y >= 0 && y <= kGridLast;
}

// Inside the grid past its first column and row (1..1000 both ways): where the rings of a brush stamp
// and of an explosion write, and where the read-out names a material.
inline bool insideField(int64_t x, int64_t y) {
    return x >= 1 && x <= kGridLast && y >= 1 && y <= kGridLast;
}

// Whether x and y both lie within lowest..lowest + room, tested at once: their distances from `lowest`
// taken unsigned (a point below it wraps to a huge distance), joined by a bitwise or, which is at least
// either of them. It may refuse a point that does lie within, never pass one that does not; the
// callers send a refused point their general way, which gives the same result.
inline bool bothWithin(int32_t x, int32_t y, int32_t lowest, uint32_t room) {
    return (static_cast<uint32_t>(x - lowest) | static_cast<uint32_t>(y - lowest)) <= room;
}

// A cell newly given a material, as the brush paints it and a cloud drops its rain: the material with
// the catalogue timer and reach of its record. The cell's other fields stay as they were.
inline void placeMaterial(Cell& cell, int32_t material, const Tsur& record) {
    cell.material = material;
    cell.timer = record.timer;
    cell.reach = record.reach;
}

// Timers and countdowns are 32-bit counters that wrap around like the machine's registers; doing the
// arithmetic unsigned keeps C++ clear of signed overflow.
inline int32_t wrapAdd(int32_t value, int32_t delta) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
}
inline int32_t wrapDecrement(int32_t value) {
    return wrapAdd(value, -1);
}

// Catalogue operations (used at start-up), on a World or on its catalogue record and reaction table alone.
void registerMaterial(Tallsur& state, const std::string& name, int32_t kind, uint32_t color, int32_t timer,
                      int32_t weight, bool flows, int32_t burnTime, int32_t reach, int32_t product);
void setEmission(Tallsur& state, int32_t material, int32_t emitMaterial, int32_t emitInterval);
void setReaction(ReactionTable& reactions, int32_t self, int32_t neighbour, int32_t result);
inline void registerMaterial(World& world, const std::string& name, int32_t kind, uint32_t color,
                             int32_t timer, int32_t weight, bool flows, int32_t burnTime, int32_t reach,
                             int32_t product) {
    registerMaterial(world.state, name, kind, color, timer, weight, flows, burnTime, reach, product);
}
inline void setEmission(World& world, int32_t material, int32_t emitMaterial, int32_t emitInterval) {
    setEmission(world.state, material, emitMaterial, emitInterval);
}
inline void setReaction(World& world, int32_t self, int32_t neighbour, int32_t result) {
    setReaction(world.reactions, self, neighbour, result);
}

} // namespace granulix
