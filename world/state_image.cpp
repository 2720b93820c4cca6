/*
 * Packs a World, a tick count and the edge pixels of a drawing surface into one block of bytes,
 * and restores them from it. The block is a fixed-length head, then the edge, the cell planes and
 * the rules, whose lengths the head gives. Both checkState and decodeState go through parse, which
 * checks the whole block and leaves views into it in a Head; decodeState then copies from that
 * Head into the World. Encoding and parsing list the fields separately, so a change to the layout
 * has to be made in both, and in kHeadBytes.
 */
#include "world/state_image.h"

#include "world/catalogue.h"
#include "world/czech_count.h"
#include "world/grid_planes.h"
#include "world/rings.h"
#include "world/rules.h"

#include <cstring>
#include <memory>

namespace granulix {

namespace {

constexpr uint8_t kMagic[4] = {'G', 'X', 'S', 'T'};
// An image stores the index into this array, so the order of the two texts is part of the format.
constexpr const char* kPrefixes[] = {"FPS: ", "LOL: "};

// Little-endian fields, written and read in order.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        out_.insert(out_.end(), p, p + size);
    }
    void u8(uint8_t v) { out_.push_back(v); }
    void u32(uint32_t v) {
        // Shifting makes the byte order independent of the machine: 0x00010203 is written as 03 02
        // 01 00.
        for (int shift = 0; shift < 32; shift += 8)
            out_.push_back(static_cast<uint8_t>(v >> shift));
    }
    void u64(uint64_t v) {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }

private:
    std::vector<uint8_t>& out_;
};

// The reading methods don't check for the end themselves: a caller must first have asked has() for
// at least as many bytes as it goes on to read.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> in) : in_(in) {}
    // Subtracting from the size, instead of adding n to the position, keeps a huge n from wrapping
    // round and seeming to fit.
    bool has(size_t n) const { return in_.size() - at_ >= n; }
    size_t at() const { return at_; }
    uint8_t u8() { return in_[at_++]; }
    uint32_t u32() {
        uint32_t v = 0;
        for (int shift = 0; shift < 32; shift += 8)
            v |= static_cast<uint32_t>(in_[at_++]) << shift;
        return v;
    }
    uint64_t u64() {
        // The low half is read in a statement of its own, because C++ doesn't fix which operand of
        // | is evaluated first.
        const uint64_t low = u32();
        return low | uint64_t{u32()} << 32;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    // Returns a view of the input, not a copy.
    std::span<const uint8_t> take(size_t n) {
        const auto part = in_.subspan(at_, n);
        at_ += n;
        return part;
    }

private:
    std::span<const uint8_t> in_;
    size_t at_ = 0;
};

// Everything before the planes: magic, version, grid size, then these values and the plane sizes; and
// where the rules lie, in an image that carries them.
struct Head {
    uint32_t version = 0;
    uint64_t ticks = 0;
    int32_t mouseX = 0, mouseY = 0;
    uint8_t paused = 0, painting = 0, rightButton = 0, prefix = 0;
    uint32_t randomSeed = 0;
    int32_t selectedMaterial = 0, brushRadius = 0, rainThreshold = 0;
    uint64_t catalogue = 0;  // version 1: the mark of the catalogue it was made with
    // Takes the same eight bytes of the head as the catalogue mark of version 1. There it stays 0,
    // so the length sums in parse hold for both versions without a special case.
    uint64_t rulesBytes = 0; // from version 2 on: the length of the rules that follow the planes
    std::array<uint32_t, kPlaneCount> sizes{};
    uint32_t edgeWidth = 0, edgeHeight = 0;
    // This and the rules are views into the bytes given to parse, so a Head may be used only while
    // those bytes live.
    std::span<const uint8_t> edge; // the first row's pixels, then the first column's below it
    std::span<const uint8_t> rules;
};

// The oldest version read: one that carries no rules and goes on by the built-in ones.
constexpr uint32_t kVersionWithoutRules = 1;

// How many pixels the first row and column of a surface of this size hold together.
uint64_t edgePixels(uint64_t width, uint64_t height) {
    // The corner belongs to both the row and the column and is counted once: 3 x 2 pixels have an
    // edge of 3 + 2 - 1 = 4. An empty surface is handled apart, as the formula would give it a
    // wrong size.
    return width == 0 || height == 0 ? 0 : width + height - 1;
}

