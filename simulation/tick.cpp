#include "simulation/tick.h"

#include "simulation/cloud.h"
#include "simulation/decay.h"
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
    Kind kind; // one of the enumerators: any other number turns as kStatic
    uint32_t color;
    const int32_t* reactionRow; // the material's row of the reaction table
    Motion motion;              // step = weight / 10, truncated toward zero
};

// What one tick needs while it sweeps: the World, and the working copy of every material's record,
// taken once per tick (the catalogue never changes while the sweep runs).
struct Sweep {
    World& world;
    std::array<WorkingCopy, kMaxMaterial + 2> copies; // the last entry stands for numbers outside 0..100
    ScreenedWeights weights;                          // for the moves that follow the reaction screen

    explicit Sweep(World& w) : world(w), weights(screenedWeights(w)) {
        for (int32_t m = 0; m <= kMaxMaterial + 1; ++m) {
            const Tsur& record = w.material(m);
            copies[m] = {isKind(record.kind) ? record.kind : kStatic, record.color, w.reactionRow(m),
                         motionOf(record.weight / 10, record.flows != 0)};
        }
    }
    const WorkingCopy& copyOf(int32_t m) const { return copies[materialEntry(m)]; }
};

// The move of a moving cell that nothing reacted with, out of line with the whole move inlined into
// it, so the sweep's loop saves no registers for it. The screen has read the number below within
// 0..100, and the cell still holds the material the turn began with, so the weights are screened ones.
[[gnu::noinline, gnu::flatten]] void justMove(const ScreenedWeights& weights, Cell& cell, int32_t x,
                                              int32_t y, const Motion& motion) {
    moveScreened(weights, cell, x, y, motion);
}

// The turn of `cell`, the cell at (x, y): it reacts with its neighbours, then acts as the material it
// held when its turn began (`self`), even if a reaction has changed it. Inlined into the visit (with
// the look of a fire into its cross): without both, 14 % more instructions on tick_busy, 9 % on
// tick_inferno.
[[gnu::always_inline]] inline void takeTurn(const Sweep& sweep, const WorkingCopy& self, Cell& cell,
                                            int32_t x, int32_t y) {
    // No neighbour can react with this moving cell, so it just moves: the turn of most cells in a busy
    // field. With the tries out of line and the screened weights: tick_busy −18 % instructions.
    if (self.kind == kMoving && !reactionMayBeDue(cell, self.reactionRow)) [[likely]]
        return justMove(sweep.weights, cell, x, y, self.motion);
    World& world = sweep.world;
    reactionPass(world, cell, self.reactionRow);
    // Moving cells are tested for first, before the table of the other kinds: tick_busy −11 %. No
    // default: a kind left out is a compiler warning.
    // clang-format off
    switch (self.kind) {
    [[likely]] case kMoving:
        return moveStep(world, cell, x, y, self.motion);
    // clang-format on
    case kDecaying:
        decayStep(world, cell);
        return moveStep(world, cell, x, y, self.motion);
    case kSwapping:
        return swapperStep(world, x, y, self.motion.step);
    case kExploding:
        return explosionStep(world, x, y);
    case kRaining:
        return cloudStep(world, x, y);
    case kStatic: // a static cell that a reaction has just set on fire burns
    case kBurning:
        return fireStep(world, x, y);
    }
}

// The visit of the sweep to `cell`, the cell at (x, y): draw the material it holds now, before anything
// in the turn changes it. A cell filled or changed earlier in this tick (or the last) rests this visit
// and loses its mark, as does empty space, and while the game is paused every cell rests. `draw` puts
// the cell's pixel; a cell that holds a material asks the memory for `ahead` (see fetchAheadOf), empty
// space asks for nothing. Inlined into the sweep's loop: tick_busy −10 %, and the empty field's visits
// take 2.6 times fewer instructions.
template <bool kPaused, typename Draw>
[[gnu::always_inline]] inline void visit(const Sweep& sweep, const Draw& draw, Cell& cell, const Cell* ahead,
                                         int32_t x, int32_t y) {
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
    else
        takeTurn(sweep, self, cell, x, y);
}

// The sweep asks the memory for the cells a few columns ahead of it, a few rows before it gets there:
// sideways moves of flowing materials reach as many columns ahead as their step (six for propane), and
// the fires of explosion rings six, into columns the tick has not touched yet, which would otherwise come
// from far memory one cell at a time. Measured: tick_busy −22 %.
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

// Sweeps the columns 1..width-1 top to bottom, rows 1 to the sink row. Made once for running and once
// for paused, so the loop carries one value less across every turn, and drawing the rows on the surface
// without a check per pixel: together tick_busy −11 %.
template <bool kPaused>
void sweepColumns(const Sweep& sweep, const Turbopixels& pixels, int32_t width, int32_t sinkRow) {
    for (int32_t x = 1; x <= width - 1; ++x) {
        const PixelColumn column = pixelColumn(pixels, x);
        Cell* const top = &sweep.world.cell(x, 0);
        const Cell* const ahead = fetchAheadOf(top, x);
        // The rows on the surface are drawn without a check per pixel; the rows below it (the last
        // one and the sink row, normally) are swept all the same.
        const int32_t drawnEnd = std::clamp(column.rows, 1, sinkRow);
        int32_t y = 1;
        for (; y < drawnEnd; ++y) {
            uint8_t* const pixel = column.top + y * column.pitch;
            visit<kPaused>(
                sweep, [pixel](uint32_t value) { std::memcpy(pixel, &value, 4); }, top[y], ahead + y, x, y);
        }
        for (; y < sinkRow; ++y)
            visit<kPaused>(
                sweep, [](uint32_t) {}, top[y], &top[y], x, y);
        // Whatever reaches the sink row is gone at its visit.
        top[sinkRow].material = 0;
        visit<kPaused>(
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
