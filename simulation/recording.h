// The record of a game: every input the player gave, in order, with the ticks between them, and now and
// then the whole state as a keyframe. Played again from any keyframe, the inputs give back the game tick
// for tick, since the simulation is exact. Standard library only: the Session (session/session.h) writes
// it, and every front end replays it the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

namespace granulix {

// What one recorded item is. The numbers are part of the recording's bytes: never renumber them.
enum class Input : uint8_t {
    kTick = 1,        // one frame of the simulation, paused or not
    kStep = 2,        // one tick while paused
    kSelect = 3,      // material
    kRadius = 4,      // brush radius
    kTogglePause = 5, //
    kRain = 6,        // rain threshold
    kClickLabel = 7,  //
    kMove = 8,        // x, y
    kPress = 9,       // 1 for the right button, else 0
    kRelease = 10,    //
    kBrush = 11,      // how many brush-timer events in a row
    kClear = 12,      //
    kRestore = 13,    // the field a rewind went on from: a state image, the tools kept
    kOpen = 14,       // an opened field: a state image, taken whole
    kCell = 15,       // x, y, material, timer, reach, product, burning, moved (a script's cell)
    kStamp = 16,      // x, y, material (a script's cell, placed as the brush places it)
    kEmission = 17,   // x, y, countdown
    kSeed = 18,       // the random generator's state
    kRect = 19,       // x0, y0, x1, y1, material (a script's rect, stamped cell by cell)
    kUndo = 20,       // the field an undo left: a state image, the tools kept
    kRedo = 21,       // the field a redo left: the same
};

// Whether an item of this kind carries a state image.
inline bool carriesState(Input kind) {
    return kind == Input::kRestore || kind == Input::kOpen || kind == Input::kUndo || kind == Input::kRedo;
}

// The most brush events, and cells of rects, a recording may hold between two ticks: far more than a
// player's hand or a script's commands give, few enough that no file can make a tick take minutes.
inline constexpr uint64_t kMostBrushEventsPerTick = 100000;
inline constexpr uint64_t kMostRectCellsPerTick = 4 * uint64_t{1001} * 1001;
// The last position a recording may reach: 2^53, which a browser page's numbers hold exactly.
inline constexpr uint64_t kLastPosition = uint64_t{1} << 53;

// One item as read back.
struct RecordedInput {
    Input kind = Input::kTick;
    int32_t values[8] = {};
    uint64_t count = 0;               // kBrush: events in a row
    std::span<const uint8_t> state{}; // kRestore, kOpen: the state image
};

// Reads the items of one stretch of a recording in order.
class InputReader {
public:
    explicit InputReader(std::span<const uint8_t> items)
        : at_(items.data()), end_(items.data() + items.size()) {}
    // The next item into `item`; false at the end, or at a malformed item (then fault() says what).
    bool next(RecordedInput& item);
    const std::string& fault() const { return fault_; }

private:
    const uint8_t* at_;
    const uint8_t* end_;
    std::string fault_;
};

class Recording {
public:
    // Enough for an hour of painting and playing with keyframes; past it the oldest part goes.
    static constexpr size_t kDefaultBudget = size_t{64} << 20;
    // Ticks between keyframes at the least: a seek replays this many at most on a field whose keyframe
    // is small (as long as the budget has not made keyframes fewer).
    static constexpr uint64_t kDefaultKeyframeInterval = 64;
    // A keyframe's cost grows with its size, about 7 ns a byte here, and a busy field's takes half a
    // megabyte: the next one waits a tick for every this many bytes of the last, so that keyframes cost
    // a busy game about 1 % of its ticks' time (see bench/history.md).
    static constexpr size_t kKeyframeBytesPerTick = 1024;
    // The last ten minutes at the window's 30 ms a frame: past the budget, keyframes older than these
    // are thinned before any of these goes, so the timeline shows them as quickly as ever.
    static constexpr uint64_t kQuickTicks = 10 * 60 * 1000 / 30;

    // A keyframe and what came after it, up to the next keyframe.
    struct Stretch {
        uint64_t first = 0;            // the position of the keyframe: the ticks run before it
        std::vector<uint8_t> keyframe; // the state image then, surface edge included
        std::vector<uint8_t> items;    // the inputs after it, ticks included
        uint64_t ticks = 0;            // the ticks among them
        size_t memory() const { return keyframe.capacity() + items.capacity() + sizeof(Stretch); }
    };

    explicit Recording(size_t budget = kDefaultBudget, uint64_t keyframeInterval = kDefaultKeyframeInterval,
                       uint64_t quickTicks = kQuickTicks);

    // Forgets everything and begins anew from `keyframe` at `position`.
    void begin(std::vector<uint8_t> keyframe, uint64_t position);

    // Appending, in the order things happen. A move right after a move replaces it, and brush events in
    // a row are counted in one item: nothing can tell them apart in a replay.
    void tick();
    void add(Input kind, std::initializer_list<int32_t> values = {});
    void brush(uint64_t events);
    void state(Input kind, std::span<const uint8_t> image);

    // Whether the next tick should be preceded by a keyframe; keyframe() then starts a new stretch at
    // the current position.
    bool keyframeDue() const;
    void keyframe(std::vector<uint8_t> image);

    // Positions are ticks run since the game began: the first one held and the current one.
    uint64_t first() const { return stretches_.front().first; }
    uint64_t last() const { return stretches_.back().first + stretches_.back().ticks; }
    bool empty() const { return stretches_.empty(); }
    // The memory it takes, in bytes.
    size_t bytes() const { return bytes_; }
    size_t budget() const { return budget_; }
    const std::deque<Stretch>& stretches() const { return stretches_; }
    // The stretch a replay to `position` starts from: the last whose keyframe lies before it (or at it,
    // for the first stretch). Null when `position` is outside first()..last().
    const Stretch* stretchFor(uint64_t position) const;

    // The whole recording as bytes, and back. decode checks every byte before it changes anything and
    // returns a Czech message naming what is wrong, or an empty string.
    std::vector<uint8_t> encode() const;
    std::string decode(std::span<const uint8_t> bytes);

private:
    void grew(size_t before, const Stretch& stretch);
    void keepWithinBudget();
    bool joinTwo();

    size_t budget_;
    uint64_t interval_;
    uint64_t quickTicks_;
    std::deque<Stretch> stretches_;
    size_t bytes_ = 0;
    size_t lastItem_ = SIZE_MAX; // where the newest item of the last stretch begins
    Input lastKind_ = Input::kTick;
    uint64_t lastBrushEvents_ = 0;
};

} // namespace granulix