// Visits the edge of a locked surface in the image's order: the first row, then the first column
// from its second pixel down.
template <typename Visit> void forEdge(const SurfaceMemory& m, Visit visit) {
    for (int32_t x = 0; x < m.width; ++x)
        visit(m.address + static_cast<std::ptrdiff_t>(x) * 4);
    // Starts at 1 because the corner was already visited with the row. The number of visits must
    // agree with edgePixels, from which parse works out the length of the edge.
    for (int32_t y = 1; y < m.height; ++y)
        visit(m.address + static_cast<std::ptrdiff_t>(y) * m.pitch);
}
// The terms follow the order of writing; the 4 after the two mouse coordinates stands for the four
// single-byte flags. Together they make 68 bytes plus 4 for each plane.
constexpr size_t kHeadBytes = 4 + 4 + 4 + 4 + 8 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 8 + 4 * kPlaneCount + 4 + 4;

std::string outOfRange(const char* what, int64_t value, int64_t low, int64_t high) {
    return std::string(what) + " " + std::to_string(value) + " je mimo rozsah " + std::to_string(low) + ".." +
           std::to_string(high);
}

// Reads and checks everything; empty, or the fault.
std::string parse(std::span<const uint8_t> bytes, Head& h, std::span<const uint8_t>& planes) {
    Reader r(bytes);
    // The length is tested first, so that memcmp doesn't read past the end of a shorter input.
    if (!r.has(sizeof kMagic) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return "nejde o uložený stav pole (chybí značka GXST na začátku)";
    r.take(sizeof kMagic);
    if (!r.has(4)) return "data končí předčasně, po " + std::to_string(bytes.size()) + " bajtech";
    const uint32_t version = r.u32();
    // The version is judged before the rest of the head is measured, so an image from a newer
    // program gets this message whatever the length of its head.
    if (version > kStateImageVersion)
        return "stav uložila novější verze Granulixu (verze stavu " + std::to_string(version) +
               ", tato umí nejvýše " + std::to_string(kStateImageVersion) + ")";
    if (version < kVersionWithoutRules) return "neznámá verze stavu " + std::to_string(version);
    h.version = version;
    // The magic and the version, 8 bytes, are already read. This one check covers the fixed-size
    // reads from here to the edge size.
    if (!r.has(kHeadBytes - 8))
        return "data končí předčasně, po " + std::to_string(bytes.size()) + " bajtech";
    const uint32_t width = r.u32(), height = r.u32();
    if (width != kGridSize || height != kGridSize)
        return "pole má rozměry " + std::to_string(width) + " × " + std::to_string(height) +
               ", Granulix má " + std::to_string(kGridSize) + " × " + std::to_string(kGridSize);
    h.ticks = r.u64();
    h.mouseX = r.i32();
    h.mouseY = r.i32();
    h.paused = r.u8();
    h.painting = r.u8();
    h.rightButton = r.u8();
    h.prefix = r.u8();
    h.randomSeed = r.u32();
    h.selectedMaterial = r.i32();
    h.brushRadius = r.i32();
    h.rainThreshold = r.i32();
    (version == kVersionWithoutRules ? h.catalogue : h.rulesBytes) = r.u64();
    // Summed in 64 bits, since the 32-bit plane sizes come straight from the input and their sum
    // could wrap.
    uint64_t planeBytes = 0;
    for (uint32_t& size : h.sizes) {
        size = r.u32();
        planeBytes += size;
    }
    h.edgeWidth = r.u32();
    h.edgeHeight = r.u32();
    for (const auto& [what, value] :
         {std::pair{"pauza", h.paused}, {"malování", h.painting}, {"pravé tlačítko", h.rightButton}})
        if (value > 1) return std::string(what) + " " + std::to_string(value) + " není 0 ani 1";
    if (h.prefix > 1) return "předpona snímkové frekvence " + std::to_string(h.prefix) + " není 0 ani 1";
    if (h.selectedMaterial < 0 || h.selectedMaterial > kMaxMaterial)
        return outOfRange("vybraný materiál", h.selectedMaterial, 0, kMaxMaterial);
    // The upper limit is the last ring that brushRing has offsets for.
    if (h.brushRadius < 0 || h.brushRadius > kLargestBrushRing)
        return outOfRange("velikost štětce", h.brushRadius, 0, kLargestBrushRing);
    if (h.rainThreshold < 0 || h.rainThreshold > 50) return outOfRange("padavost", h.rainThreshold, 0, 50);
    // An image without rules was made with the built-in catalogue of its day: it is read only while that
    // gives the same timers.
    if (version == kVersionWithoutRules && h.catalogue != catalogueMark(builtInRules()->state.catalogue))
        return "stav patří k jiným materiálům, než má tento Granulix (jiné časovače)";
    // Limiting both sides first keeps the edge length below small: at most 2 * kGridSize - 1
    // pixels of 4 bytes.
    if (h.edgeWidth > kGridSize || h.edgeHeight > kGridSize)
        return "okraj plochy má rozměry " + std::to_string(h.edgeWidth) + " × " +
               std::to_string(h.edgeHeight) + ", nejvýše " + std::to_string(kGridSize) + " × " +
               std::to_string(kGridSize);
    const uint64_t edgeBytes = 4 * edgePixels(h.edgeWidth, h.edgeHeight);
    if (!r.has(static_cast<size_t>(edgeBytes)))
        return "data končí předčasně, v okraji plochy, po " + std::to_string(bytes.size()) + " bajtech";
    h.edge = r.take(static_cast<size_t>(edgeBytes));
    // Visits the highest byte of each little-endian pixel, which a 0xRRGGBB colour leaves at zero.
    // A fault at byte 7 is reported as pixel 7 / 4 = 1.
    for (size_t at = 3; at < h.edge.size(); at += 4)
        if (h.edge[at] != 0) return "okraj plochy: pixel " + std::to_string(at / 4) + " není barva 0xRRGGBB";
    const uint64_t left = bytes.size() - r.at();
    // rulesBytes can be any 64-bit number, so it is compared alone before it is subtracted. With
    // 100 bytes left and 30 of rules, planes of 80 fail against the remaining 70. The message caps
    // the rules' length at what is left, so that its sum can't wrap.
    if (h.rulesBytes > left || planeBytes > left - h.rulesBytes)
        return "data končí předčasně: vrstvy " + std::string(h.rulesBytes > 0 ? "a pravidla " : "") +
               "mají mít " + bytesText(planeBytes + std::min(h.rulesBytes, left)) + ", zbývá " +
               std::to_string(left);
    if (const uint64_t extra = left - planeBytes - h.rulesBytes; extra > 0)
        return "za daty stavu " + std::string(formFor(extra, "je", "jsou", "je")) + " " +
               countText(extra, "nadbytečný bajt", "nadbytečné bajty", "nadbytečných bajtů");
    // From here on the lengths add up exactly to the end of the input, so both parts can be taken
    // without asking has().
    planes = r.take(static_cast<size_t>(planeBytes));
    h.rules = r.take(static_cast<size_t>(h.rulesBytes));
    if (std::string fault = checkPlanes(planes, h.sizes); !fault.empty()) return fault;
    // Version 1 has an empty rules part, which readRules would refuse because even empty rules
    // hold two counts.
    return version == kVersionWithoutRules ? std::string() : readRules(h.rules);
}

} // namespace

