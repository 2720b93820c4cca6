#include "simulation/recording.h"

#include "simulation/brush.h"
#include "world/little_endian.h"
#include "world/varint.h"
#include "world/world.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace granulix {

namespace {

// How many numbers each kind of item carries: none for those that carry a state image, a count for
// kBrush.
int valueCount(Input kind) {
    switch (kind) {
    case Input::kSelect:
    case Input::kRadius:
    case Input::kRain:
    case Input::kPress:
    case Input::kSeed:
        return 1;
    case Input::kMove:
        return 2;
    case Input::kStamp:
    case Input::kEmission:
        return 3;
    case Input::kRect:
        return 5;
    case Input::kCell:
        return 8;
    default:
        return 0;
    }
}

// The values each kind of item may hold: what the player's controls and a script's commands can give.
// A recording from outside may hold anything, and a value no input can give (a material 500, say)
// would put into the field what no state image can hold.
struct Bounds {
    int64_t low, high;
};
constexpr Bounds kAny{INT32_MIN, INT32_MAX};
constexpr Bounds kCoordinate{0, kGridLast};
constexpr Bounds kMaterialNumber{0, kMaxMaterial};
constexpr Bounds kFlag{0, 1};

const char* outOfBounds(const RecordedInput& item) {
    const auto within = [&](std::initializer_list<Bounds> bounds) {
        int i = 0;
        for (const Bounds b : bounds) {
            if (item.values[i] < b.low || item.values[i] > b.high) return false;
            ++i;
        }
        return true;
    };
    bool ok = true;
    switch (item.kind) {
    case Input::kSelect:
        ok = within({kMaterialNumber});
        break;
    case Input::kRadius:
        ok = within({{0, kMaxBrushRadius}});
        break;
    case Input::kRain:
        ok = within({{0, 50}});
        break;
    case Input::kPress:
        ok = within({kFlag});
        break;
    case Input::kCell:
        ok = within({kCoordinate,
                     kCoordinate,
                     kMaterialNumber,
                     kAny,
                     {0, kGridLast},
                     kMaterialNumber,
                     kMaterialNumber,
                     kFlag});
        break;
    case Input::kStamp:
    case Input::kEmission:
        ok = within({kCoordinate, kCoordinate, item.kind == Input::kStamp ? kMaterialNumber : kAny});
        break;
    case Input::kRect:
        ok = within({kCoordinate, kCoordinate, kCoordinate, kCoordinate, kMaterialNumber});
        break;
    default:
        break;
    }
    return ok ? nullptr : "hodnota mimo rozsah";
}

bool known(uint8_t kind) {
    return kind >= static_cast<uint8_t>(Input::kTick) && kind <= static_cast<uint8_t>(Input::kRedo);
}

constexpr char kMagic[4] = {'G', 'X', 'R', 'C'};
constexpr uint32_t kVersion = 1;

} // namespace

bool InputReader::next(RecordedInput& item) {
    if (at_ == end_) return false;
    const uint8_t kind = *at_++;
    if (!known(kind)) {
        fault_ = "neznámý druh záznamu " + std::to_string(kind);
        return false;
    }
    item = RecordedInput{};
    item.kind = static_cast<Input>(kind);
    const auto cut = [&] {
        fault_ = "záznam končí uprostřed položky";
        return false;
    };
    if (item.kind == Input::kBrush) {
        uint32_t count = 0;
        if (!getVarint(at_, end_, count)) return cut();
        item.count = count;
        return true;
    }
    if (carriesState(item.kind)) {
        uint32_t length = 0;
        if (!getVarint(at_, end_, length)) return cut();
        if (static_cast<size_t>(end_ - at_) < length) return cut();
        item.state = {at_, length};
        at_ += length;
        return true;
    }
    for (int i = 0; i < valueCount(item.kind); ++i) {
        uint32_t coded = 0;
        if (!getVarint(at_, end_, coded)) return cut();
        item.values[i] = static_cast<int32_t>(unzigzag(coded));
    }
    if (const char* fault = outOfBounds(item)) {
        fault_ = "položka druhu " + std::to_string(kind) + ": " + fault;
        return false;
    }
    return true;
}

Recording::Recording(size_t budget, uint64_t keyframeInterval, uint64_t quickTicks)
    : budget_(budget), interval_(std::max<uint64_t>(keyframeInterval, 1)), quickTicks_(quickTicks) {}

void Recording::begin(std::vector<uint8_t> keyframe, uint64_t position) {
    stretches_.clear();
    bytes_ = 0;
    Stretch stretch;
    stretch.first = position;
    stretch.keyframe = std::move(keyframe);
    stretch.keyframe.shrink_to_fit();
    bytes_ += stretch.memory();
    stretches_.push_back(std::move(stretch));
    lastItem_ = SIZE_MAX;
}

void Recording::grew(size_t before, const Stretch& stretch) {
    bytes_ = bytes_ - before + stretch.memory();
}

