/*
 * Builds and checks the fixed header in front of a packed stream, and words the faults met while
 * opening or saving such a file. Each check returns an empty string for success or a Czech
 * fragment without a final full stop, which cannotOpenText and cannotSaveText can set into a whole
 * sentence. Nothing here unpacks: a reader checks the header first, unpacks the stream itself,
 * compares the length with unpackedLengthFault and passes the result to openFieldState.
 */
#include "tools/field_frame.h"

#include "tools/message_text.h"
#include "world/czech_count.h"
#include "world/little_endian.h"
#include "world/state_image.h"

#include <cstring>

namespace granulix::tools {

namespace {

constexpr uint8_t kMagic[8] = {'G', 'R', 'A', 'N', 'U', 'L', 'I', 'X'};

} // namespace

// A file of exactly kMaxFieldFileBytes still passes.
std::string fieldFileSizeFault(uint64_t size) {
    if (size == 0) return "soubor je prázdný";
    if (size > kMaxFieldFileBytes)
        return "soubor je příliš velký (" + bytesText(size) + "), uložené pole mívá desítky kilobajtů";
    return {};
}

std::string cannotOpenText(const std::string& name, const std::string& fault) {
    return "Soubor „" + shownName(name) + "“ nelze otevřít: " + fault + ".";
}

std::string cannotSaveText(const std::string& name, const std::string& fault) {
    return "Soubor „" + shownName(name) + "“ nelze uložit: " + fault + ".";
}

// The order of the puts is the format: readFieldFileHeader takes the same fields from fixed
// offsets 8, 12, 16, 20 and 28, so a change here must be matched there and in kFieldHeaderBytes.
std::vector<uint8_t> fieldFileHeader(uint64_t stateBytes, uint64_t packedBytes, uint32_t version) {
    std::vector<uint8_t> header(kMagic, kMagic + sizeof kMagic);
    putU32(header, version);
    putU32(header, kGridSize);
    putU32(header, kGridSize);
    putU64(header, stateBytes);
    putU64(header, packedBytes);
    return header;
}

std::string readFieldFileHeader(std::span<const uint8_t> bytes, FieldFileHeader& header) {
    if (bytes.empty()) return "soubor je prázdný";
    // Only the bytes present are compared, so a file cut to "GRA" goes on to be reported as
    // truncated, not as a foreign file.
    const size_t magicSeen = std::min(bytes.size(), sizeof kMagic);
    if (std::memcmp(bytes.data(), kMagic, magicSeen) != 0)
        return "není to uložené pole Granulixu (chybí úvodní značka GRANULIX)";
    // Must come before the reads below, which reach up to byte 36.
    if (bytes.size() < kFieldHeaderBytes)
        return "je zkrácený: hlavička má " + bytesText(kFieldHeaderBytes) + ", soubor jen " +
               bytesText(bytes.size());
    const uint32_t version = getU32(bytes.data() + 8);
    // Tested before the remaining fields, so a newer file is named as such whatever they hold.
    if (version > kRecordingFileVersion)
        return "uložila ho novější verze Granulixu (formát " + std::to_string(version) +
               ", tato verze umí nejvýše " + std::to_string(kRecordingFileVersion) + ")";
    if (version == 0) return "je poškozený: verze formátu 0 neexistuje";
    const uint32_t width = getU32(bytes.data() + 12), height = getU32(bytes.data() + 16);
    if (width != kGridSize || height != kGridSize)
        return "má nesmyslné rozměry pole " + std::to_string(width) + " × " + std::to_string(height) +
               " (Granulix má " + std::to_string(kGridSize) + " × " + std::to_string(kGridSize) + ")";
    const uint64_t stateSize = getU64(bytes.data() + 20);
    const uint64_t packedSize = getU64(bytes.data() + 28);
    if (stateSize > kMaxStateBytes)
        return "má nesmyslnou velikost dat: " + bytesText(stateSize) + " po rozbalení (nejvýše " +
               bytesText(kMaxStateBytes) + ")";
    // Cannot wrap, as the size was checked above. Comparing with the remainder also avoids adding
    // to packedSize, which may be any 64-bit number. A 100-byte file leaves 64: a claim of 70 is
    // truncated, one of 60 has 4 bytes extra.
    const uint64_t left = bytes.size() - kFieldHeaderBytes;
    if (packedSize > left)
        return "je zkrácený: komprimovaných dat má být " + bytesText(packedSize) + ", v souboru je " +
               bytesText(left);
    if (packedSize < left) return "je poškozený: za daty je " + bytesText(left - packedSize) + " navíc";
    // Assigned only once every check has passed, so a fault leaves the caller's header as it was.
    header = {stateSize, packedSize, version};
    return {};
}

std::string heldFault(uint32_t version, uint32_t wanted) {
    if (version == wanted) return {};
    return wanted == kFieldFileVersion ? "je to záznam hry, ne uložené pole (otevřete ho jako záznam)"
                                       : "je to uložené pole, ne záznam hry";
}

std::string unpackedLengthFault(uint64_t produced, uint64_t expected) {
    if (produced == expected) return {};
    // Here the message gives only the expected length, not how much was produced.
    if (produced > expected)
        return "je poškozený: data se rozbalí na víc než " + bytesText(expected) + ", jak udává hlavička";
    return "je poškozený: data se rozbalí na " + bytesText(produced) + " místo " + bytesText(expected);
}

std::string openFieldState(std::span<const uint8_t> state, Session& session) {
    if (std::string fault = session.openState(state); !fault.empty()) return "je poškozený: " + fault;
    return {};
}

std::string openFieldState(std::span<const uint8_t> state, World& world, uint64_t* ticks,
                           DrawingSurface* surface) {
    if (std::string fault = decodeState(state, world, ticks, surface); !fault.empty())
        return "je poškozený: " + fault;
    return {};
}

} // namespace granulix::tools