std::vector<uint8_t> encodeState(const World& world, uint64_t ticks, DrawingSurface* surface) {
    // Planes and rules are coded before anything is written, because the head states their lengths
    // ahead of their bytes.
    const GridPlanes planes = codePlanes(world);
    const std::vector<uint8_t> rules = encodeRules(world);
    std::vector<uint8_t> out;
    out.reserve(kHeadBytes + 4 * (kGridSize + kGridSize) + planes.bytes.size() + rules.size());
    Writer w(out);
    const Tallsur& s = world.state;
    w.bytes(kMagic, sizeof kMagic);
    w.u32(kStateImageVersion);
    w.u32(kGridSize);
    w.u32(kGridSize);
    w.u64(ticks);
    w.i32(world.mouseX);
    w.i32(world.mouseY);
    w.u8(world.paused);
    w.u8(s.painting);
    w.u8(s.rightButton);
    // The prefix is one of two texts; any other (a World never started) is written as the first.
    w.u8(world.fpsPrefix == kPrefixes[1] ? 1 : 0);
    w.u32(world.randomSeed);
    w.i32(s.selectedMaterial);
    w.i32(s.brushRadius);
    w.i32(s.rainThreshold);
    w.u64(rules.size());
    for (const uint32_t size : planes.sizes)
        w.u32(size);
    SurfaceMemory m;
    // The size is tested before locking: a surface larger than the grid is stored without an edge,
    // since parse would refuse such an edge size.
    const bool locked = surface != nullptr && surface->width() <= kGridSize &&
                        surface->height() <= kGridSize && surface->lock(m);
    if (locked && m.address != nullptr && edgePixels(m.width, m.height) > 0) {
        w.u32(static_cast<uint32_t>(m.width));
        w.u32(static_cast<uint32_t>(m.height));
        // The top byte of a surface pixel is masked off here, because parse accepts only pixels in
        // which it is zero.
        forEdge(m, [&](const uint8_t* pixel) {
            uint32_t value = 0;
            std::memcpy(&value, pixel, 4);
            w.u32(value & 0xFFFFFFu);
        });
    } else {
        // A zero size tells the reader that no edge pixels follow. It is written for a missing
        // surface, a failed lock, a null address and an empty surface alike.
        w.u32(0);
        w.u32(0);
    }
    // Depends on the lock alone, so a surface that was locked but gave no usable pixels is
    // released too.
    if (locked) surface->unlock();
    w.bytes(planes.bytes.data(), planes.bytes.size());
    // After the planes, so that the head and the planes lie where they lie in an image without rules.
    w.bytes(rules.data(), rules.size());
    return out;
}

