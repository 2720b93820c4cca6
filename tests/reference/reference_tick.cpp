// One tick, written for reading rather than for speed: the sweep, the reaction pass and every kind's
// behaviour as plain steps on the World, looking each catalogue record up by number when it is needed.
#include "tests/reference/reference_tick.h"

#include "simulation/random.h"
#include "world/helpers.h"

#include <algorithm>
#include <cstdint>

namespace granulix::reference {
namespace {

// Whether (x, y) names a cell of the 1001 x 1001 grid.
bool inGrid(int64_t x, int64_t y) {
    return x >= 0 && x <= kGridLast && y >= 0 && y <= kGridLast;
}

// What a cell keeps of its material's record for the whole of its turn, whatever happens to the cell.
struct WorkingCopy {
    int32_t kind = 0;
    int32_t step = 0; // weight / 10, truncated toward zero; positive is downwards
    bool flows = false;
    uint32_t color = 0;
};

// ---- Reactions ----------------------------------------------------------------------------------

// The cell turns into material r as if freshly made of it.
void applyReaction(World& world, Cell& cell, int32_t r) {
    const Tsur& record = world.material(r);
    cell.material = r;
    cell.timer = record.timer;
    cell.reach = record.reach;
    cell.product = record.product;
    cell.burning = 0;
    cell.moved = 1;
}

// One pair of neighbours: the one below or right (`ahead`) wins; the one above or left (`behind`) only
// when it was not changed earlier in this tick.
void reactionPair(World& world, Cell& cell, const Cell& ahead, const Cell& behind) {
    const int32_t fromAhead = world.reaction(cell.material, ahead.material);
    if (fromAhead > 0) {
        applyReaction(world, cell, fromAhead);
    } else {
        const int32_t fromBehind = world.reaction(cell.material, behind.material);
        if (fromBehind > 0 && behind.moved == 0) applyReaction(world, cell, fromBehind);
    }
}

void reactionPass(World& world, int32_t x, int32_t y) {
    Cell& cell = world.cell(x, y);
    reactionPair(world, cell, world.cell(x, y + 1), world.cell(x, y - 1));
    // The horizontal pair, with whatever material the vertical pair left.
    reactionPair(world, cell, world.cell(x + 1, y), world.cell(x - 1, y));
}

// ---- Falling, rising, flowing and decay -------------------------------------------------------------

void decayStep(World& world, Cell& cell) {
    if (cell.timer <= 0) {
        const int32_t p = world.material(cell.material).product;
        if (p > 0) {
            const Tsur& made = world.material(p);
            cell.timer = made.timer;
            cell.reach = made.reach;
            cell.product = made.product;
            cell.material = p;
        } else {
            cell.product = 0;
            cell.material = 0;
        }
    }
    cell.timer = wrapDecrement(cell.timer);
}

// What became of one try of a move.
enum class Try { kRefused, kTaken };

// Try to move the cell at (x, y) into (tx, ty). A target in a row above row 0 lies outside the field:
// the move is taken, and the material leaves the field. Any other target outside the grid is refused.
Try tryMove(World& world, int32_t x, int32_t y, int64_t tx, int64_t ty, bool carryReach, bool falling) {
    Cell& cell = world.cell(x, y);
    if (ty < 0 && tx >= 0 && tx <= kGridLast) {
        cell.material = 0;
        return Try::kTaken;
    }
    if (!inGrid(tx, ty)) return Try::kRefused;
    Cell& target = world.cell(static_cast<int32_t>(tx), static_cast<int32_t>(ty));
    if (target.material != 0) return Try::kRefused;
    target.material = cell.material;
    target.timer = cell.timer;
    if (carryReach) target.reach = cell.reach;
    if (falling) target.moved = 1;
    cell.material = 0;
    return Try::kTaken;
}

void moveStep(World& world, int32_t x, int32_t y, int32_t step, int32_t direction, bool falling, bool flows) {
    const int64_t d = step;
    const int64_t s = direction;

    // 1: straight by the step, carrying the reach.
    if (tryMove(world, x, y, x, y + d, true, falling) == Try::kTaken) return;
    // 2: one row.
    if (tryMove(world, x, y, x, y + s, false, falling) == Try::kTaken) return;
    // 3: the diagonal towards the side the sweep came from when falling.
    if (tryMove(world, x, y, x - s, y + d, false, falling) == Try::kTaken) return;
    // 4: sideways by the step, past an occupied left neighbour.
    if (flows && world.cell(x - 1, y).material != 0 && x + d >= 2 &&
        tryMove(world, x, y, x + d, y, false, falling) == Try::kTaken)
        return;
    // 5: sideways the other way, past an occupied right neighbour.
    if (flows && world.cell(x + 1, y).material != 0 && x - d >= 2 &&
        tryMove(world, x, y, x - d, y, false, falling) == Try::kTaken)
        return;
    // 6: the other diagonal.
    if (tryMove(world, x, y, x + s, y + d, false, falling) == Try::kTaken) return;

    // Nowhere to go: settle through a lighter cell directly below, by catalogue weights.
    Cell& cell = world.cell(x, y);
    Cell& below = world.cell(x, y + 1);
    if (world.material(below.material).weight < world.material(cell.material).weight) {
        std::swap(cell.material, below.material);
        std::swap(cell.timer, below.timer);
        if (falling) {
            cell.moved = 1;
            below.moved = 1;
        }
    }
}

// ---- Fire -----------------------------------------------------------------------------------------

void ignite(World& world, Cell& target) {
    const int32_t m = target.material;
    const Tsur& record = world.material(m);
    target.timer = record.burnTime;
    target.reach = record.reach;
    target.product = record.product;
    target.burning = m;
    target.material = kFire;
    target.moved = 1;
}

// One look of a fire at a cell within its reach: fire and empty space are passed over, anything else is
// worn down by one or, with nothing left to wear down, set on fire.
void expose(World& world, Cell& target) {
    if (target.material == 0 || target.material == kFire) return;
    if (target.timer != 0)
        target.timer = wrapDecrement(target.timer);
    else
        ignite(world, target);
}

void fireStep(World& world, int32_t x, int32_t y) {
    Cell& c = world.cell(x, y);
    int32_t& e = world.emissionAt(x, y);
    if (world.material(c.material).kind != kBurning) return;

    // Burnt out: the fire goes out, and the rest of the turn runs on the empty cell.
    if (c.timer <= 0) {
        c.material = 0;
        c.product = 0;
        c.burning = 0;
        c.timer = 0;
        e = 0;
    }
    c.timer = wrapDecrement(c.timer);

    // Emission into the free cell above, as often as the countdown allows.
    const Tsur& burningRecord = world.material(c.burning);
    const int32_t emitted = burningRecord.emitMaterial;
    Cell& above = world.cell(x, y - 1);
    if (emitted > 0 && above.material == 0 && e <= 0) {
        const Tsur& emittedRecord = world.material(emitted);
        above.material = emitted;
        above.timer = emittedRecord.timer;
        above.reach = emittedRecord.reach;
        above.product = 0;
        above.burning = 0;
        e = burningRecord.emitInterval;
    }
    e = wrapDecrement(e);

    // Time is up and something is left behind: the cell becomes it and rests.
    if (c.product > 0 && c.timer <= 0) {
        const int32_t p = c.product;
        c.material = p;
        c.timer = wrapAdd(world.material(p).timer, 1);
        c.moved = 1;
        c.product = 0;
        c.burning = 0;
        return;
    }

    // The cells along the four axis directions, out to the reach; no reach goes past the grid's size.
    const int32_t n = std::min(c.reach, kGridLast);
    for (int32_t k = 1; k <= n; ++k) {
        if (x + k <= kGridLast) expose(world, world.cell(x + k, y));
        expose(world, world.cell(std::max(x - k, 2), y));
        if (y + k <= kGridLast) expose(world, world.cell(x, y + k));
        expose(world, world.cell(x, std::max(y - k, 2)));
    }
}

// ---- Explosions -----------------------------------------------------------------------------------

void explosionStep(World& world, int32_t x, int32_t y) {
    Cell& c = world.cell(x, y);
    const int32_t ringMaterial = world.material(c.material).product;
    const int32_t outer = c.timer;
    const int32_t inner = wrapDecrement(outer);
    for (int32_t a = 0; a <= 360; ++a) {
        for (const int32_t r : {outer, inner}) {
            const GridPoint p = ringPoint(x, y, a, r);
            if (p.x <= 0 || p.y <= 0 || !inGrid(p.x, p.y)) continue;
            if (p.x == x && p.y == y) continue; // the centre is left to the countdown below
            Cell& hit = world.cell(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
            if (hit.material == kArmour) continue;
            hit.material = ringMaterial;
            hit.timer = 10;
            hit.reach = 6;
            hit.product = 0;
            hit.burning = 0;
        }
    }
    c.timer = wrapDecrement(c.timer);
    if (c.timer <= 0) {
        c.material = 0;
        c.product = 0;
        c.burning = 0;
    }
}

// ---- Clouds and rising swappers -------------------------------------------------------------------

void cloudStep(World& world, int32_t x, int32_t y) {
    const int32_t p = world.cell(x, y).product;
    const Tsur& rain = world.material(p);
    const int32_t threshold = world.state.rainThreshold;
    Cell& below = world.cell(x, y + 1);
    Cell& above = world.cell(x, y - 1);

    if (below.material == 0) {
        const int32_t draw = randomBelow(world, 50);
        if (draw > threshold && rain.weight > 0) {
            below.material = p;
            below.timer = rain.timer;
            below.reach = rain.reach;
            return;
        }
    }
    if (above.material == 0) {
        const int32_t draw = randomBelow(world, 50);
        if (draw > threshold && rain.weight < 0) {
            above.material = p;
            above.timer = rain.timer;
            above.reach = rain.reach;
        }
    }
}

void swapperStep(World& world, int32_t x, int32_t y, int32_t step) {
    Cell& c = world.cell(x, y);
    const int64_t ty = int64_t{y} + step;
    if (inGrid(x, ty)) {
        Cell& d = world.cell(x, static_cast<int32_t>(ty));
        std::swap(c.material, d.material);
        std::swap(c.timer, d.timer);
    } else {
        // The target lies beyond the top or the bottom of the grid: the swapper leaves the field, and
        // what comes back from out there is nothing.
        c.material = 0;
        c.timer = 0;
    }
    if (c.timer <= 0) c.material = 0;
    c.timer = wrapDecrement(c.timer);
}

// ---- The sweep ------------------------------------------------------------------------------------

void turn(World& world, Turbopixels& pixels, int32_t x, int32_t y, int32_t h) {
    Cell& cell = world.cell(x, y);

    if (y == h + 1) cell.material = 0; // the sink row

    WorkingCopy copy;
    if (cell.material == 0) {
        putPixel(pixels, x, y, 0);
    } else {
        const Tsur& record = world.material(cell.material);
        copy.kind = record.kind;
        copy.step = record.weight / 10;
        copy.flows = record.flows != 0;
        copy.color = record.color;
        putPixel(pixels, x, y, copy.color);
    }

    if (cell.material == 0 || cell.moved != 0 || world.paused != 0) {
        cell.moved = 0;
        return;
    }

    const int32_t direction = signOf(1, copy.step);
    const bool falling = direction == 1;

    reactionPass(world, x, y);

    switch (copy.kind) {
    case kMoving:
        moveStep(world, x, y, copy.step, direction, falling, copy.flows);
        break;
    case kDecaying:
        decayStep(world, cell);
        moveStep(world, x, y, copy.step, direction, falling, copy.flows);
        break;
    case kSwapping:
        swapperStep(world, x, y, copy.step);
        break;
    case kExploding:
        explosionStep(world, x, y);
        break;
    case kRaining:
        cloudStep(world, x, y);
        break;
    default:
        if (world.material(cell.material).kind == kBurning) fireStep(world, x, y);
        break;
    }
}

} // namespace

void tick(World& world, DrawingSurface& surface, Turbopixels& pixels) {
    lockSurface(pixels, surface);
    const int32_t w = std::clamp(surface.width(), 0, kGridLast);
    const int32_t h = std::clamp(surface.height(), 0, kGridLast - 2);
    for (int32_t x = 1; x <= w - 1; ++x)
        for (int32_t y = 1; y <= h + 1; ++y)
            turn(world, pixels, x, y, h);
    unlockSurface(pixels);
    surface.present();
}

} // namespace granulix::reference
