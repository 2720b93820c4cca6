#include "tools/field_file.h"

#include "tools/message_text.h"
#include "tools/replaced_file.h"
#include "world/state_image.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace granulix::tools {

namespace {

constexpr uint8_t kMagic[8] = {'G', 'R', 'A', 'N', 'U', 'L', 'I', 'X'};
// Magic, version, grid width and height, the state's length and the zlib stream's length.
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 4 + 8 + 8;

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}
void putU64(std::vector<uint8_t>& out, uint64_t v) {
    putU32(out, static_cast<uint32_t>(v));
    putU32(out, static_cast<uint32_t>(v >> 32));
}
uint32_t getU32(const uint8_t* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}
uint64_t getU64(const uint8_t* at) {
    return uint64_t{getU32(at)} | uint64_t{getU32(at + 4)} << 32;
}

std::string bytesText(uint64_t n) {
    return std::to_string(n) + (n == 1 ? " bajt" : n >= 2 && n <= 4 ? " bajty" : " bajtů");
}

// The system's errors as a player reads them.
std::string systemText(int fault) {
    switch (fault) {
    case ENOENT:
        return "soubor nebo složka neexistuje";
    case EACCES:
    case EPERM:
        return "chybí oprávnění";
    case EISDIR:
        return "je to složka, ne soubor";
    case ENOTDIR:
        return "část cesty není složka";
    case ENOSPC:
    case EDQUOT:
        return "na disku není místo";
    case EROFS:
        return "disk je jen pro čtení";
    case ENAMETOOLONG:
        return "cesta je příliš dlouhá";
    case ELOOP:
        return "příliš mnoho symbolických odkazů";
    case EIO:
        return "chyba vstupu nebo výstupu";
    case ENOMEM:
        return "nedostatek paměti";
    default:
        return "chyba systému " + std::to_string(fault) + " (" + std::strerror(fault) + ")";
    }
}

std::string quoted(const std::string& path) {
    return "„" + shownName(path) + "“";
}

std::string cannotOpen(const std::string& path, const std::string& why) {
    return "Soubor " + quoted(path) + " nelze otevřít: " + why + ".";
}

std::string cannotSave(const std::string& path, const std::string& why) {
    return "Soubor " + quoted(path) + " nelze uložit: " + why + ".";
}

// Unpacks exactly `size` bytes from a zlib stream that must end with the input; empty, or the fault.
std::string inflateExactly(std::span<const uint8_t> packed, std::vector<uint8_t>& out, uint64_t size) {
    try {
        out.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return systemText(ENOMEM);
    }
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return systemText(ENOMEM);
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // One byte more of room than expected, so that a stream that goes on is told from one that ends.
    uint8_t spare = 0;
    constexpr int kLonger = 1000; // not one of zlib's results
    int result = inflate(&stream, Z_FINISH);
    if (result != Z_STREAM_END && result != Z_DATA_ERROR && result != Z_MEM_ERROR && stream.avail_out == 0) {
        stream.next_out = &spare;
        stream.avail_out = 1;
        result = inflate(&stream, Z_FINISH);
        if (stream.avail_out == 0) result = kLonger;
    }
    const std::string zlibMessage = stream.msg != nullptr ? stream.msg : "";
    const uint64_t produced = stream.total_out;
    const uInt unread = stream.avail_in;
    inflateEnd(&stream);
    switch (result) {
    case Z_STREAM_END:
        if (produced != size)
            return "je poškozený: data se rozbalí na " + bytesText(produced) + " místo " + bytesText(size);
        if (unread != 0) return "je poškozený: za komprimovanými daty zbývá " + bytesText(unread);
        return {};
    case kLonger:
        return "je poškozený: data se rozbalí na víc než " + bytesText(size) + ", jak udává hlavička";
    case Z_OK:
    case Z_BUF_ERROR:
        return "je zkrácený: komprimovaná data končí předčasně";
    case Z_MEM_ERROR:
        return systemText(ENOMEM);
    default:
        return "je poškozený: komprimovaná data nejdou rozbalit" +
               (zlibMessage.empty() ? std::string() : " (" + zlibMessage + ")");
    }
}

// Reads the whole regular file at `path` into `bytes`; empty, or the fault (for cannotOpen).
std::string readWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    if (path.empty()) return "cesta je prázdná";
    if (path.find('\0') != std::string::npos) return "cesta obsahuje nulový bajt";
    // Without blocking, so that a pipe with nobody writing into it is refused rather than waited on.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0) return systemText(errno);
    struct Closer {
        int file;
        ~Closer() { ::close(file); }
    } closer{file};
    struct stat info {};
    if (::fstat(file, &info) != 0) return systemText(errno);
    if (S_ISDIR(info.st_mode)) return "je to složka, ne soubor";
    if (!S_ISREG(info.st_mode)) return "není to obyčejný soubor (je to zařízení, roura nebo soket)";
    if (info.st_size == 0) return "soubor je prázdný";
    if (static_cast<uint64_t>(info.st_size) > kMaxFieldFileBytes)
        return "soubor je příliš velký (" + bytesText(static_cast<uint64_t>(info.st_size)) +
               "), uložené pole mívá desítky kilobajtů";
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return systemText(errno);
        if (got == 0) break; // shrunk while being read: the checks below find it short
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return {};
}

} // namespace

