#include "simulation/history.h"

#include "world/grid_planes.h"
#include "world/rules.h"

#include <algorithm>

namespace granulix {

// One kept state of the field: the grids as planes (whole, or as what changed from the newer neighbour
// on the same side), the rules the field went by (an opened file brings its own), the random state and
// the tick count. The player's tools (the picked material, the brush size, the rain threshold, the
// pause, the cursor, the buttons held, the label) are not kept: an undo gives back what happened on the
// field, not what the player has chosen since.
struct UndoHistory::Entry {
    GridPlanes planes;
    bool whole = true;
    // As bytes (world/rules.h), shared with the newer neighbour when they are the same, as they nearly
    // always are; counted in memory() by the oldest entry that holds them.
    std::shared_ptr<const std::vector<uint8_t>> rules;
    bool ownsRules = true;
    uint32_t randomSeed = 0;
    uint64_t ticks = 0;

    // The state of `world`; `newest`, when given, is the entry it will lie on.
    static std::unique_ptr<Entry> of(const World& world, uint64_t ticks, const Entry* newest) {
        auto e = std::make_unique<Entry>();
        e->planes = codePlanes(world);
        std::vector<uint8_t> rules = encodeRules(world);
        if (newest != nullptr && *newest->rules == rules) {
            e->rules = newest->rules;
            e->ownsRules = false;
        } else {
            e->rules = std::make_shared<const std::vector<uint8_t>>(std::move(rules));
        }
        e->randomSeed = world.randomSeed;
        e->ticks = ticks;
        return e;
    }

    void restore(World& world, uint64_t& ticksNow) const {
        // The rules first: the planes' timers are coded against their catalogue.
        readRules(*rules, &world);
        writePlanes(planes, world);
        world.randomSeed = randomSeed;
        ticksNow = ticks;
    }

    // A whole entry, about to lose its place as the newest to the whole planes `newer`: kept as what
    // changed between the two, unless that takes more room than the state itself.
    void keepAsChangeTo(const GridPlanes& newer) {
        if (!whole) return;
        GridPlanes change = xorPlanes(planes, newer);
        if (change.bytes.size() < planes.bytes.size()) {
            planes = std::move(change);
            whole = false;
        }
    }

    // The reverse: the entry becomes the newest again, next to the whole planes `newer`.
    void makeWhole(const GridPlanes& newer) {
        if (whole) return;
        planes = xorPlanes(planes, newer);
        whole = true;
    }

    size_t memory() const { return sizeof(Entry) + planes.memory() + (ownsRules ? rules->capacity() : 0); }
};

namespace {

using Side = std::deque<std::unique_ptr<UndoHistory::Entry>>;

// Puts the World as it is now on top of one side.
void push(Side& side, const World& world, uint64_t ticks) {
    auto entry = UndoHistory::Entry::of(world, ticks, side.empty() ? nullptr : side.back().get());
    if (!side.empty()) side.back()->keepAsChangeTo(entry->planes);
    side.push_back(std::move(entry));
}

// Drops the oldest state of one side; the next one takes over the rules they shared, and counts them.
void dropOldest(Side& side) {
    const std::unique_ptr<UndoHistory::Entry> oldest = std::move(side.front());
    side.pop_front();
    if (!side.empty() && oldest->ownsRules && side.front()->rules == oldest->rules)
        side.front()->ownsRules = true;
}

// Takes the top of one side into the World; the next one down becomes the top.
void pop(Side& side, World& world, uint64_t& ticks) {
    const std::unique_ptr<UndoHistory::Entry> top = std::move(side.back());
    side.pop_back();
    top->restore(world, ticks);
    if (!side.empty()) side.back()->makeWhole(top->planes);
}

} // namespace

UndoHistory::UndoHistory(size_t limit, size_t byteBudget)
    : limit_(std::max<size_t>(limit, 1)), byteBudget_(byteBudget) {}

UndoHistory::~UndoHistory() = default;

void UndoHistory::beforeAction(const World& world, uint64_t ticks) {
    redo_.clear();
    push(undo_, world, ticks);
    // The oldest is kept as a change to its newer neighbour, which nothing else needs.
    while (undo_.size() > limit_)
        dropOldest(undo_);
    keepWithinBudget();
}

bool UndoHistory::undo(World& world, uint64_t* ticks) {
    if (undo_.empty()) return false;
    uint64_t count = ticks != nullptr ? *ticks : 0;
    push(redo_, world, count);
    pop(undo_, world, count);
    if (ticks != nullptr) *ticks = count;
    // The state it left is kept whole: the history may have grown by one.
    keepWithinBudget();
    return true;
}

bool UndoHistory::redo(World& world, uint64_t* ticks) {
    if (redo_.empty()) return false;
    uint64_t count = ticks != nullptr ? *ticks : 0;
    push(undo_, world, count);
    pop(redo_, world, count);
    if (ticks != nullptr) *ticks = count;
    keepWithinBudget();
    return true;
}

void UndoHistory::keepWithinBudget() {
    size_t total = bytes();
    // The front of each side is kept as a change to its newer neighbour, which nothing else needs.
    for (Side* side : {&undo_, &redo_}) {
        while (total > byteBudget_ && side->size() > 1) {
            dropOldest(*side);
            total = bytes();
        }
    }
}

void UndoHistory::clear() {
    undo_.clear();
    redo_.clear();
}

size_t UndoHistory::bytes() const {
    size_t total = sizeof(*this);
    for (const Side* side : {&undo_, &redo_})
        for (const auto& entry : *side)
            total += entry->memory();
    return total;
}

} // namespace granulix