void Recording::tick() {
    Stretch& s = stretches_.back();
    const size_t before = s.memory();
    lastItem_ = s.items.size();
    lastKind_ = Input::kTick;
    s.items.push_back(static_cast<uint8_t>(Input::kTick));
    ++s.ticks;
    grew(before, s);
}

void Recording::add(Input kind, std::initializer_list<int32_t> values) {
    Stretch& s = stretches_.back();
    const size_t before = s.memory();
    if (kind == Input::kMove && lastKind_ == Input::kMove && lastItem_ != SIZE_MAX)
        s.items.resize(lastItem_); // only where the cursor ended up counts
    if (kind == Input::kStep) ++s.ticks;
    lastItem_ = s.items.size();
    lastKind_ = kind;
    s.items.push_back(static_cast<uint8_t>(kind));
    for (const int32_t value : values)
        putVarint(s.items, zigzag(static_cast<uint32_t>(value)));
    grew(before, s);
}

void Recording::brush(uint64_t events) {
    Stretch& s = stretches_.back();
    const size_t before = s.memory();
    while (events > 0) {
        if (lastKind_ == Input::kBrush && lastItem_ != SIZE_MAX &&
            lastBrushEvents_ < std::numeric_limits<uint32_t>::max()) {
            const uint64_t more =
                std::min<uint64_t>(events, std::numeric_limits<uint32_t>::max() - lastBrushEvents_);
            s.items.resize(lastItem_ + 1);
            lastBrushEvents_ += more;
            putVarint(s.items, static_cast<uint32_t>(lastBrushEvents_));
            events -= more;
            continue;
        }
        lastItem_ = s.items.size();
        lastKind_ = Input::kBrush;
        lastBrushEvents_ = 0;
        s.items.push_back(static_cast<uint8_t>(Input::kBrush));
        putVarint(s.items, 0);
    }
    grew(before, s);
}

void Recording::state(Input kind, std::span<const uint8_t> image) {
    Stretch& s = stretches_.back();
    const size_t before = s.memory();
    lastItem_ = s.items.size();
    lastKind_ = kind;
    s.items.push_back(static_cast<uint8_t>(kind));
    putVarint(s.items, static_cast<uint32_t>(image.size()));
    s.items.insert(s.items.end(), image.begin(), image.end());
    grew(before, s);
    keepWithinBudget();
}

bool Recording::keyframeDue() const {
    const Stretch& s = stretches_.back();
    // A stretch that has grown large by itself (undos on a big field, an opened file) is closed too, so
    // that the budget can let its older part go.
    return s.ticks >= std::max<uint64_t>(interval_, s.keyframe.size() / kKeyframeBytesPerTick) ||
           s.items.size() > budget_ / 8;
}

void Recording::keyframe(std::vector<uint8_t> image) {
    Stretch& closing = stretches_.back();
    const size_t before = closing.memory();
    closing.items.shrink_to_fit();
    grew(before, closing);
    Stretch stretch;
    stretch.first = last();
    stretch.keyframe = std::move(image);
    stretch.keyframe.shrink_to_fit();
    bytes_ += stretch.memory();
    stretches_.push_back(std::move(stretch));
    lastItem_ = SIZE_MAX;
    keepWithinBudget();
}

// Past the budget, keyframes go first (see joinTwo), so old play is still there, only slower to reach.
// When no two stretches can be joined, the oldest goes. The newest stretch is always kept.
void Recording::keepWithinBudget() {
    while (bytes_ > budget_ && stretches_.size() > 1)
        if (!joinTwo()) {
            bytes_ -= stretches_.front().memory();
            stretches_.pop_front();
        }
}

// The keyframe between two neighbouring stretches goes, the later one's inputs joining the earlier's:
// first of the two shortest together among those wholly older than the last quick ticks, so that the
// old part thins evenly; then, the old part being one stretch, of two that together span at most eight
// intervals. The stretch being recorded stays. False when no two may be joined.
bool Recording::joinTwo() {
    size_t chosen = SIZE_MAX;
    const uint64_t quickFrom = last() > quickTicks_ ? last() - quickTicks_ : 0;
    uint64_t shortest = UINT64_MAX;
    for (size_t i = 0; i + 2 < stretches_.size(); ++i) {
        const Stretch& later = stretches_[i + 1];
        if (later.first + later.ticks > quickFrom) break;
        // A stretch holds at most an eighth of the budget in inputs, as keyframeDue closes it there, so
        // that the oldest part goes a little at a time when it must.
        if (stretches_[i].items.size() + later.items.size() > budget_ / 8) continue;
        if (stretches_[i].ticks + later.ticks < shortest) {
            shortest = stretches_[i].ticks + later.ticks;
            chosen = i;
        }
    }
    for (size_t i = 0; i + 2 < stretches_.size() && chosen == SIZE_MAX; ++i)
        if (stretches_[i].ticks + stretches_[i + 1].ticks <= 8 * interval_) chosen = i;
    if (chosen == SIZE_MAX) return false;
    Stretch& a = stretches_[chosen];
    Stretch& b = stretches_[chosen + 1];
    bytes_ -= a.memory() + b.memory();
    a.items.insert(a.items.end(), b.items.begin(), b.items.end());
    a.items.shrink_to_fit();
    a.ticks += b.ticks;
    bytes_ += a.memory();
    stretches_.erase(stretches_.begin() + static_cast<std::ptrdiff_t>(chosen) + 1);
    return true;
}

