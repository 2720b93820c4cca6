// Scene scripts: a line-by-line text format that sets cells, drives the mouse, the brush and the input
// state, runs ticks, and prints dumps and frame hashes or hands out frames, all against the real core and
// without a window. docs/scene-scripts.md describes the format for users.
// The player reads a script from a stream and writes to streams and a FrameSink only: it opens no file,
// so a browser build or a fuzzer links it as it is (the command-line tool adds the files, granulix_sim.cpp).
#pragma once

#include "display/memory_surface.h"
#include "session/replay.h"
#include "session/session.h"
#include "world/world.h"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <memory>
#include <string>

namespace granulix::tools {

// Exit statuses of a run.
inline constexpr int kScriptOk = 0;
inline constexpr int kScriptError = 2;

// The drawing surface the tool draws into: the size of the window's surface.
inline constexpr int32_t kSurfaceWidth = kWindowSurfaceWidth;
inline constexpr int32_t kSurfaceHeight = kWindowSurfaceHeight;

// The longest line a script may hold, line end excluded. Longer lines are an error, so that a file
// without line ends cannot make the reader hold it whole.
inline constexpr size_t kMaxLineLength = 4096;

// Where `frame NAME` hands the drawing surface: the tool writes it to the PNG file NAME, another front
// end may show it or keep it in memory.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Takes the surface as `frame NAME` found it; an empty string, or why the frame could not be taken
    // (the player reports it as "frame: " and the text).
    virtual std::string frame(const std::string& name, const MemorySurface& surface) = 0;
};

// Where `save NAME` and `load NAME` keep fields, and `record NAME` and `replay NAME` recordings: the tool
// in .granulix files, a fuzzer in memory.
class FieldStore {
public:
    virtual ~FieldStore() = default;
    // Keeps the session's field (Session::saveState) under `name`; an empty string, or why not (reported
    // as "save: " and the text).
    virtual std::string save(const std::string& name, Session& session) = 0;
    // Opens the field `name` holds in the session, as an action to undo; an empty string, or why not
    // (reported as "load: " and the text), and then the session is as it was.
    virtual std::string load(const std::string& name, Session& session) = 0;
    // Keeps the session's recording so far under `name` (reported as "record: ").
    virtual std::string record(const std::string& name, const Session& session) = 0;
    // Opens the recording `name` holds for `replay` to play into the session (reported as "replay: ");
    // on a fault both are as they were.
    virtual std::string replay(const std::string& name, Session& session, Replay& replay) = 0;
};

struct ScriptOptions {
    static constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();
    // The most ticks and brush events one run may play; a command that would go beyond is an error.
    // A fuzzer sets these to bound the work per input; the tool itself plays without limit.
    uint64_t maxTicks = kNoLimit;
    uint64_t maxBrushEvents = kNoLimit;
    // Takes every `frame`; without one, a `frame` command is a fault ("frame: no frames are taken here").
    FrameSink* frames = nullptr;
    // Keeps every `save` and gives back every `load`; without one, both are faults.
    FieldStore* fields = nullptr;
    // Where to show how far a long `tick` or `brush` command has got ("line 5: tick 120000 of 1000000"),
    // one line rewritten in place and cleared when the command ends: a terminal, or none. It appears
    // once a command has run for `progressDelay`, and changes at most every `progressInterval`.
    std::ostream* progress = nullptr;
    std::chrono::milliseconds progressDelay{1000};
    std::chrono::milliseconds progressInterval{500};
};

// FNV-1a 64 over the surface's pixels, row by row from the top, left to right, each pixel as four bytes
// little-endian.
uint64_t frameHash(const MemorySurface& surface);

// One World after start-up and one black drawing surface, played on by one or more scripts in turn.
class SceneRunner {
public:
    explicit SceneRunner(ScriptOptions options = {});

    // Plays the script line by line. Dumps and frame hashes go to `out`; the first fault stops the run
    // with a message on `err` naming `scriptName`, the line and the fault, and kScriptError. A fault of
    // the stream itself (a read error) is reported the same way.
    int run(std::istream& script, std::ostream& out, std::ostream& err, const std::string& scriptName);

    // Back to the start: the World as after start-up, the surface black, no tick or brush event
    // counted. Lets a fuzzer play input after input on one runner instead of building a 28 MB World
    // for each: nothing is copied when no command has run since the last start, else the World is
    // copied from a pristine one kept since the first restart.
    void restart();

    const World& world() const { return session_->world(); }
    const MemorySurface& surface() const { return session_->surface(); }
    const Session& session() const { return *session_; }
    // The tick count a dump shows and a save keeps (Session::ticks).
    uint64_t ticksRun() const { return session_->ticks(); }

private:
    struct Line;
    // Runs one command; returns an empty string on success, else the fault.
    std::string execute(const Line& line, std::ostream& out);

    // Plays ticks of the recording being replayed (`count`, or all that is left); empty, or the fault.
    std::string playReplay(uint64_t count, const Line& line);

    ScriptOptions options_;
    std::unique_ptr<Session> session_;
    Replay replay_;
    bool touched_ = false;     // a command has run since the last start
    uint64_t ticksPlayed_ = 0; // the ticks this run has played, for the limit
    uint64_t brushEvents_ = 0;
};

} // namespace granulix::tools
