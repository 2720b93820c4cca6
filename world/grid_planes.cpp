/*
 * Turns the grids of a World into seven run-length coded planes and back, combines two sets of
 * planes by XOR, and checks planes that come from outside. Coding feeds stretches of equal cells
 * to one RunWriter per plane, and joined puts their bytes end to end; reading sets one RunReader
 * on each plane and advances them together. The readers check nothing, so foreign bytes must pass
 * checkPlanes before writePlanes. Timers are kept relative to the catalogue, so both directions
 * need the same one.
 */
#include "world/grid_planes.h"

#include "world/varint.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace granulix {

namespace {

// One plane being coded: a run is its length less one, then its value.
class RunWriter {
public:
    // `count` more cells of `value`.
    void add(uint32_t value, uint32_t count) {
        if (value == value_ && length_ != 0) {
            length_ += count;
            return;
        }
        flush();
        value_ = value;
        length_ = count;
    }
    // The last run stays pending until this is called, so bytes() is complete only after it. A
    // second call adds nothing, since length_ is then 0.
    void flush() {
        if (length_ == 0) return;
        putVarint(out_, length_ - 1);
        // A timer one below the catalogue's is held as 0xFFFFFFFF; zigzag folds such small
        // negatives into small codes, which keeps them short.
        putVarint(out_, zigzag(value_));
        length_ = 0;
    }
    const std::vector<uint8_t>& bytes() const { return out_; }

private:
    std::vector<uint8_t> out_;
    uint32_t value_ = 0;
    uint32_t length_ = 0;
};

// One plane being read, made by a RunWriter: trusted to be whole and well formed.
class RunReader {
public:
    explicit RunReader(const uint8_t* at = nullptr) : at_(at) {}
    // The value of the next cell, and how many cells from there on hold it.
    uint32_t value() {
        // The next run is read only when its value or length is asked for. Reading it as soon as
        // the old one ran out would go past the end of the plane after its last run.
        if (left_ == 0) refill();
        return value_;
    }
    uint32_t left() {
        if (left_ == 0) refill();
        return left_;
    }
    // count must not exceed left(), or the unsigned difference wraps; callers take the minimum
    // over their readers.
    void skip(uint32_t count) { left_ -= count; }

private:
    void refill() {
        uint32_t length = 0, coded = 0;
        getVarint(at_, at_ + 5, length);
        getVarint(at_, at_ + 5, coded);
        left_ = length + 1;
        value_ = unzigzag(coded);
    }

    const uint8_t* at_;
    uint32_t left_ = 0;
    uint32_t value_ = 0;
};

bool emptyCell(const Cell& c) {
    return (c.material | c.timer | c.moved | c.reach | c.product | c.burning) == 0;
}

// Timer differences are taken unsigned, where overflow wraps; in int32_t it would be undefined.
uint32_t bits(int32_t value) {
    return static_cast<uint32_t>(value);
}
int32_t signedOf(uint32_t value) {
    return static_cast<int32_t>(value);
}

struct PlaneRule {
    const char* name; // as a message names it
    bool materialNumber;
    bool flag;
};
// Indexed by Plane, so the entries must keep the enum's order. Planes with neither flag set may
// hold any 32-bit value.
constexpr PlaneRule kPlaneRules[kPlaneCount] = {
    {"materiál", true, false},       {"časovač", false, false}, {"značka pohybu", false, true},
    {"dosah", false, false},         {"produkt", true, false},  {"hořící materiál", true, false},
    {"odpočet emise", false, false},
};

// The grids run column by column, so the quotient is the column and the remainder the place within
// it.
std::string cellName(uint64_t index) {
    return "buňka (" + std::to_string(index / kGridSize) + ", " + std::to_string(index % kGridSize) + ")";
}

} // namespace

uint64_t catalogueMark(const Catalogue& catalogue) {
    uint64_t hash = 14695981039346656037ull; // FNV-1a over the timers, four bytes each
    for (const Tsur& record : catalogue)
        for (int shift = 0; shift < 32; shift += 8) {
            // Low byte first, by shifting, so the mark does not depend on the machine's byte
            // order.
            hash ^= (bits(record.timer) >> shift) & 0xFFu;
            hash *= 1099511628211ull;
        }
    return hash;
}

namespace {

GridPlanes joined(RunWriter (&writers)[kPlaneCount]) {
    GridPlanes planes;
    size_t total = 0;
    for (RunWriter& writer : writers) {
        writer.flush();
        total += writer.bytes().size();
    }
    planes.bytes.reserve(total);
    for (size_t p = 0; p < kPlaneCount; ++p) {
        planes.sizes[p] = static_cast<uint32_t>(writers[p].bytes().size());
        planes.bytes.insert(planes.bytes.end(), writers[p].bytes().begin(), writers[p].bytes().end());
    }
    return planes;
}

// The readers point into planes.bytes, which must stay alive and unchanged while they are used.
void openPlanes(const GridPlanes& planes, RunReader (&readers)[kPlaneCount]) {
    const uint8_t* at = planes.bytes.data();
    for (size_t p = 0; p < kPlaneCount; ++p) {
        readers[p] = RunReader(at);
        at += planes.sizes[p];
    }
}

} // namespace

