/*
 * Plays a scene script against a game session, one command per line, and stops at the first fault
 * with a message that names the line. Each line runs through the same path: bytes come from the
 * stream's buffer, are cut into tokens, and execute() checks them against named ranges before
 * calling the session. Faults travel back as strings, where an empty one means success, and run()
 * alone turns them into an exit status. The session, the current replay and the tick and brush
 * counts outlive a run, so a caller who wants a fresh field calls restart() in between. Long
 * commands report to a progress line that erases itself when the command ends.
 */
#include "tools/scene_player.h"

#include "simulation/brush.h"
#include "simulation/input.h"
#include "simulation/tick.h"
#include "tools/message_text.h"
#include "world/catalogue.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <streambuf>
#include <string_view>
#include <system_error>
#include <vector>

namespace granulix::tools {

// One script line cut into tokens. The tokens are views into the text buffer of run(), which the
// next line overwrites, so a Line must not be kept beyond the command it describes.
struct SceneRunner::Line {
    size_t number = 0;
    std::vector<std::string_view> tokens; // the command first, then its arguments
};

namespace {

// How far a long command has got, as one line on a terminal: rewritten in place now and then, and
// cleared when the command ends, before any message about it.
class ProgressLine {
public:
    // The first report waits for progressDelay from here, so a command that finishes sooner shows
    // nothing; later reports are progressInterval apart.
    ProgressLine(const ScriptOptions& options, size_t lineNumber, std::string_view command, uint64_t total)
        : to_(options.progress), interval_(options.progressInterval),
          next_(std::chrono::steady_clock::now() + options.progressDelay), total_(total),
          label_("line " + std::to_string(lineNumber) + ": " + std::string(command) + " ") {}
    // A copy would erase the terminal line a second time when it is destroyed, perhaps over text
    // written since.
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    // Goes back to the start of the line and erases to its end. shown_ is set only after a write
    // through to_, so the pointer is not null here.
    ~ProgressLine() {
        if (shown_) *to_ << "\r\x1b[K" << std::flush;
    }

