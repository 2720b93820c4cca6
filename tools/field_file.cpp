#include "tools/field_file.h"

#include "tools/message_text.h"
#include "tools/replaced_file.h"
#include "world/czech_count.h"
#include "world/state_image.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace granulix::tools {

namespace {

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
        return kNoMemoryFault;
    default:
        return "chyba systému " + std::to_string(fault) + " (" + std::strerror(fault) + ")";
    }
}

// Reads the whole regular file at `path` into `bytes`; empty, or the fault (for cannotOpenText).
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
    if (std::string fault = fieldFileSizeFault(static_cast<uint64_t>(info.st_size)); !fault.empty())
        return fault;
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

std::vector<uint8_t> fieldFileBytes(const World& world, uint64_t ticks, DrawingSurface* surface) {
    return packedFileBytes(encodeState(world, ticks, surface), kFieldFileVersion);
}

std::string readFieldFileBytes(std::span<const uint8_t> bytes, World& world, uint64_t* ticks,
                               DrawingSurface* surface) {
    std::vector<uint8_t> state;
    if (std::string fault = unpackFileBytes(bytes, kFieldFileVersion, state); !fault.empty()) return fault;
    return openFieldState(state, world, ticks, surface);
}

namespace {

// Writes `bytes` (made by `make`) at `path`, replacing any earlier file whole or not at all; empty, or
// the whole message.
template <typename Make> std::string replaceWhole(const std::string& path, const Make& make) {
    if (path.empty()) return cannotSaveText(path, "cesta je prázdná");
    if (path.find('\0') != std::string::npos) return cannotSaveText(path, "cesta obsahuje nulový bajt");
    // Only into a regular file, new or replaced: a folder, a device or a pipe under that name is left
    // alone.
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return cannotSaveText(path, systemText(errno));
    if (exists && S_ISDIR(existing.st_mode)) return cannotSaveText(path, "je to složka");
    if (exists && !S_ISREG(existing.st_mode))
        return cannotSaveText(path, "není to obyčejný soubor (je to zařízení, roura nebo soket)");
    if (exists && ::access(path.c_str(), W_OK) != 0) return cannotSaveText(path, systemText(errno));
    std::vector<uint8_t> bytes;
    try {
        bytes = make();
    } catch (const std::bad_alloc&) {
        return cannotSaveText(path, systemText(ENOMEM));
    }
    // Written beside the target and moved over it in one step: a failed save leaves the earlier file.
    // A signal that would end the program waits until then, so it cannot leave the staged file behind.
    const TerminationSignalsHeld held;
    ReplacedFile file(".granulix-save");
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const int fault = file.stage(path, exists ? &existing : nullptr, view); fault != 0)
        return cannotSaveText(path, systemText(fault));
    if (const int fault = file.commit(); fault != 0) return cannotSaveText(path, systemText(fault));
    return {};
}

// Reads the file at `path` and unpacks what it holds, which must be of `wanted`'s kind.
std::string loadPayload(const std::string& path, uint32_t wanted, std::vector<uint8_t>& payload) {
    std::vector<uint8_t> bytes;
    if (std::string fault = readWhole(path, bytes); !fault.empty()) return cannotOpenText(path, fault);
    if (std::string fault = unpackFileBytes(bytes, wanted, payload); !fault.empty())
        return cannotOpenText(path, fault);
    return {};
}

} // namespace

std::string saveField(const std::string& path, const World& world, uint64_t ticks, DrawingSurface* surface) {
    return replaceWhole(path, [&] { return fieldFileBytes(world, ticks, surface); });
}

std::string saveFieldState(const std::string& path, std::span<const uint8_t> state) {
    return replaceWhole(path, [&] { return packedFileBytes(state, kFieldFileVersion); });
}

std::string loadFieldState(const std::string& path, std::vector<uint8_t>& state) {
    return loadPayload(path, kFieldFileVersion, state);
}

std::string saveRecording(const std::string& path, std::span<const uint8_t> recording) {
    return replaceWhole(path, [&] { return packedFileBytes(recording, kRecordingFileVersion); });
}

std::string loadRecording(const std::string& path, std::vector<uint8_t>& recording) {
    return loadPayload(path, kRecordingFileVersion, recording);
}

std::string loadEitherFile(const std::string& path, std::vector<uint8_t>& payload, uint32_t& version) {
    std::vector<uint8_t> bytes;
    if (std::string fault = readWhole(path, bytes); !fault.empty()) return cannotOpenText(path, fault);
    FieldFileHeader header;
    if (std::string fault = readFieldFileHeader(bytes, header); !fault.empty())
        return cannotOpenText(path, fault);
    if (std::string fault = unpackFileBytes(bytes, header.version, payload); !fault.empty())
        return cannotOpenText(path, fault);
    version = header.version;
    return {};
}

std::string loadField(const std::string& path, World& world, uint64_t* ticks, DrawingSurface* surface) {
    std::vector<uint8_t> bytes;
    if (std::string fault = readWhole(path, bytes); !fault.empty()) return cannotOpenText(path, fault);
    if (std::string fault = readFieldFileBytes(bytes, world, ticks, surface); !fault.empty())
        return cannotOpenText(path, fault);
    return {};
}

namespace {

// Which of the files a save must never replace `path` is: the script being played or one of the tool's
// standard streams; empty when none.
std::string keptFromSave(const std::string& path, int script) {
    struct stat target {};
    if (path.find('\0') != std::string::npos || ::stat(path.c_str(), &target) != 0) return {};
    const std::pair<int, const char*> kept[] = {{script, "it is the script being played"},
                                                {0, "it is the tool's own standard input"},
                                                {1, "it is the tool's own standard output"},
                                                {2, "it is the tool's own standard error"}};
    for (const auto& [descriptor, what] : kept) {
        struct stat open {};
        if (descriptor >= 0 && ::fstat(descriptor, &open) == 0 && open.st_dev == target.st_dev &&
            open.st_ino == target.st_ino)
            return what;
    }
    return {};
}

} // namespace

std::string FieldFiles::save(const std::string& name, Session& session) {
    if (std::string kept = keptFromSave(name, script_); !kept.empty())
        return "cannot write " + shown(name, kMaxLineLength) + ": " + kept;
    return saveFieldState(name, session.saveState());
}

std::string FieldFiles::load(const std::string& name, Session& session) {
    std::vector<uint8_t> state;
    if (std::string fault = loadFieldState(name, state); !fault.empty()) return fault;
    if (std::string fault = openFieldState(state, session); !fault.empty())
        return cannotOpenText(name, fault);
    return {};
}

std::string FieldFiles::record(const std::string& name, const Session& session) {
    if (std::string kept = keptFromSave(name, script_); !kept.empty())
        return "cannot write " + shown(name, kMaxLineLength) + ": " + kept;
    return saveRecording(name, session.recording().encode());
}

std::string FieldFiles::replay(const std::string& name, Session& session, Replay& replay) {
    std::vector<uint8_t> recording;
    if (std::string fault = loadRecording(name, recording); !fault.empty()) return fault;
    if (std::string fault = replay.open(recording, session); !fault.empty())
        return cannotOpenText(name, "je poškozený: " + fault);
    return {};
}

} // namespace granulix::tools
