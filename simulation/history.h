// Undo and redo of the player's actions (a stroke from press to release, a clear, a step, an opened
// file), standard library only so that every front end keeps its history the same way.
#pragma once

#include "world/world.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace granulix {

// The states the field was in just before each recent action, and those that undo left, for redo.
// An undo puts the field back as it was just before the latest action: its cells and emission
// countdowns (what has fallen and burnt since is undone too), the rules it went by (the catalogue and
// the reaction table, which an opened file may have brought), the random state and the tick count. The
// player's tools stay as they are now: the picked material, the brush size, the rain threshold, the
// pause, the cursor, the buttons held (a stroke held during an undo paints on where the cursor is, and
// nowhere else) and the frame-rate label. Only the newest state of each side is kept whole; every other one
// is kept as what changed between it and its newer neighbour, so a history of small strokes on a big field
// costs little. Everything is run-length coded.
//
// The history is bounded twice: by the number of actions that can be undone (`limit`) and by the
// memory all its states take, redo states included (`byteBudget`, bytes() as it counts them). Past the
// budget the states furthest from the present go first: the oldest undo states, then, once only the
// next undo is left, the redo states furthest ahead. The next undo and the next redo are never dropped,
// however large: one undo, and one redo after it, always work.
class UndoHistory {
public:
    // Room for about ten whole states of the largest field a file may hold, or a few hundred of a busy
    // one; little enough beside a World for a browser page's memory.
    static constexpr size_t kDefaultByteBudget = size_t{256} << 20;

    explicit UndoHistory(size_t limit = 100, size_t byteBudget = kDefaultByteBudget);
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Call just before an action changes the World: records the state to come back to, drops the
    // redo branch, and forgets the oldest states once more than `limit` are kept or they take more
    // than the budget.
    void beforeAction(const World& world, uint64_t ticks = 0);
    // Puts `world` back as it was before the latest action not yet undone, keeping the state it left
    // for redo. False, and `world` untouched, when there is nothing to undo.
    // `ticks`, when given, is the tick count now, and gets the one that comes back.
    bool undo(World& world, uint64_t* ticks = nullptr);
    // Goes forward again to the state the latest undo left. False, and `world` untouched, when there
    // is nothing to redo.
    bool redo(World& world, uint64_t* ticks = nullptr);
    // Forgets everything.
    void clear();

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // How many actions can be undone.
    size_t size() const { return undo_.size(); }
    size_t limit() const { return limit_; }
    size_t byteBudget() const { return byteBudget_; }
    // The memory the kept states take, in bytes.
    size_t bytes() const;

    struct Entry;

private:
    // Drops the states furthest from the present while the history takes more than its budget.
    void keepWithinBudget();

    size_t limit_;
    size_t byteBudget_;
    // Oldest first; back() is the newest and the only one kept whole.
    std::deque<std::unique_ptr<Entry>> undo_;
    std::deque<std::unique_ptr<Entry>> redo_;
};

} // namespace granulix