GridPlanes codePlanes(const World& world) {
    RunWriter writers[kPlaneCount];
    const Cell* cells = world.cells.data();
    const int32_t* emission = world.emission.data();
    // Stretch by stretch of equal cells: most of the grid lies beyond the field, one empty stretch.
    size_t i = 0;
    while (i < kGridCells) {
        const Cell& c = cells[i];
        const int32_t e = emission[i];
        size_t end = i + 1;
        while (end < kGridCells && emission[end] == e && cells[end] == c)
            ++end;
        const auto count = static_cast<uint32_t>(end - i);
        const Tsur& record = world.material(c.material);
        // With a catalogue timer of 30, a cell at 29 gives 0xFFFFFFFF, and writePlanes adds 30
        // back to get 29.
        const uint32_t values[kPlaneCount] = {bits(c.material), bits(c.timer) - bits(record.timer),
                                              c.moved,          bits(c.reach),
                                              bits(c.product),  bits(c.burning),
                                              bits(e)};
        // A stretch ends when any field changes; add joins it to the previous run in the planes
        // whose value stayed the same.
        for (size_t p = 0; p < kPlaneCount; ++p)
            writers[p].add(values[p], count);
        i = end;
    }
    return joined(writers);
}

GridPlanes xorPlanes(const GridPlanes& a, const GridPlanes& b) {
    RunWriter writers[kPlaneCount];
    RunReader first[kPlaneCount], second[kPlaneCount];
    openPlanes(a, first);
    openPlanes(b, second);
    for (size_t p = 0; p < kPlaneCount; ++p) {
        size_t done = 0;
        while (done < kGridCells) {
            // With runs of 5 and 3 cells left, 3 are combined and the first reader keeps 2. Both
            // inputs must cover the whole grid.
            const uint32_t part = std::min(first[p].left(), second[p].left());
            writers[p].add(first[p].value() ^ second[p].value(), part);
            first[p].skip(part);
            second[p].skip(part);
            done += part;
        }
    }
    return joined(writers);
}

void writePlanes(std::span<const uint8_t> bytes, const std::array<uint32_t, kPlaneCount>& sizes,
                 World& world) {
    RunReader readers[kPlaneCount];
    const uint8_t* at = bytes.data();
    for (size_t p = 0; p < kPlaneCount; ++p) {
        readers[p] = RunReader(at);
        at += sizes[p];
    }
    Cell* cells = world.cells.data();
    int32_t* emission = world.emission.data();
    // Stretch by stretch where no plane changes its value.
    size_t i = 0;
    while (i < kGridCells) {
        uint32_t count = UINT32_MAX;
        for (RunReader& reader : readers)
            count = std::min(count, reader.left());
        Cell c;
        // The material comes first because its record supplies the timer's base.
        c.material = signedOf(readers[kPlaneMaterial].value());
        const Tsur& record = world.material(c.material);
        c.timer = signedOf(readers[kPlaneTimer].value() + bits(record.timer));
        c.moved = static_cast<uint8_t>(readers[kPlaneMoved].value());
        c.reach = signedOf(readers[kPlaneReach].value());
        c.product = signedOf(readers[kPlaneProduct].value());
        c.burning = signedOf(readers[kPlaneBurning].value());
        const int32_t e = signedOf(readers[kPlaneEmission].value());
        for (RunReader& reader : readers)
            reader.skip(count);
        const size_t end = i + count;
        if (emptyCell(c) && e == 0) {
            // Empty cells are only written where something was: pages of the grid that were never
            // touched stay untouched (see ZeroedGrid).
            for (; i < end; ++i) {
                if (!emptyCell(cells[i])) cells[i] = c;
                if (emission[i] != 0) emission[i] = 0;
            }
        } else {
            std::fill(cells + i, cells + end, c);
            std::fill(emission + i, emission + end, e);
            i = end;
        }
    }
}

std::string checkPlanes(std::span<const uint8_t> bytes, const std::array<uint32_t, kPlaneCount>& sizes) {
    // Summed in 64 bits, as seven 32-bit sizes could overflow 32. The match with bytes.size()
    // keeps every plane's end inside the data.
    const uint64_t declared = std::accumulate(sizes.begin(), sizes.end(), uint64_t{0});
    if (declared != bytes.size())
        return "vrstvy mají mít dohromady " + std::to_string(declared) + " bajtů, data jich mají " +
               std::to_string(bytes.size());
    const uint8_t* at = bytes.data();
    for (size_t p = 0; p < kPlaneCount; ++p) {
        const PlaneRule& rule = kPlaneRules[p];
        const std::string plane = std::string("vrstva „") + rule.name + "“";
        const uint8_t* const end = at + sizes[p];
        uint64_t filled = 0;
        while (at != end) {
            uint32_t length = 0, coded = 0;
            // A plane already full has filled equal to kGridCells, so the message names the last
            // cell instead of one outside the grid.
            if (!getVarint(at, end, length) || !getVarint(at, end, coded))
                return plane + ": poškozený úsek u " + cellName(std::min<uint64_t>(filled, kGridCells - 1));
            // Widened before adding: a length of 0xFFFFFFFF would otherwise become 0 cells.
            const uint64_t count = uint64_t{length} + 1;
            // filled never exceeds kGridCells, so this subtraction cannot wrap.
            if (count > kGridCells - filled)
                return plane + ": úsek od " + cellName(filled) + " přesahuje konec pole";
            const auto value = signedOf(unzigzag(coded));
            if (rule.materialNumber && (value < 0 || value > kMaxMaterial))
                return cellName(filled) + ": " + rule.name + " " + std::to_string(value) +
                       " je mimo rozsah 0.." + std::to_string(kMaxMaterial);
            if (rule.flag && value != 0 && value != 1)
                return cellName(filled) + ": " + rule.name + " " + std::to_string(value) + " není 0 ani 1";
            filled += count;
        }
        // Overruns were refused above, so only a plane that ends too early gets here, an empty one
        // included.
        if (filled != kGridCells)
            return plane + ": končí u " + cellName(filled) + ", pole má " + std::to_string(kGridCells) +
                   " buněk";
    }
    return {};
}

} // namespace granulix
