#include "simulation/history.h"

#include "world/grid_planes.h"

#include <algorithm>
#include <string>

namespace granulix {

// One kept state: the grids as planes (whole, or as what changed from the newer neighbour on the same
// side), and every value of the World outside the grids but the catalogue, the reaction table and
// whether a stroke is being painted.
struct UndoHistory::Entry {
    GridPlanes planes;
    bool whole = true;
    int32_t selectedMaterial = 0;
    int32_t brushRadius = 0;
    uint8_t rightButton = 0;
    int32_t rainThreshold = 0;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    uint8_t paused = 0;
    std::string fpsPrefix;
    uint32_t randomSeed = 0;

    static std::unique_ptr<Entry> of(const World& world) {
        auto e = std::make_unique<Entry>();
        e->planes = codePlanes(world);
        const Tallsur& s = world.state;
        e->selectedMaterial = s.selectedMaterial;
        e->brushRadius = s.brushRadius;
        e->rightButton = s.rightButton;
        e->rainThreshold = s.rainThreshold;
        e->mouseX = world.mouseX;
        e->mouseY = world.mouseY;
        e->paused = world.paused;
        e->fpsPrefix = world.fpsPrefix;
        e->randomSeed = world.randomSeed;
        return e;
    }

    void restore(World& world) const {
        writePlanes(planes, world);
        Tallsur& s = world.state;
        s.selectedMaterial = selectedMaterial;
        s.brushRadius = brushRadius;
        // A stroke held now goes on as it is; with no button held, which one was last is as it was.
        if (s.painting == 0) s.rightButton = rightButton;
        s.rainThreshold = rainThreshold;
        world.mouseX = mouseX;
        world.mouseY = mouseY;
        world.paused = paused;
        world.fpsPrefix = fpsPrefix;
        world.randomSeed = randomSeed;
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

    size_t memory() const { return sizeof(Entry) + planes.memory() + fpsPrefix.capacity(); }
};

namespace {

using Side = std::deque<std::unique_ptr<UndoHistory::Entry>>;

// Puts the World as it is now on top of one side.
void push(Side& side, const World& world) {
    auto entry = UndoHistory::Entry::of(world);
    if (!side.empty()) side.back()->keepAsChangeTo(entry->planes);
    side.push_back(std::move(entry));
}

// Takes the top of one side into the World; the next one down becomes the top.
void pop(Side& side, World& world) {
    const std::unique_ptr<UndoHistory::Entry> top = std::move(side.back());
    side.pop_back();
    top->restore(world);
    if (!side.empty()) side.back()->makeWhole(top->planes);
}

} // namespace

UndoHistory::UndoHistory(size_t limit, size_t byteBudget)
    : limit_(std::max<size_t>(limit, 1)), byteBudget_(byteBudget) {}

UndoHistory::~UndoHistory() = default;

void UndoHistory::beforeAction(const World& world) {
    redo_.clear();
    push(undo_, world);
    // The oldest is kept as a change to its newer neighbour, which nothing else needs.
    while (undo_.size() > limit_)
        undo_.pop_front();
    keepWithinBudget();
}

bool UndoHistory::undo(World& world) {
    if (undo_.empty()) return false;
    push(redo_, world);
    pop(undo_, world);
    // The state it left is kept whole: the history may have grown by one.
    keepWithinBudget();
    return true;
}

bool UndoHistory::redo(World& world) {
    if (redo_.empty()) return false;
    push(undo_, world);
    pop(redo_, world);
    keepWithinBudget();
    return true;
}

void UndoHistory::keepWithinBudget() {
    size_t total = bytes();
    // The front of each side is kept as a change to its newer neighbour, which nothing else needs.
    for (Side* side : {&undo_, &redo_}) {
        while (total > byteBudget_ && side->size() > 1) {
            total -= side->front()->memory();
            side->pop_front();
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