std::vector<uint8_t> fieldFileBytes(const World& world, uint64_t ticks) {
    const std::vector<uint8_t> state = encodeState(world, ticks);
    uLongf packedSize = compressBound(static_cast<uLong>(state.size()));
    std::vector<uint8_t> out(kHeaderBytes + packedSize);
    // Only a lack of memory makes compress2 fail on a buffer of compressBound's size.
    if (compress2(out.data() + kHeaderBytes, &packedSize, state.data(), static_cast<uLong>(state.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
    out.resize(kHeaderBytes + packedSize);
    std::vector<uint8_t> header(kMagic, kMagic + sizeof kMagic);
    putU32(header, kFieldFileVersion);
    putU32(header, kGridSize);
    putU32(header, kGridSize);
    putU64(header, state.size());
    putU64(header, packedSize);
    std::copy(header.begin(), header.end(), out.begin());
    return out;
}

namespace {

// Reads a file's bytes into `world`; when `history` is given, the World's state before is recorded in
// it once the file is known to be good, just before the World is written.
std::string readFieldFile(std::span<const uint8_t> bytes, World& world, uint64_t* ticks,
                          UndoHistory* history) {
    if (bytes.empty()) return "soubor je prázdný";
    const size_t magicSeen = std::min(bytes.size(), sizeof kMagic);
    if (std::memcmp(bytes.data(), kMagic, magicSeen) != 0)
        return "není to uložené pole Granulixu (chybí úvodní značka GRANULIX)";
    if (bytes.size() < kHeaderBytes)
        return "je zkrácený: hlavička má " + bytesText(kHeaderBytes) + ", soubor jen " +
               bytesText(bytes.size());
    const uint32_t version = getU32(bytes.data() + 8);
    if (version > kFieldFileVersion)
        return "uložila ho novější verze Granulixu (formát " + std::to_string(version) +
               ", tato verze umí nejvýše " + std::to_string(kFieldFileVersion) + ")";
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
    const uint64_t left = bytes.size() - kHeaderBytes;
    if (packedSize > left)
        return "je zkrácený: komprimovaných dat má být " + bytesText(packedSize) + ", v souboru je " +
               bytesText(left);
    if (packedSize < left) return "je poškozený: za daty je " + bytesText(left - packedSize) + " navíc";
    std::vector<uint8_t> state;
    if (std::string fault = inflateExactly(bytes.subspan(kHeaderBytes), state, stateSize); !fault.empty())
        return fault;
    if (history != nullptr) {
        if (std::string fault = checkState(state, world); !fault.empty()) return "je poškozený: " + fault;
        history->beforeAction(world);
    }
    if (std::string fault = decodeState(state, world, ticks); !fault.empty()) return "je poškozený: " + fault;
    return {};
}

} // namespace

std::string readFieldFileBytes(std::span<const uint8_t> bytes, World& world, uint64_t* ticks) {
    return readFieldFile(bytes, world, ticks, nullptr);
}

std::string saveField(const std::string& path, const World& world, uint64_t ticks) {
    if (path.empty()) return cannotSave(path, "cesta je prázdná");
    if (path.find('\0') != std::string::npos) return cannotSave(path, "cesta obsahuje nulový bajt");
    // Only into a regular file, new or replaced: a folder, a device or a pipe under that name is left
    // alone.
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return cannotSave(path, systemText(errno));
    if (exists && S_ISDIR(existing.st_mode)) return cannotSave(path, "je to složka");
    if (exists && !S_ISREG(existing.st_mode))
        return cannotSave(path, "není to obyčejný soubor (je to zařízení, roura nebo soket)");
    if (exists && ::access(path.c_str(), W_OK) != 0) return cannotSave(path, systemText(errno));
    std::vector<uint8_t> bytes;
    try {
        bytes = fieldFileBytes(world, ticks);
    } catch (const std::bad_alloc&) {
        return cannotSave(path, systemText(ENOMEM));
    }
    // Written beside the target and moved over it in one step: a failed save leaves the earlier file.
    ReplacedFile file(".granulix-save");
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const int fault = file.stage(path, exists ? &existing : nullptr, view); fault != 0)
        return cannotSave(path, systemText(fault));
    if (const int fault = file.commit(); fault != 0) return cannotSave(path, systemText(fault));
    return {};
}

std::string loadField(const std::string& path, World& world, uint64_t* ticks) {
    std::vector<uint8_t> bytes;
    if (std::string fault = readWhole(path, bytes); !fault.empty()) return cannotOpen(path, fault);
    if (std::string fault = readFieldFile(bytes, world, ticks, nullptr); !fault.empty())
        return cannotOpen(path, fault);
    return {};
}

std::string loadFieldAsAction(const std::string& path, World& world, UndoHistory& history, uint64_t* ticks) {
    std::vector<uint8_t> bytes;
    if (std::string fault = readWhole(path, bytes); !fault.empty()) return cannotOpen(path, fault);
    if (std::string fault = readFieldFile(bytes, world, ticks, &history); !fault.empty())
        return cannotOpen(path, fault);
    return {};
}

} // namespace granulix::tools
