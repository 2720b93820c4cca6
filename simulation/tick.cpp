#include "simulation/tick.h"

#include "simulation/cloud.h"
#include "simulation/explosion.h"
#include "simulation/fire.h"
#include "simulation/moves.h"
#include "simulation/reactions.h"
#include "simulation/swapper.h"
#include "world/helpers.h"

#include <algorithm>
#include <array>

namespace granulix {

WorkingCopy workingCopy(const Tsur& record) {
    return {record.kind, record.weight / 10, record.flows != 0, record.color};
}

namespace {

// What one tick needs while it sweeps: the World, and the working copy of every material's record,
// taken once per tick (the catalogue never changes while the sweep runs) so a turn indexes a small
// plain array instead of the full records.
struct Sweep {
    World& world;
    std::array<WorkingCopy, kMaxMaterial + 2> copies; // the last entry stands for numbers outside 0..100

    explicit Sweep(World& w) : world(w) {
        for (int32_t m = 0; m <= kMaxMaterial + 1; ++m)
            copies[m] = workingCopy(w.material(m));
    }
    const WorkingCopy& copyOf(int32_t m) const {
        return copies[static_cast<uint32_t>(m) <= static_cast<uint32_t>(kMaxMaterial) ? m : kMaxMaterial + 1];
    }
};

// The rest of the turn of a cell that holds a material, once it is drawn.
[[gnu::noinline, gnu::flatten]] void occupiedCellTurn(World& world, const WorkingCopy self, Cell& cell,
                                                      int32_t x, int32_t y) {
    // A cell filled or changed earlier in this tick (or the last) rests this visit.
    if (cell.moved || world.paused) {
        cell.moved = 0;
        return;
    }

    const int32_t direction = signOf(1, self.step);
    const bool falling = direction == 1;

    if (world.hasReactions(cell.material)) reactionPass(world, x, y);

    // The behaviour is that of the kind the cell had when the sweep reached it.
    switch (self.kind) {
    case kMoving:
        moveStep(world, x, y, self.step, direction, falling, self.flows);
        break;
    case kDecaying:
        decayStep(world, cell);
        moveStep(world, x, y, self.step, direction, falling, self.flows);
        break;
    case kSwapping:
        swapperStep(world, x, y, self.step);
        break;
    case kExploding:
        explosionStep(world, x, y);
        break;
    case kRaining:
        cloudStep(world, x, y);
        break;
    default:
        fireStep(world, x, y); // only acts if the cell now holds fire
        break;
    }
}

// The turn of one cell: draw it into its pixel column, then (unless it rests) react and act.
[[gnu::always_inline]] inline void cellTurn(const Sweep& sweep, const PixelColumn& column, int32_t x,
                                            int32_t y) {
    Cell& cell = sweep.world.cell(x, y);
    // Draw the material the cell holds now, before anything in the turn changes it. Empty space only
    // loses its mark (most of a field is empty, so this path is kept short).
    if (cell.material == 0) {
        column.draw(y, 0);
        cell.moved = 0;
        return;
    }
    const WorkingCopy self = sweep.copyOf(cell.material);
    column.draw(y, self.color);
    occupiedCellTurn(sweep.world, self, cell, x, y);
}

} // namespace

void tick(World& world, DrawingSurface& surface, Turbopixels& pixels) {
    lockSurface(pixels, surface);

    // The sweep and its neighbour reads stay inside the grid: columns up to W, rows up to H + 2.
    const int32_t width = std::clamp(surface.width(), 0, kGridLast);
    const int32_t height = std::clamp(surface.height(), 0, kGridLast - 2);
    const int32_t sinkRow = height + 1;

    const Sweep sweep(world);
    for (int32_t x = 1; x <= width - 1; ++x) {
        const PixelColumn column = pixelColumn(pixels, x);
        for (int32_t y = 1; y < sinkRow; ++y)
            cellTurn(sweep, column, x, y);
        // Whatever reaches the sink row is gone at its visit.
        world.cell(x, sinkRow).material = 0;
        cellTurn(sweep, column, x, sinkRow);
    }

    unlockSurface(pixels);
    surface.present();
}

std::string frameRateLabel(const World& world, int framesPerSecond) {
    return world.fpsPrefix + std::to_string(framesPerSecond);
}

} // namespace granulix