    // `done` of the total are done. The clock is read only every so many steps: a brush stamp takes
    // less time than reading it.
    void at(uint64_t done) {
        // With n = 1000 the clock is read at 256, 512 and 768 only; a command of fewer than 256
        // steps never shows progress, however long each step takes.
        if (to_ == nullptr || done % kStepsPerLook != 0) return;
        const auto now = std::chrono::steady_clock::now();
        if (now < next_) return;
        *to_ << '\r' << label_ << done << " of " << total_ << std::flush;
        shown_ = true;
        // Counted from now rather than from the missed deadline, so a slow stretch is not followed
        // by a burst of reports.
        next_ = now + interval_;
    }

private:
    static constexpr uint64_t kStepsPerLook = 256;
    std::ostream* to_;
    std::chrono::milliseconds interval_;
    std::chrono::steady_clock::time_point next_;
    uint64_t total_;
    std::string label_;
    bool shown_ = false;
};

// A whole number: an optional '-' and one or more decimal digits, nothing else (no '+', no blanks, no
// other bases). Numbers too large for 64 bits come back as out of range rather than wrapping.
enum class Parsed { kOk, kNotInteger, kTooLarge };
// `value` is written only for kOk; for the other results the caller must set it or leave it
// unread. INT64_MIN counts as too large, because its magnitude is one more than INT64_MAX.
Parsed parseInteger(std::string_view token, int64_t& value) {
    const bool negative = !token.empty() && token.front() == '-';
    const std::string_view digits = negative ? token.substr(1) : token;
    if (digits.empty()) return Parsed::kNotInteger;
    // All characters are checked before converting, so that a long run of digits with a letter at
    // its end is reported as not an integer rather than as too large. It also refuses "--5", whose
    // first '-' has already been taken off.
    for (const char c : digits)
        if (c < '0' || c > '9') return Parsed::kNotInteger;
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // from_chars leaves magnitude at 0 when the number does not fit in 64 bits, so the error code
    // has to be tested as well as the bound.
    if (error == std::errc::result_out_of_range || magnitude > static_cast<uint64_t>(INT64_MAX))
        return Parsed::kTooLarge;
    if (error != std::errc() || end != digits.data() + digits.size()) return Parsed::kNotInteger;
    value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return Parsed::kOk;
}

// The range of one kind of argument, named as the format names it.
struct Range {
    // The name goes into the fault messages, and both ends belong to the range. Ranges with equal
    // bounds are kept apart so that a message says which argument was wrong.
    const char* name;
    int64_t low;
    int64_t high;
};
constexpr Range kCoordinate{"coordinate", 0, kGridLast};
// Reaches below zero and far past the surface, since a cursor may be outside the picture.
constexpr Range kCursor{"cursor coordinate", -1000000, 1000000};
constexpr Range kMaterial{"material", 0, kMaxMaterial};
constexpr Range kProduct{"product", 0, kMaxMaterial};
constexpr Range kBurning{"burning material", 0, kMaxMaterial};
constexpr Range kTimer{"timer", -1000000, 1000000};
constexpr Range kCountdown{"emission countdown", -1000000, 1000000};
// The reach that takes a fire in the surface's last column (424) to the grid's last column: 424 + 576 =
// 1000. (Looks never leave the grid, whatever the reach: they stop at its edges.)
constexpr Range kReach{"reach", 0, kGridLast - (kSurfaceWidth - 1)};
// The upper end of 1 lets execute() narrow this value to uint8_t without loss.
constexpr Range kMoved{"moved mark", 0, 1};
constexpr Range kRadius{"brush radius", 0, kMaxBrushRadius};
constexpr Range kRain{"rain threshold", 0, 50};
// The full range of uint32_t, which does not fit in int32_t: a seed is cast to uint32_t directly
// and must not go through narrow().
constexpr Range kSeed{"seed", 0, 4294967295};
// Bounds one command only; the totals over many commands are held by maxTicks and maxBrushEvents.
constexpr Range kCount{"count", 0, 1000000};

// Parses token `index` (the command is token 0) into `value`: an empty string, or the fault.
std::string argument(const std::vector<std::string_view>& tokens, size_t index, const Range& range,
                     int64_t& value) {
    // The token must exist, so callers compare the number of tokens with what they need first.
    const std::string_view token = tokens[index];
    switch (parseInteger(token, value)) {
    case Parsed::kNotInteger:
        return std::string(tokens[0]) + ": " + range.name + " " + shown(token) + " is not an integer";
    case Parsed::kTooLarge:
        // parseInteger left no value, so the nearest extreme stands in for it and fails the range
        // test below. A radius of 99999999999999999999 is thus reported as out of range with the
        // allowed bounds, as a radius slightly too large would be.
        value = token.front() == '-' ? INT64_MIN : INT64_MAX;
        break;
    case Parsed::kOk:
        break;
    }
    if (value < range.low || value > range.high)
        return std::string(tokens[0]) + ": " + range.name + " " + shown(token) + " is out of range " +
               std::to_string(range.low) + ".." + std::to_string(range.high);
    return {};
}

// `expected` brings its own noun, which gives for example "cell takes 3 or 8 arguments, got 4".
std::string argumentCount(std::string_view command, const char* expected, size_t got) {
    return std::string(command) + " takes " + expected + ", got " + std::to_string(got);
}

// Parses the arguments of a command, one range per argument, into `values`: an empty string, or the
// first fault.
std::string arguments(const std::vector<std::string_view>& tokens, std::initializer_list<Range> ranges,
                      int64_t* values) {
    // Token 1 fills values[0], token 2 values[1] and so on. The caller makes sure that there are
    // as many tokens and as much room in `values` as there are ranges. On a fault, the values
    // parsed before it have already been stored.
    size_t index = 1;
    for (const Range& range : ranges) {
        if (std::string fault = argument(tokens, index, range, values[index - 1]); !fault.empty())
            return fault;
        ++index;
    }
    return {};
}

std::string countText(size_t n) {
    return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

// The most bytes a line of kMaxLineLength characters can take: four for each character, a byte-order
// mark and a CR before the LF.
constexpr size_t kMaxLineBytes = 4 * kMaxLineLength + 3 + 1;

// Reads one line, without its line end, into `line`. False at the end of the script (nothing read).
// A line longer than kMaxLineBytes stops reading and sets `tooLong`. A read error of the stream's
// buffer propagates as an exception.
bool readLine(std::streambuf& buffer, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    // Reading the buffer directly bypasses the stream's own error handling, which would catch an
    // exception and only set a state bit; this way run() can report its text.
    int c = buffer.sbumpc();
    // Only an end before any character means that no line is left: "a\nb" gives two lines, and
    // "a\n" gives one with no empty line after it.
    if (c == std::char_traits<char>::eof()) return false;
    while (c != std::char_traits<char>::eof() && c != '\n') {
        // Tested before the byte is added, so a line of exactly kMaxLineBytes still passes. The
        // rest of a longer line stays unread, and reading on would take it for a new line; the
        // caller has to stop.
        if (line.size() == kMaxLineBytes) {
            tooLong = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
        c = buffer.sbumpc();
    }
    // Takes off one CR, so that scripts with CR LF line ends read the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// The tokens are views into `text`, which must outlive them. A '#' starts a comment even inside a
// word: "frame a#b" gives "frame" and "a". Blank and comment lines give no tokens, and there is no
// quoting, so an argument cannot contain a blank.
std::vector<std::string_view> tokenize(std::string_view text) {
    if (const size_t comment = text.find('#'); comment != std::string_view::npos)
        text = text.substr(0, comment);
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        size_t end = text.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = text.size();
        tokens.push_back(text.substr(start, end - start));
        at = end;
    }
    return tokens;
}

// The longest int64_t takes 20 characters with its sign. to_chars writes no terminator, hence the
// append by length.
void appendNumber(std::string& text, int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

// Writes a header, one row for each cell that holds anything, column by column from x = 0, and
// "end". That last line lets a reader tell a whole dump from one cut short.
void dump(const World& world, uint64_t ticks, std::ostream& out) {
    std::string text =
        "state tick=" + std::to_string(ticks) + " seed=" + std::to_string(world.randomSeed) + "\n";
    for (int32_t x = 0; x <= kGridLast; ++x) {
        for (int32_t y = 0; y <= kGridLast; ++y) {
            const Cell& c = world.cell(x, y);
            const int32_t emission = world.emissionAt(x, y);
            // Material 0 alone does not make a cell empty: one with a leftover timer, mark or
            // emission countdown is still written, since it is part of the state.
            if (c.material == 0 && c.timer == 0 && c.moved == 0 && c.reach == 0 && c.product == 0 &&
                c.burning == 0 && emission == 0)
                continue;
            for (const int64_t value :
                 {int64_t{x}, int64_t{y}, int64_t{c.material}, int64_t{c.timer}, int64_t{c.moved},
                  int64_t{c.reach}, int64_t{c.product}, int64_t{c.burning}}) {
                appendNumber(text, value);
                text += ' ';
            }
            appendNumber(text, emission);
            text += '\n';
        }
        // Checked once a column, so the text is written in pieces of a little over 64 KB instead
        // of growing with the whole grid.
        if (text.size() > (1u << 16)) {
            out << text;
            text.clear();
            if (!out) return; // the rest would go nowhere: the run reports the failed write
        }
    }
    text += "end\n";
    out << text;
}

} // namespace

// 64-bit FNV-1a over the pixels, row by row. Each pixel is fed lowest byte first by shifting, so
// the result does not depend on the machine's byte order. The top byte counts too, while width and
// height do not enter the hash.
uint64_t frameHash(const MemorySurface& surface) {
    uint64_t hash = 14695981039346656037ull;
    for (int32_t y = 0; y < surface.height(); ++y) {
        for (int32_t x = 0; x < surface.width(); ++x) {
            const uint32_t pixel = surface.pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                hash ^= (pixel >> shift) & 0xFFu;
                hash *= 1099511628211ull;
            }
        }
    }
    return hash;
}

// The progress stream and the frame and field sinks are used through pointers while commands run,
// so they must outlive the runner.
SceneRunner::SceneRunner(ScriptOptions options)
    : options_(options), session_(std::make_unique<Session>(kSurfaceWidth, kSurfaceHeight)) {}

// Nothing is reset here: a second run without restart() goes on with the field, replay and counts
// the first one left. Commands that ran before a fault keep their effect.
int SceneRunner::run(std::istream& script, std::ostream& out, std::ostream& err,
                     const std::string& scriptName) {
    size_t number = 0;
    // Flushes the output first, so that it appears before the message. The line number is raised
    // to at least 1 because a script that cannot be read fails before any line is counted.
    const auto fail = [&](const std::string& fault) {
        out.flush();
        err << shownName(scriptName) << ": line " << std::max<size_t>(number, 1) << ": " << fault << '\n';
        err.flush();
        return kScriptError;
    };

    std::streambuf* buffer = script.rdbuf();
    if (buffer == nullptr || !script.good()) return fail("cannot read the script");

    std::string text;
    for (;;) {
        // Counted before reading, so a read error is reported at the line that could not be read.
        ++number;
        bool tooLong = false;
        try {
            if (!readLine(*buffer, text, tooLong)) break;
        } catch (const std::exception& e) {
            return fail(std::string("cannot read the script: ") + e.what());
        }
        std::string_view view = text;
        // The mark is removed before the characters are counted, so it takes nothing from the
        // length limit.
        if (number == 1 && view.substr(0, 3) == "\xEF\xBB\xBF")
            view.remove_prefix(3); // UTF-8 byte-order mark
        // readLine bounds the bytes and this the characters: a line of multi-byte characters may
        // be within the first limit and well within the second, while a long plain ASCII line is
        // caught only here.
        if (tooLong || characterCount(view) > kMaxLineLength)
            return fail("line longer than " + std::to_string(kMaxLineLength) + " characters");
        Line line{number, tokenize(view)};
        if (line.tokens.empty()) continue;
        // A command checks all its arguments before it changes anything, so only one that ran counts.
        if (std::string fault = execute(line, out); !fault.empty()) return fail(fault);
        touched_ = true;
        // Written out now, so that output that cannot be written stops the script at this line.
        if (!out.flush()) return fail("cannot write the output");
    }
    // Also reached by a script without commands, so an output that is already in a failed state is
    // reported even then.
    out.flush();
    if (!out) {
        err << shownName(scriptName) << ": cannot write the output\n";
        return kScriptError;
    }
    return kScriptOk;
}

// Resets the session in place instead of building a new one, and only if a command has succeeded
// since the last restart. The tick and brush limits start afresh as well.
void SceneRunner::restart() {
    if (!touched_) return;
    session_->reset();
    replay_.takeOver();
    ticksPlayed_ = 0;
    brushEvents_ = 0;
    touched_ = false;
}

// Runs one command and returns an empty string or the fault. The line must have at least one
// token, which run() ensures by skipping empty ones.
std::string SceneRunner::execute(const Line& line, std::ostream& out) {
    const std::vector<std::string_view>& t = line.tokens;
    const std::string_view command = t[0];
    const size_t count = t.size() - 1;
    Session& game = *session_;
    // Eight slots, for the longest argument list, the long form of `cell`.
    int64_t v[8] = {};

    // Commands with a fixed list of ranged arguments.
    const auto fixed = [&](std::initializer_list<Range> ranges) -> std::string {
        // The count is checked first because arguments() indexes the tokens without looking. An
        // empty list means no arguments: "pause 1" gives "pause takes 0 arguments, got 1".
        if (count != ranges.size()) return argumentCount(command, countText(ranges.size()).c_str(), count);
        return arguments(t, ranges, v);
    };
    // Commands with an optional repeat count, 1 when left out.
    const auto repeat = [&]() -> std::string {
        // Zero is a valid count: "tick 0" succeeds and plays nothing.
        v[0] = 1;
        if (count > 1) return argumentCount(command, "0 or 1 argument", count);
        return count == 1 ? argument(t, 1, kCount, v[0]) : std::string();
    };
    // Loses nothing as long as the argument's range fits in 32 signed bits; check that before
    // using it for a new range.
    const auto narrow = [](int64_t value) { return static_cast<int32_t>(value); };

    // A command of the script's own takes over from a replay; `replay` itself, a `tick` that plays it
    // on and the commands that only look do not.
    if (command != "replay" && command != "tick" && command != "dump" && command != "framehash" &&
        command != "frame" && command != "save" && command != "record")
        replay_.takeOver();

    if (command == "cell") {
        if (count == 3) {
            if (auto f = arguments(t, {kCoordinate, kCoordinate, kMaterial}, v); !f.empty()) return f;
            game.stamp(narrow(v[0]), narrow(v[1]), narrow(v[2]));
        } else if (count == 8) {
            if (auto f = arguments(
                    t, {kCoordinate, kCoordinate, kMaterial, kTimer, kReach, kProduct, kBurning, kMoved}, v);
                !f.empty())
                return f;
            // The script gives the moved mark last, but Cell has it third, so v[7] goes before
            // v[4]. A dump row also has it before the reach, so it cannot be copied into a `cell`
            // command unchanged.
            game.setCell(narrow(v[0]), narrow(v[1]),
                         Cell{narrow(v[2]), narrow(v[3]), static_cast<uint8_t>(v[7]), narrow(v[4]),
                              narrow(v[5]), narrow(v[6])});
        } else {
            return argumentCount(command, "3 or 8 arguments", count);
        }
    } else if (command == "rect") {
        if (auto f = fixed({kCoordinate, kCoordinate, kCoordinate, kCoordinate, kMaterial}); !f.empty())
            return f;
        game.stampRect(narrow(v[0]), narrow(v[1]), narrow(v[2]), narrow(v[3]), narrow(v[4]));
    } else if (command == "emission") {
        if (auto f = fixed({kCoordinate, kCoordinate, kCountdown}); !f.empty()) return f;
        game.setEmission(narrow(v[0]), narrow(v[1]), narrow(v[2]));
    } else if (command == "select") {
        if (auto f = fixed({kMaterial}); !f.empty()) return f;
        game.select(narrow(v[0]));
    } else if (command == "radius") {
        if (auto f = fixed({kRadius}); !f.empty()) return f;
        game.setRadius(narrow(v[0]));
    } else if (command == "rain") {
        if (auto f = fixed({kRain}); !f.empty()) return f;
        game.setRain(narrow(v[0]));
    } else if (command == "pause") {
        if (auto f = fixed({}); !f.empty()) return f;
        game.togglePause();
    } else if (command == "seed") {
        if (auto f = fixed({kSeed}); !f.empty()) return f;
        game.setSeed(static_cast<uint32_t>(v[0]));
    } else if (command == "move") {
        if (auto f = fixed({kCursor, kCursor}); !f.empty()) return f;
        game.move(narrow(v[0]), narrow(v[1])); // the read-out's text is the window's business
    } else if (command == "press") {
        if (count != 1) return argumentCount(command, "1 argument", count);
        if (t[1] != "left" && t[1] != "middle" && t[1] != "right")
            return "press: button " + shown(t[1]) + " is not left, middle or right";
        // Left and middle do the same; only the right button is told apart.
        game.press(t[1] == "right");
    } else if (command == "release") {
        if (auto f = fixed({}); !f.empty()) return f;
        game.release();
    } else if (command == "brush") {
        if (auto f = repeat(); !f.empty()) return f;
        const auto n = static_cast<uint64_t>(v[0]);
        // Compares with what remains, which cannot overflow as a sum could. With a limit of 10 and
        // 7 used, "brush 4" is refused whole, since 4 > 3, and no stamp is made. The count grows
        // only after this test, so the difference does not drop below zero.
        if (n > options_.maxBrushEvents - brushEvents_)
            return "brush: the limit of " + std::to_string(options_.maxBrushEvents) +
                   " brush events is reached";
        brushEvents_ += n;
        ProgressLine progress(options_, line.number, command, n);
        for (uint64_t i = 0; i < n; ++i) {
            game.brush();
            progress.at(i + 1);
        }
    } else if (command == "tick") {
        if (auto f = repeat(); !f.empty()) return f;
        const auto n = static_cast<uint64_t>(v[0]);
        // The same test as for brush events; `step` and `replay` draw on this tick budget too.
        if (n > options_.maxTicks - ticksPlayed_)
            return "tick: the limit of " + std::to_string(options_.maxTicks) + " ticks is reached";
        ticksPlayed_ += n;
        ProgressLine progress(options_, line.number, command, n);
        for (uint64_t i = 0; i < n; ++i) {
            // While a recording is replayed, its own ticks and inputs come first; then the script's.
            if (!replay_.playTick(game)) game.frame();
            progress.at(i + 1);
        }
    } else if (command == "undo" || command == "redo") {
        if (auto f = fixed({}); !f.empty()) return f;
        if (!(command == "undo" ? game.undo() : game.redo()))
            return std::string(command) + ": nothing to " + std::string(command);
    } else if (command == "clear") {
        if (auto f = fixed({}); !f.empty()) return f;
        game.clear();
    } else if (command == "step") {
        if (auto f = fixed({}); !f.empty()) return f;
        // Tested before step() is called, because that call already advances the field.
        if (ticksPlayed_ >= options_.maxTicks)
            return "step: the limit of " + std::to_string(options_.maxTicks) + " ticks is reached";
        if (!game.step()) return "step: the field is not paused";
        // Counted only after a step that was made; one refused because the field is not paused
        // costs nothing.
        ++ticksPlayed_;
    } else if (command == "dump") {
        if (auto f = fixed({}); !f.empty()) return f;
        dump(game.world(), game.ticks(), out);
    } else if (command == "framehash") {
        if (auto f = fixed({}); !f.empty()) return f;
        // Sixteen digits and the terminator; the format pads with zeros, so the text has the same
        // width for any hash.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(frameHash(game.surface())));
        out << "framehash " << hex << '\n';
    } else if (command == "frame") {
        if (count != 1) return argumentCount(command, "1 argument (the file)", count);
        if (options_.frames == nullptr) return "frame: no frames are taken here";
        if (std::string fault = options_.frames->frame(std::string(t[1]), game.surface()); !fault.empty())
            return "frame: " + fault;
    } else if (command == "save" || command == "load" || command == "record") {
        if (count != 1) return argumentCount(command, "1 argument (the file)", count);
        if (options_.fields == nullptr) return std::string(command) + ": no fields are kept here";
        const std::string name(t[1]);
        std::string fault = command == "save"   ? options_.fields->save(name, game)
                            : command == "load" ? options_.fields->load(name, game)
                                                : options_.fields->record(name, game);
        if (!fault.empty()) return std::string(command) + ": " + fault;
    } else if (command == "replay") {
        if (count != 1 && count != 2)
            return argumentCount(command, "1 or 2 arguments (the file, and how many ticks)", count);
        if (options_.fields == nullptr) return "replay: no recordings are kept here";
        // Marks a count that was left out. kCount starts at 0, so a script cannot give -1 itself:
        // "replay FILE" plays the whole recording, "replay FILE 0" none of it yet.
        v[1] = -1;
        if (count == 2)
            if (auto f = argument(t, 2, kCount, v[1]); !f.empty()) return f;
        // Filled separately, so that replay_ is replaced only when the recording was read without
        // a fault.
        Replay replay;
        if (std::string fault = options_.fields->replay(std::string(t[1]), game, replay); !fault.empty())
            return "replay: " + fault;
        replay_ = std::move(replay);
        if (std::string fault = playReplay(v[1] < 0 ? replay_.length() : static_cast<uint64_t>(v[1]), line);
            !fault.empty())
            return fault;
    } else {
        return "unknown command " + shown(command);
    }
    return {};
}

// Plays up to `count` ticks of the current replay. Asked for 500 with 300 left it plays 300, and
// only those count against the limit. What is left over stays in replay_, where a later `tick`
// goes on with it.
std::string SceneRunner::playReplay(uint64_t count, const Line& line) {
    const uint64_t n = std::min(count, replay_.length() - replay_.played());
    if (n > options_.maxTicks - ticksPlayed_)
        return "replay: the limit of " + std::to_string(options_.maxTicks) + " ticks is reached";
    ticksPlayed_ += n;
    ProgressLine progress(options_, line.number, "replay", n);
    for (uint64_t i = 0; i < n; ++i) {
        replay_.playTick(*session_);
        progress.at(i + 1);
    }
    return {};
}

} // namespace granulix::tools
