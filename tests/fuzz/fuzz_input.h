// One fuzz input played as the fuzzer plays it, shared by the fuzzer and the test that replays its
// seeds and the inputs it once crashed on.
#pragma once

#include "start_up_parts.h"
#include "tools/field_file.h"
#include "tools/message_text.h"
#include "tools/scene_player.h"
#include "world/catalogue.h"

#include <cstddef>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <utility>
#include <vector>

namespace granulix::tools::fuzzing {

// Takes every frame and keeps none: a fuzzer must not litter the disk, and encoding a picture is the
// tool's business, not the player's.
class DiscardedFrames : public FrameSink {
public:
    std::string frame(const std::string&, const MemorySurface&) override { return {}; }
};

// With ASan, UBSan and coverage a tick takes 3 ms on an empty field and up to 50 ms on a full one, and
// a brush event of the largest radius about 0.4 ms: within these limits an input's ticks and brush
// events take well under a second together.
// Fields an input saves stay in memory for its loads, as whole .granulix files: the reader of saved
// fields is fuzzed along with the rest, and no file is touched. Emptied before every input.
class FieldsInMemory : public FieldStore {
public:
    std::string save(const std::string& name, Session& session) override {
        kept_[name] = packedFileBytes(session.saveState(), kFieldFileVersion);
        return {};
    }
    std::string load(const std::string& name, Session& session) override {
        std::vector<uint8_t> state;
        if (std::string fault = unpacked(name, kFieldFileVersion, state); !fault.empty()) return fault;
        return openFieldState(state, session);
    }
    std::string record(const std::string& name, const Session& session) override {
        kept_[name] = packedFileBytes(session.recording().encode(), kRecordingFileVersion);
        return {};
    }
    std::string replay(const std::string& name, Session& session, Replay& replay) override {
        std::vector<uint8_t> recording;
        if (std::string fault = unpacked(name, kRecordingFileVersion, recording); !fault.empty())
            return fault;
        return replay.open(recording, session);
    }
    void forget() { kept_.clear(); }

private:
    std::string unpacked(const std::string& name, uint32_t version, std::vector<uint8_t>& payload) const {
        const auto found = kept_.find(name);
        if (found == kept_.end()) return "nothing was saved as " + shown(name);
        return unpackFileBytes(found->second, version, payload);
    }

    std::map<std::string, std::vector<uint8_t>> kept_;
};

inline FieldsInMemory& fieldsInMemory() {
    static FieldsInMemory fields;
    return fields;
}

inline ScriptOptions limits() {
    ScriptOptions options;
    options.maxTicks = 10;
    options.maxBrushEvents = 200;
    static DiscardedFrames discarded;
    options.frames = &discarded;
    options.fields = &fieldsInMemory();
    return options;
}

// The limits do not bound every command: a `rect` (up to the whole grid), a `dump` (the whole grid)
// and a `framehash` walk up to about a million cells or pixels, 30 to 50 ms each there (a `frame` costs
// nothing: its sink keeps none), and a `save` (coding and packing the field) costs about twice that.
// Inputs with more of them than this are skipped rather than played: they would only measure the
// machine's patience. The seed scenes stay within it.
inline constexpr size_t kMaxWholeGridWork = 20;

inline size_t wholeGridWork(std::string_view text) {
    const auto count = [text](std::string_view word) {
        size_t n = 0;
        for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1))
            ++n;
        return n;
    };
    // A save codes and packs the whole grid, a load may read and write all of it.
    // A recording is coded and packed whole, and a replay starts from a whole state.
    return count("rect") + count("dump") + count("framehash") + 2 * count("save") + count("load") +
           2 * count("record") + count("replay");
}

// The input's bytes, read in place.
class BytesBuffer : public std::streambuf {
public:
    explicit BytesBuffer(std::string_view bytes) {
        // The get area is only read from: nothing is ever put back.
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }
};

enum class Played { kSkipped, kRan, kFault, kStartUpPartsChanged };

// Plays `bytes` from the start on `runner` (built with limits()); `out` and `err` get what the script
// prints and its fault.
inline Played playInput(SceneRunner& runner, std::string_view bytes, std::ostream& out, std::ostream& err) {
    static const std::unique_ptr<World> started = [] {
        auto world = std::make_unique<World>();
        startUp(*world);
        return world;
    }();
    if (wholeGridWork(bytes) > kMaxWholeGridWork) return Played::kSkipped;
    runner.restart();
    fieldsInMemory().forget();
    BytesBuffer buffer(bytes);
    std::istream script(&buffer);
    const int status = runner.run(script, out, err, "input");
    // Read through the const view: the other one counts as a change and would make the next restart copy.
    if (!granulix::testing::sameStartUpParts(std::as_const(runner).world(), *started))
        return Played::kStartUpPartsChanged;
    return status == kScriptOk ? Played::kRan : Played::kFault;
}

} // namespace granulix::tools::fuzzing
