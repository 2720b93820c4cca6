/*
 * Turns a World's catalogue and reaction table into a run of variable-length numbers and name
 * bytes, and turns such bytes back after checking them. Writing drops the empty tail of the
 * catalogue and the zero reactions, so reading has to clear both tables before it fills them. The
 * reader and the writer share no description of the layout: the order of fields in encodeRules and
 * in parse must be changed together. Reading goes over the bytes once as a check and, when there
 * is a World to fill, once more to write.
 */
#include "world/rules.h"

#include "world/czech_count.h"
#include "world/varint.h"

#include <algorithm>

namespace granulix {

namespace {

// Zigzag folds the sign into the lowest bit (0, -1, 1 become 0, 1, 2), so that small negative
// numbers stay short as varints too.
void putSigned(std::vector<uint8_t>& out, int32_t value) {
    putVarint(out, zigzag(static_cast<uint32_t>(value)));
}

// The same value-initialised record is what parse fills the catalogue with, so a record left out
// for being equal to it comes back unchanged.
bool emptyRecord(const Tsur& record) {
    return record == Tsur{};
}

// The rules' bytes read in order; every read says whether the value was there.
class RulesReader {
public:
    explicit RulesReader(std::span<const uint8_t> bytes)
        : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    bool plain(uint32_t& value) { return getVarint(at_, end_, value); }
    bool signedValue(int32_t& value) {
        uint32_t coded = 0;
        if (!getVarint(at_, end_, coded)) return false;
        value = static_cast<int32_t>(unzigzag(coded));
        return true;
    }
    // The length is compared with what is left before the pointer moves, so a length past the end
    // fails without reading or advancing.
    bool text(uint32_t length, std::string& value) {
        if (static_cast<size_t>(end_ - at_) < length) return false;
        value.assign(reinterpret_cast<const char*>(at_), length);
        at_ += length;
        return true;
    }
    size_t left() const { return static_cast<size_t>(end_ - at_); }

private:
    const uint8_t* at_;
    const uint8_t* end_;
};

std::string outside(const std::string& what, int64_t value, int64_t low, int64_t high) {
    return what + " " + std::to_string(value) + " je mimo rozsah " + std::to_string(low) + ".." +
           std::to_string(high);
}

// Number 0, empty space, passes as well: it is a valid product, emitted material or side of a
// reaction.
bool isMaterialNumber(int32_t m) {
    return m >= 0 && m <= kMaxMaterial;
}

// Reads the rules; with `into`, writes them there as it goes, so it is called with one only once the
// same bytes have been read without.
std::string parse(std::span<const uint8_t> bytes, World* into) {
    RulesReader r(bytes);
    const std::string cut = "pravidla končí předčasně";
    // Signed, as encodeRules writes it; the range check below is what turns a negative count away.
    int32_t count = 0;
    uint32_t records = 0;
    if (!r.signedValue(count) || !r.plain(records)) return cut + ", v počtu materiálů";
    if (!isMaterialNumber(count)) return "pravidla: " + outside("počet materiálů", count, 0, kMaxMaterial);
    if (records > kMaxRuleRecords)
        return "pravidla: zapsaných materiálů je " + std::to_string(records) + ", nejvýše " +
               std::to_string(kMaxRuleRecords);
    // The bytes leave out the trailing empty records and the zero reactions. Without this
    // clearing, entries of the World's former rules would survive wherever the new ones say
    // nothing.
    if (into != nullptr) {
        into->state.catalogue.fill(Tsur{});
        into->state.count = count;
        into->reactions.fill(0);
    }
    for (uint32_t m = 0; m < records; ++m) {
        const std::string where = "pravidla, materiál " + std::to_string(m) + ": ";
        Tsur record;
        // Kind, flows and the material numbers are read into plain integers first, so they are
        // checked at full width before being converted to the record's own types.
        int32_t kind = 0, emitMaterial = 0, product = 0;
        uint32_t flows = 0, color = 0, nameLength = 0;
        // The || chain reads from left to right and stops at the first missing value. Its order,
        // and the choice of signed or plain for each value, must match encodeRules.
        if (!r.signedValue(kind) || !r.signedValue(record.timer) || !r.signedValue(record.weight) ||
            !r.plain(flows) || !r.plain(color) || !r.signedValue(record.reach) ||
            !r.signedValue(record.burnTime) || !r.signedValue(emitMaterial) ||
            !r.signedValue(record.emitInterval) || !r.signedValue(product) || !r.plain(nameLength))
            return cut + " u materiálu " + std::to_string(m);
        if (!isKind(kind)) return where + outside("druh", kind, kStatic, kLastKind);
        if (flows > 1) return where + "tečení " + std::to_string(flows) + " není 0 ani 1";
        if (color > 0xFFFFFFu) return where + "barva " + std::to_string(color) + " není barva 0xRRGGBB";
        if (!isMaterialNumber(emitMaterial))
            return where + outside("vyzařovaný materiál", emitMaterial, 0, kMaxMaterial);
        if (!isMaterialNumber(product)) return where + outside("produkt", product, 0, kMaxMaterial);
        // Checked before the name is read, so a record can't make text() copy more than 64 bytes.
        if (nameLength > kMaxMaterialNameBytes)
            return where + "název má " + bytesText(nameLength) + ", nejvýše " +
                   std::to_string(kMaxMaterialNameBytes);
        if (!r.text(nameLength, record.name)) return cut + " v názvu materiálu " + std::to_string(m);
        // The cast matters where char is signed: the bytes of accented UTF-8 letters are 0x80 and
        // above, and as negative numbers they would pass for control characters.
        const auto control = std::find_if(record.name.begin(), record.name.end(),
                                          [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        if (control != record.name.end())
            return where + "název má na místě " + std::to_string(control - record.name.begin() + 1) +
                   " řídicí znak";
        if (into != nullptr) {
            record.kind = static_cast<Kind>(kind);
            record.flows = static_cast<uint8_t>(flows);
            record.color = color;
            record.emitMaterial = emitMaterial;
            record.product = product;
            into->state.catalogue[m] = std::move(record);
        }
    }
    uint32_t reactions = 0;
    if (!r.plain(reactions)) return cut + ", v počtu reakcí";
    if (reactions > kMaxReactionRules)
        return "pravidla: reakcí je " + std::to_string(reactions) + ", nejvýše " +
               std::to_string(kMaxReactionRules);
    // Starting at -1 lets the first reaction take place 0, material 0 beside material 0.
    int64_t previous = -1; // self * row length + neighbour of the reaction before
    for (uint32_t i = 0; i < reactions; ++i) {
        const std::string where = "pravidla, reakce " + std::to_string(i + 1) + ": ";
        int32_t self = 0, neighbour = 0, result = 0;
        if (!r.signedValue(self) || !r.signedValue(neighbour) || !r.signedValue(result))
            return cut + " u reakce " + std::to_string(i + 1);
        if (!isMaterialNumber(self)) return where + outside("materiál", self, 0, kMaxMaterial);
        if (!isMaterialNumber(neighbour)) return where + outside("soused", neighbour, 0, kMaxMaterial);
        // Zero means no reaction and encodeRules skips it, so a zero result in the bytes is
        // refused instead of being taken as an entry.
        if (result < 1 || result > kMaxMaterial) return where + outside("výsledek", result, 1, kMaxMaterial);
        const int64_t place = int64_t{self} * static_cast<int64_t>(kReactionRowLength) + neighbour;
        // Requiring a strictly higher place rules out duplicates along with disorder: after (2, 5)
        // a second (2, 5) is refused, while (2, 6) or (3, 0) may follow.
        if (place <= previous)
            return where + "materiál " + std::to_string(self) + " vedle " + std::to_string(neighbour) +
                   " nejde vzestupně po předchozí reakci";
        previous = place;
        // The place that gave the order is also the index into the table, which is stored row by
        // row with self as the row.
        if (into != nullptr) into->reactions[static_cast<size_t>(place)] = result;
    }
    if (const size_t extra = r.left(); extra > 0)
        return "za pravidly " + std::string(formFor(extra, "je", "jsou", "je")) + " " +
               countText(extra, "nadbytečný bajt", "nadbytečné bajty", "nadbytečných bajtů");
    return {};
}

} // namespace

void encodeRules(const World& world, std::vector<uint8_t>& out) {
    const auto& catalogue = world.state.catalogue;
    // Records past the last one that holds anything are all zero: left out. The stand-in past 100 is
    // never written.
    uint32_t records = kMaxRuleRecords;
    // Only the tail is cut, because a record's number is its position. If the last record in use
    // is 62, records stops at 63 and empty ones below it are still written.
    while (records > 0 && emptyRecord(catalogue[records - 1]))
        --records;
    // The count is written on its own, since it can't be told from the number of records that
    // remain after the cut.
    putSigned(out, world.state.count);
    putVarint(out, records);
    for (uint32_t m = 0; m < records; ++m) {
        const Tsur& record = catalogue[m];
        putSigned(out, record.kind);
        putSigned(out, record.timer);
        putSigned(out, record.weight);
        putVarint(out, record.flows);
        putVarint(out, record.color);
        putSigned(out, record.reach);
        putSigned(out, record.burnTime);
        putSigned(out, record.emitMaterial);
        putSigned(out, record.emitInterval);
        putSigned(out, record.product);
        putVarint(out, static_cast<uint32_t>(record.name.size()));
        out.insert(out.end(), record.name.begin(), record.name.end());
    }
    // The table is sparse (46 rules in 101 x 101 places): only the places that hold a reaction.
    uint32_t reactions = 0;
    // The number of reactions precedes them in the bytes, so they are counted in a pass of their
    // own. Both passes must apply the same test, or parse would run short or find bytes left over.
    for (int32_t self = 0; self <= kMaxMaterial; ++self)
        for (int32_t neighbour = 0; neighbour <= kMaxMaterial; ++neighbour)
            reactions += world.reaction(self, neighbour) != 0 ? 1 : 0;
    putVarint(out, reactions);
    // Self outside and neighbour inside gives the ascending order that parse insists on.
    for (int32_t self = 0; self <= kMaxMaterial; ++self)
        for (int32_t neighbour = 0; neighbour <= kMaxMaterial; ++neighbour)
            if (const int32_t result = world.reaction(self, neighbour); result != 0) {
                putSigned(out, self);
                putSigned(out, neighbour);
                putSigned(out, result);
            }
}

std::string readRules(std::span<const uint8_t> bytes, World* into) {
    if (std::string fault = parse(bytes, nullptr); !fault.empty()) return fault;
    // The result can be dropped: the same bytes have just passed the same checks, so this pass
    // can't stop halfway and leave the World partly written.
    if (into != nullptr) parse(bytes, into);
    return {};
}

} // namespace granulix
