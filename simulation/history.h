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

// The states the World was in just before each recent action, and those that undo left, for redo.
// An undo puts the whole World back as it was just before the latest action: what has fallen and
// burnt since is undone too. Only a stroke stays as it is now (painting, and with which button, or
// not): a state kept during a stroke (a clear from the keys, say) must not paint on after the button is
// let go. Only the newest state of
// each side is kept whole; every other one is kept as what changed between it and its newer neighbour, so a
// history of small strokes on a big field costs little. Everything is run-length coded.
class UndoHistory {
public:
    explicit UndoHistory(size_t limit = 100);
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Call just before an action changes the World: records the state to come back to, drops the
    // redo branch, and forgets the oldest state once more than `limit` are kept.
    void beforeAction(const World& world);
    // Puts `world` back as it was before the latest action not yet undone, keeping the state it left
    // for redo. False, and `world` untouched, when there is nothing to undo.
    bool undo(World& world);
    // Goes forward again to the state the latest undo left. False, and `world` untouched, when there
    // is nothing to redo.
    bool redo(World& world);
    // Forgets everything.
    void clear();

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // How many actions can be undone.
    size_t size() const { return undo_.size(); }
    size_t limit() const { return limit_; }
    // The memory the kept states take, in bytes.
    size_t bytes() const;

    struct Entry;

private:
    size_t limit_;
    // Oldest first; back() is the newest and the only one kept whole.
    std::deque<std::unique_ptr<Entry>> undo_;
    std::deque<std::unique_ptr<Entry>> redo_;
};

} // namespace granulix
