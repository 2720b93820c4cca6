#include "world/grid_planes.h"

#include <numeric>

namespace granulix {

namespace {

// Values are coded as unsigned varints (seven bits a byte, low first, the top bit saying more
// follow), signed ones zigzagged first so that -1, a common timer, takes one byte.
uint32_t zigzag(uint32_t value) {
    return (value << 1) ^ static_cast<uint32_t>(static_cast<int32_t>(value) >> 31);
}
uint32_t unzigzag(uint32_t coded) {
    return (coded >> 1) ^ (0u - (coded & 1u));
}

void putVarint(std::vector<uint8_t>& out, uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

// Reads a varint of at most five bytes that fits 32 bits; false when it runs past `end` or is longer.
bool getVarint(const uint8_t*& at, const uint8_t* end, uint32_t& value) {
    uint32_t result = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (at == end) return false;
        const uint8_t byte = *at++;
        if (shift == 28 && byte > 0x0F) return false; // more than 32 bits
        result |= static_cast<uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            value = result;
            return true;
        }
    }
    return false;
}

// One plane being coded: a run is its length less one, then its value.
class RunWriter {
public:
    void add(uint32_t value) {
        if (value == value_ && length_ != 0) {
            ++length_;
            return;
        }
        flush();
        value_ = value;
        length_ = 1;
    }
    void flush() {
        if (length_ == 0) return;
        putVarint(out_, length_ - 1);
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
    explicit RunReader(const uint8_t* at) : at_(at) {}
    uint32_t next() {
        if (left_ == 0) {
            uint32_t length = 0, coded = 0;
            getVarint(at_, at_ + 10, length);
            getVarint(at_, at_ + 10, coded);
            left_ = length + 1;
            value_ = unzigzag(coded);
        }
        --left_;
        return value_;
    }

private:
    const uint8_t* at_;
    uint32_t left_ = 0;
    uint32_t value_ = 0;
};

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
constexpr PlaneRule kPlaneRules[kPlaneCount] = {
    {"materiál", true, false},       {"časovač", false, false}, {"značka pohybu", false, true},
    {"dosah", false, false},         {"produkt", true, false},  {"hořící materiál", true, false},
    {"odpočet emise", false, false},
};

std::string cellName(uint64_t index) {
    return "buňka (" + std::to_string(index / kGridSize) + ", " + std::to_string(index % kGridSize) + ")";
}

} // namespace

GridPlanes xorPlanes(const GridPlanes* other, const World& world) {
    RunWriter writers[kPlaneCount];
    const Cell* cells = world.cells.data();
    const int32_t* emission = world.emission.data();
    if (other == nullptr) {
        for (size_t i = 0; i < kGridCells; ++i) {
            const Cell& c = cells[i];
            writers[kPlaneMaterial].add(bits(c.material));
            writers[kPlaneTimer].add(bits(c.timer));
            writers[kPlaneMoved].add(c.moved);
            writers[kPlaneReach].add(bits(c.reach));
            writers[kPlaneProduct].add(bits(c.product));
            writers[kPlaneBurning].add(bits(c.burning));
            writers[kPlaneEmission].add(bits(emission[i]));
        }
    } else {
        RunReader readers[kPlaneCount] = {RunReader(nullptr), RunReader(nullptr), RunReader(nullptr),
                                          RunReader(nullptr), RunReader(nullptr), RunReader(nullptr),
                                          RunReader(nullptr)};
        const uint8_t* at = other->bytes.data();
        for (size_t p = 0; p < kPlaneCount; ++p) {
            readers[p] = RunReader(at);
            at += other->sizes[p];
        }
        for (size_t i = 0; i < kGridCells; ++i) {
            const Cell& c = cells[i];
            writers[kPlaneMaterial].add(bits(c.material) ^ readers[kPlaneMaterial].next());
            writers[kPlaneTimer].add(bits(c.timer) ^ readers[kPlaneTimer].next());
            writers[kPlaneMoved].add(c.moved ^ readers[kPlaneMoved].next());
            writers[kPlaneReach].add(bits(c.reach) ^ readers[kPlaneReach].next());
            writers[kPlaneProduct].add(bits(c.product) ^ readers[kPlaneProduct].next());
            writers[kPlaneBurning].add(bits(c.burning) ^ readers[kPlaneBurning].next());
            writers[kPlaneEmission].add(bits(emission[i]) ^ readers[kPlaneEmission].next());
        }
    }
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

void writePlanes(std::span<const uint8_t> bytes, const std::array<uint32_t, kPlaneCount>& sizes,
                 World& world) {
    RunReader readers[kPlaneCount] = {RunReader(nullptr), RunReader(nullptr), RunReader(nullptr),
                                      RunReader(nullptr), RunReader(nullptr), RunReader(nullptr),
                                      RunReader(nullptr)};
    const uint8_t* at = bytes.data();
    for (size_t p = 0; p < kPlaneCount; ++p) {
        readers[p] = RunReader(at);
        at += sizes[p];
    }
    Cell* cells = world.cells.data();
    int32_t* emission = world.emission.data();
    for (size_t i = 0; i < kGridCells; ++i) {
        Cell& c = cells[i];
        c.material = signedOf(readers[kPlaneMaterial].next());
        c.timer = signedOf(readers[kPlaneTimer].next());
        c.moved = static_cast<uint8_t>(readers[kPlaneMoved].next());
        c.reach = signedOf(readers[kPlaneReach].next());
        c.product = signedOf(readers[kPlaneProduct].next());
        c.burning = signedOf(readers[kPlaneBurning].next());
        emission[i] = signedOf(readers[kPlaneEmission].next());
    }
}

std::string checkPlanes(std::span<const uint8_t> bytes, const std::array<uint32_t, kPlaneCount>& sizes) {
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
            if (!getVarint(at, end, length) || !getVarint(at, end, coded))
                return plane + ": poškozený úsek u " + cellName(std::min<uint64_t>(filled, kGridCells - 1));
            const uint64_t count = uint64_t{length} + 1;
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
        if (filled != kGridCells)
            return plane + ": končí u " + cellName(filled) + ", pole má " + std::to_string(kGridCells) +
                   " buněk";
    }
    return {};
}

} // namespace granulix