std::string checkState(std::span<const uint8_t> bytes, const World&) {
    Head h;
    std::span<const uint8_t> planes;
    // Runs the same parse as decodeState, so both give the same message for the same bytes; the
    // Head filled on the way is thrown away.
    return parse(bytes, h, planes);
}

std::string decodeState(std::span<const uint8_t> bytes, World& world, uint64_t* ticks,
                        DrawingSurface* surface) {
    Head h;
    std::span<const uint8_t> planes;
    if (std::string fault = parse(bytes, h, planes); !fault.empty()) return fault;
    // Everything is checked: only now is the World written. The rules first: the timers of the planes
    // are coded against their catalogue.
    if (h.version == kVersionWithoutRules) {
        const std::unique_ptr<BuiltInRules> builtIn = builtInRules();
        world.state.catalogue = builtIn->state.catalogue;
        world.state.count = builtIn->state.count;
        world.reactions = builtIn->reactions;
    } else {
        // The result is ignored because parse has already put these same bytes through readRules
        // without a fault.
        readRules(h.rules, &world);
    }
    writePlanes(planes, h.sizes, world);
    Tallsur& s = world.state;
    world.mouseX = h.mouseX;
    world.mouseY = h.mouseY;
    world.paused = h.paused;
    s.painting = h.painting;
    s.rightButton = h.rightButton;
    // The index is 0 or 1, as parse has made sure.
    world.fpsPrefix = kPrefixes[h.prefix];
    world.randomSeed = h.randomSeed;
    s.selectedMaterial = h.selectedMaterial;
    s.brushRadius = h.brushRadius;
    s.rainThreshold = h.rainThreshold;
    if (ticks != nullptr) *ticks = h.ticks;
    SurfaceMemory m;
    // The World is complete by now. If the lock fails, the surface is left as it was and the call
    // still succeeds.
    if (surface != nullptr && surface->lock(m)) {
        if (m.address != nullptr) {
            // The stored pixels fit only a surface of exactly the same size, since they are laid
            // out by its width and height. An image without an edge has size 0 x 0, so an ordinary
            // surface gets a black edge from it.
            const bool kept = static_cast<uint32_t>(m.width) == h.edgeWidth &&
                              static_cast<uint32_t>(m.height) == h.edgeHeight;
            size_t at = 0;
            // Uses the same visiting order as encodeState, so stepping 4 bytes per visit pairs
            // each stored pixel with its place.
            forEdge(m, [&](uint8_t* pixel) {
                const uint8_t* b = h.edge.data() + at;
                const uint32_t value = kept ? uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 : 0;
                std::memcpy(pixel, &value, 4);
                at += 4;
            });
        }
        surface->unlock();
    }
    return {};
}

} // namespace granulix
