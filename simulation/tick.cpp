#include "simulation/tick.h"

#include "simulation/cloud.h"
#include "simulation/explosion.h"
#include "simulation/fire.h"
#include "simulation/moves.h"
#include "simulation/reactions.h"
#include "simulation/swapper.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace granulix {

namespace {

// What a turn needs of the cell's material, taken when the sweep reaches the cell and kept for the
// whole turn even if a reaction or a decay changes the material meanwhile.
struct WorkingCopy {
    int32_t kind;
    uint32_t color;
    int32_t weight;
    const int32_t* reactionRow; // the material's row of the reaction table
    Motion motion;              // step = weight / 10, truncated toward zero
};

WorkingCopy workingCopy(const World& world, int32_t m) {
    const Tsur& record = world.material(m);
    return {record.kind, record.color, record.weight, world.reactionRow(m),
            motionOf(record.weight / 10, record.flows != 0)};
}

// What one tick needs while it sweeps: the World, and the working copy of every material's record,
// taken once per tick (the catalogue never changes while the sweep runs) so a turn indexes a small
// plain array instead of the full records.
struct Sweep {
    World& world;
    std::array<WorkingCopy, kMaxMaterial + 2> copies; // the last entry stands for numbers outside 0..100
    // The same weights, packed for settling, and the stand-in's weight from 101 to 255 (see
    // screenedWeightOf).
    std::array<int32_t, 256> weights;
    int32_t widestSpan = 1; // the farthest any moving material's targets lie