const Recording::Stretch* Recording::stretchFor(uint64_t position) const {
    if (stretches_.empty() || position < first() || position > last()) return nullptr;
    // The first stretch whose keyframe lies at or past the position, then the one before it.
    auto after = std::lower_bound(stretches_.begin(), stretches_.end(), position,
                                  [](const Stretch& s, uint64_t p) { return s.first < p; });
    if (after == stretches_.begin()) return &*after;
    return &*std::prev(after);
}

std::vector<uint8_t> Recording::encode() const {
    std::vector<uint8_t> out;
    size_t items = 0;
    for (const Stretch& s : stretches_)
        items += s.items.size();
    const Stretch& start = stretches_.front();
    out.reserve(4 + 4 + 8 + 8 + 4 + start.keyframe.size() + 8 + items);
    for (const char c : kMagic)
        out.push_back(static_cast<uint8_t>(c));
    putU32(out, kVersion);
    putU64(out, start.first);
    putU64(out, last() - start.first);
    putU32(out, static_cast<uint32_t>(start.keyframe.size()));
    out.insert(out.end(), start.keyframe.begin(), start.keyframe.end());
    putU64(out, items);
    for (const Stretch& s : stretches_)
        out.insert(out.end(), s.items.begin(), s.items.end());
    return out;
}

std::string Recording::decode(std::span<const uint8_t> bytes) {
    const uint8_t* at = bytes.data();
    const uint8_t* const end = at + bytes.size();
    const auto left = [&] { return static_cast<uint64_t>(end - at); };
    const auto cut = [&] {
        return "záznam končí předčasně, po " + std::to_string(bytes.size()) + " bajtech";
    };
    if (left() < 4 || std::memcmp(at, kMagic, 4) != 0)
        return "nejde o záznam hry (chybí značka GXRC na začátku)";
    at += 4;
    if (left() < 4 + 8 + 8 + 4) return cut();
    const uint32_t version = getU32(at);
    at += 4;
    if (version > kVersion)
        return "záznam uložila novější verze Granulixu (verze záznamu " + std::to_string(version) +
               ", tato umí nejvýše " + std::to_string(kVersion) + ")";
    if (version != kVersion) return "neznámá verze záznamu " + std::to_string(version);
    const uint64_t first = getU64(at);
    const uint64_t span = getU64(at + 8);
    const uint32_t keyframeLength = getU32(at + 16);
    at += 20;
    if (first > kLastPosition || span > kLastPosition - first)
        return "záznam má pozici mimo rozsah (" + std::to_string(first) + " + " + std::to_string(span) + ")";
    if (left() < keyframeLength) return cut();
    const uint8_t* keyframe = at;
    at += keyframeLength;
    if (left() < 8) return cut();
    const uint64_t itemsLength = getU64(at);
    at += 8;
    if (itemsLength > left()) return cut();
    if (itemsLength < left())
        return "za záznamem zbývají bajty navíc (" + std::to_string(left() - itemsLength) + ")";

    // Every item is read once before anything is kept, the ticks must add up, and no stretch between
    // two ticks may ask for more work than a game gives.
    InputReader reader({at, static_cast<size_t>(itemsLength)});
    RecordedInput item;
    uint64_t ticks = 0, brushEvents = 0, rectCells = 0;
    const auto side = [](int32_t low, int32_t high) {
        return high < low ? uint64_t{0} : static_cast<uint64_t>(int64_t{high} - low) + 1;
    };
    while (reader.next(item)) {
        if (item.kind == Input::kTick || item.kind == Input::kStep) {
            ++ticks;
            brushEvents = rectCells = 0;
        } else if (item.kind == Input::kBrush) {
            brushEvents += item.count;
        } else if (item.kind == Input::kRect) {
            rectCells += side(item.values[0], item.values[2]) * side(item.values[1], item.values[3]);
        }
        if (brushEvents > kMostBrushEventsPerTick)
            return "záznam má po " + std::to_string(ticks) + ". tiku víc než " +
                   std::to_string(kMostBrushEventsPerTick) + " událostí štětce";
        if (rectCells > kMostRectCellsPerTick)
            return "záznam má po " + std::to_string(ticks) + ". tiku příliš mnoho obdélníků";
    }
    if (!reader.fault().empty()) return reader.fault();
    if (ticks != span)
        return "záznam má " + std::to_string(ticks) + " tiků, hlavička uvádí " + std::to_string(span);

    begin(std::vector<uint8_t>(keyframe, keyframe + keyframeLength), first);
    Stretch& s = stretches_.back();
    const size_t before = s.memory();
    s.items.assign(at, at + itemsLength);
    s.ticks = ticks;
    grew(before, s);
    return {};
}

} // namespace granulix