    explicit Sweep(World& w) : world(w) {
        for (int32_t m = 0; m <= kMaxMaterial + 1; ++m) {
            copies[m] = workingCopy(w, m);
            if (copies[m].kind == kMoving) widestSpan = std::max(widestSpan, copies[m].motion.span);
        }
        for (size_t m = 0; m < weights.size(); ++m)
            weights[m] = copies[materialEntry(static_cast<int32_t>(m))].weight;
    }
    const WorkingCopy& copyOf(int32_t m) const { return copies[materialEntry(m)]; }
    int32_t weightOf(int32_t m) const { return weights[materialEntry(m)]; }
    // The weight of a number the turn has already found within 0..100: indexing by its low byte takes no
    // clamp, and stays inside the table whatever the number.
    int32_t screenedWeightOf(int32_t m) const { return weights[static_cast<uint8_t>(m)]; }
};

// The kinds that are rare in a field, each out of line on its own, so that neither the path of moving
// cells nor the turn of one rare kind pays for the registers of another.
[[gnu::noinline]] void swapperTurn(World& world, int32_t x, int32_t y, int32_t step) {
    swapperStep(world, x, y, step);
}
[[gnu::noinline]] void explosionTurn(World& world, int32_t x, int32_t y) {
    explosionStep(world, x, y);
}
[[gnu::noinline]] void cloudTurn(World& world, int32_t x, int32_t y) {
    cloudStep(world, x, y);
}
[[gnu::noinline]] void fireTurn(World& world, int32_t x, int32_t y) {
    fireStep(world, x, y); // only acts if the cell now holds fire
}
[[gnu::noinline]] void burningTurn(World& world, Cell& fire, int32_t x, int32_t y) {
    burn(world, fire, x, y);
}

void rareKindTurn(World& world, int32_t kind, int32_t step, int32_t x, int32_t y) {
    switch (kind) {
    case kSwapping:
        return swapperTurn(world, x, y, step);
    case kExploding:
        return explosionTurn(world, x, y);
    case kRaining:
        return cloudTurn(world, x, y);
    default:
        return fireTurn(world, x, y);
    }
}

// The whole turn of a cell that holds a material and was not marked: it reacts, then acts.
// `self` is the working copy of the material the cell holds as its turn begins: the behaviour is that
// material's even if a reaction changes it.
[[gnu::noinline]] void fullCellTurn(const Sweep& sweep, const WorkingCopy& self, Cell& cell, int32_t x,
                                    int32_t y) {
    World& world = sweep.world;
    reactionPassAt(world, cell, self.reactionRow);

    if (self.kind == kMoving || self.kind == kDecaying) {
        if (self.kind == kDecaying) decayStep(world, cell);
        const auto weightOf = [&sweep](int32_t m) { return sweep.weightOf(m); };
        moveCellAt(world, weightOf, cell, x, y, self.motion);
    } else if (self.kind != kStatic || sweep.copyOf(cell.material).kind == kBurning) {
        // A static cell only has something to do when a reaction has just set it on fire.
        rareKindTurn(world, self.kind, self.motion.step, x, y);
    }
}

// Where a cell of the World's grid lies, from its address. The moving turn is handed only the cell, so
// the sweep's call carries two values less, and only the paths that need the position work it out.
struct Position {
    int32_t x;
    int32_t y;
};
Position positionOf(const World& world, const Cell& cell) {
    const auto index = static_cast<size_t>(&cell - world.cells.data());
    return {static_cast<int32_t>(index / kGridSize), static_cast<int32_t>(index % kGridSize)};
}

// The turn of a moving cell. In most of them no neighbour reacts: their path is kept to the move
// alone, and the others go the whole way. With `kInside` the sweep has made sure that every target lies
// inside the grid.
template <bool kInside>
[[gnu::noinline]] void movingCellTurn(const WorkingCopy& self, Cell& cell, const Sweep& sweep) {
    if (reactionMayBeDue(cell, self.reactionRow)) [[unlikely]] {
        const Position at = positionOf(sweep.world, cell);
        return fullCellTurn(sweep, self, cell, at.x, at.y);
    }
    // Nothing reacted, so the cell still holds the material of `self`. Every number a move weighs is
    // that material's or the one below, which the screen has just read within 0..100.
    const auto weightOf = [&sweep](int32_t m) { return sweep.screenedWeightOf(m); };
    if constexpr (kInside) {
        const auto columnOf = [&sweep, &cell] { return positionOf(sweep.world, cell).x; };
        detail::moveInside(weightOf, self.weight, cell, columnOf, self.motion);
    } else {
        const Position at = positionOf(sweep.world, cell);
        moveCellAt(sweep.world, weightOf, self.weight, cell, at.x, at.y, self.motion);
    }
}

// The turn of a cell of any other kind. When no neighbour reacts the cell keeps its material through
// the turn: a static cell then has nothing to do, a fire goes straight to its burning, the rare kinds to
// their own turns, and a decaying cell (which decays, then moves) the whole way.
[[gnu::noinline]] void otherCellTurn(const Sweep& sweep, const WorkingCopy& self, Cell& cell, int32_t x,
                                     int32_t y) {
    if (reactionMayBeDue(cell, self.reactionRow)) [[unlikely]]
        return fullCellTurn(sweep, self, cell, x, y);
    switch (self.kind) {
    case kStatic:
        return;
    case kBurning:
        return burningTurn(sweep.world, cell, x, y);
    case kDecaying:
        return fullCellTurn(sweep, self, cell, x, y);
    default:
        return rareKindTurn(sweep.world, self.kind, self.motion.step, x, y);
    }
}

// The turn of one cell: draw the material it holds now, before anything in the turn changes it; a cell
// filled or changed earlier in this tick (or the last) rests this visit and loses its mark, as does
// empty space, and while the game is paused every cell rests. `draw` puts the cell's pixel; a cell that
// holds a material asks the memory for `ahead` (see fetchAheadOf), empty space asks for nothing.
template <bool kPaused, bool kInside, typename Draw>
[[gnu::always_inline]] inline void cellTurn(const Sweep& sweep, const Draw& draw, Cell& cell,
                                            const Cell* ahead, int32_t x, int32_t y) {
    const int32_t material = cell.material;
    if (material == 0) { // most of a field is empty: its path is kept shortest
        draw(0);
        // Only written when set, so a quiet field leaves its cells' memory clean.
        if (cell.moved != 0) cell.moved = 0;
        return;
    }
    __builtin_prefetch(ahead);
    const WorkingCopy& self = sweep.copyOf(material);
    draw(self.color);
    if (cell.moved != 0 || kPaused)
        cell.moved = 0;
    else if (self.kind == kMoving)
        movingCellTurn<kInside>(self, cell, sweep);
    else
        otherCellTurn(sweep, self, cell, x, y);
}

// The sweep asks the memory for the cells a few columns ahead of it, a few rows before it gets there:
// sideways moves of flowing materials reach as many columns ahead as their step (six for propane), and
// the fires of explosion rings six, into columns the tick has not touched yet, which would otherwise come
// from far memory one cell at a time.
constexpr int32_t kFetchColumnsAhead = 6;
constexpr int32_t kFetchRowsAhead = 16;

// Where the sweep of column `x` (whose row 0 is `top`) asks for its cells ahead: row y + kFetchRowsAhead
// of the column kFetchColumnsAhead to the right is ahead[y]. Near the grid's right edge, where that
// column and the one after it do not both exist, the cell being swept stands in, so every address
// asked for lies inside the grid.
const Cell* fetchAheadOf(const Cell* top, int32_t x) {
    return x + kFetchColumnsAhead + 1 <= kGridLast ? top + kFetchColumnsAhead * kGridSize + kFetchRowsAhead
                                                   : top;
}

// Sweeps the drawn rows from `y` up to `end` of one column, drawing through the pixel address without a
// check per pixel.
template <bool kPaused, bool kInside>
[[gnu::always_inline]] inline void sweepDrawnRows(const Sweep& sweep, const PixelColumn& column, Cell* top,
                                                  const Cell* ahead, int32_t x, int32_t& y, int32_t end) {
    for (; y < end; ++y) {
        uint8_t* const pixel = column.top + y * column.pitch;
        cellTurn<kPaused, kInside>(
            sweep, [pixel](uint32_t value) { std::memcpy(pixel, &value, 4); }, top[y], ahead + y, x, y);
    }
}

// Sweeps the columns 1..width-1 top to bottom, rows 1 to the sink row. Made once for running and once
// for paused, so the loop carries one value less across every turn.
template <bool kPaused>
void sweepColumns(const Sweep& sweep, const Turbopixels& pixels, int32_t width, int32_t sinkRow) {
    const int32_t span = sweep.widestSpan;
    for (int32_t x = 1; x <= width - 1; ++x) {
        const PixelColumn column = pixelColumn(pixels, x);
        Cell* const top = &sweep.world.cell(x, 0);
        // The rows on the surface are drawn without a check per pixel; the rows below it (the last
        // one and the sink row, normally) are swept all the same.
        const int32_t drawnEnd = std::clamp(column.rows, 1, sinkRow);
        // Moving cells at least the widest span away from every edge of the grid need no edge checks:
        // the drawn rows from insideBegin up to insideEnd, in the columns far enough from the sides.
        const bool columnInside = span <= x && x <= kGridLast - span;
        const int32_t insideBegin = columnInside ? std::clamp(span, 1, drawnEnd) : drawnEnd;
        const int32_t insideEnd =
            columnInside ? std::clamp(kGridLast - span + 1, insideBegin, drawnEnd) : drawnEnd;
        const Cell* const ahead = fetchAheadOf(top, x);
        int32_t y = 1;
        sweepDrawnRows<kPaused, false>(sweep, column, top, ahead, x, y, insideBegin);
        sweepDrawnRows<kPaused, true>(sweep, column, top, ahead, x, y, insideEnd);
        sweepDrawnRows<kPaused, false>(sweep, column, top, ahead, x, y, drawnEnd);
        // The few rows left ask for nothing ahead: each names its own cell.
        for (; y < sinkRow; ++y)
            cellTurn<kPaused, false>(
                sweep, [](uint32_t) {}, top[y], &top[y], x, y);
        // Whatever reaches the sink row is gone at its visit.
        top[sinkRow].material = 0;
        cellTurn<kPaused, false>(
            sweep, [&column, sinkRow](uint32_t value) { column.draw(sinkRow, value); }, top[sinkRow],
            &top[sinkRow], x, sinkRow);
    }
}

} // namespace

void tick(World& world, DrawingSurface& surface, Turbopixels& pixels) {
    lockSurface(pixels, surface);

    // The sweep and its neighbour reads stay inside the grid: columns up to W, rows up to H + 2.
    const int32_t width = std::clamp(surface.width(), 0, kGridLast);
    const int32_t height = std::clamp(surface.height(), 0, kGridLast - 2);
    const int32_t sinkRow = height + 1;

    const Sweep sweep(world);
    if (world.paused != 0)
        sweepColumns<true>(sweep, pixels, width, sinkRow);
    else
        sweepColumns<false>(sweep, pixels, width, sinkRow);

    unlockSurface(pixels);
    surface.present();
}

std::string frameRateLabel(const World& world, int framesPerSecond) {
    return world.fpsPrefix + std::to_string(framesPerSecond);
}

} // namespace granulix
