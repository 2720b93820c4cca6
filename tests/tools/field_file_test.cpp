// The .granulix file: a field saved and opened again goes on exactly as the field that was never saved,
// between granulix-sim runs as within one; a bad file of any kind is refused with a Czech message that
// names it, the field and the undo history untouched; a save replaces a file whole or not at all.
#include "session/session.h"
#include "tool_support.h"
#include "tools/field_file.h"
#include "world/catalogue.h"
#include "world/state_image.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

namespace granulix::tools::testing {
namespace {

// A crowded scene from the fuzzer's seeds: fires, clouds, explosions and strokes in motion.
std::string crowdedScene(const std::string& name) {
    return readFile(kSourceDir / "tests/fuzz/corpus" / name);
}

// Dumps are megabytes: compared whole, told apart by where they first differ.
::testing::AssertionResult sameText(const std::string& a, const std::string& b) {
    if (a == b) return ::testing::AssertionSuccess();
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const size_t offset = static_cast<size_t>(at.first - a.begin());
    return ::testing::AssertionFailure() << "the texts differ from byte " << offset << ": "
                                         << a.substr(offset, 60) << " | " << b.substr(offset, 60);
}

const char* const kCrowded[] = {"crowded_a.scene", "crowded_b.scene", "crowded_c.scene"};
const std::string kGoOn = "tick 25\nbrush 3\ntick 15\ndump\nframehash\n";

// A crowded scene's run recorded and replayed by another run of the player gives the same field and
// frame; replayed in part, it goes on from there as the script says, and a recording refuses to open as
// a field and the other way round.
TEST(FieldFile, ARecordedRunReplaysToTheSameFieldAndFrame) {
    TempDir dir;
    const std::string recording = (dir / "run.granulix-zaznam").string();
    const std::string field = (dir / "field.granulix").string();
    for (const char* name : kCrowded) {
        SCOPED_TRACE(name);
        const std::string scene = crowdedScene(name) + "tick 5\n";
        const Outcome played = play(scene + "record " + recording + "\ndump\nframehash\n");
        ASSERT_EQ(played.status, kScriptOk) << played.err;
        const Outcome replayed = play("replay " + recording + "\ndump\nframehash\n");
        ASSERT_EQ(replayed.status, kScriptOk) << replayed.err;
        EXPECT_TRUE(sameText(replayed.out, played.out.substr(played.out.rfind("state tick="))));
        // Replayed in part, then played on by ticks: the recording goes on to its end.
        const std::string tail = played.out.substr(played.out.rfind("state tick="));
        const uint64_t ticks = std::stoull(tail.substr(std::strlen("state tick=")));
        ASSERT_GT(ticks, 1u);
        const Outcome onward =
            play("replay " + recording + " 1\ntick " + std::to_string(ticks - 1) + "\ndump\nframehash\n");
        ASSERT_EQ(onward.status, kScriptOk) << onward.err;
        EXPECT_TRUE(sameText(onward.out, tail));
    }
    // The script takes over: what it does after a partial replay is its own.
    ASSERT_EQ(play("select 2\nradius 4\nmove 50 50\npress left\nbrush 5\nrelease\ntick 20\nrecord " +
                   recording + "\n")
                  .status,
              kScriptOk);
    const Outcome whole = play("replay " + recording + "\nframehash\n");
    const Outcome branched =
        play("replay " + recording + " 10\nrect 100 100 110 110 1\ntick 10\nframehash\n");
    ASSERT_EQ(whole.status, kScriptOk) << whole.err;
    ASSERT_EQ(branched.status, kScriptOk) << branched.err;
    EXPECT_NE(whole.out, branched.out);

    ASSERT_EQ(play("save " + field + "\n").status, kScriptOk);
    const Outcome fieldAsRecording = play("replay " + field + "\n");
    EXPECT_EQ(fieldAsRecording.status, kScriptError);
    EXPECT_NE(fieldAsRecording.err.find("je to uložené pole, ne záznam hry"), std::string::npos)
        << fieldAsRecording.err;
    const Outcome recordingAsField = play("load " + recording + "\n");
    EXPECT_EQ(recordingAsField.status, kScriptError);
    EXPECT_NE(recordingAsField.err.find("je to záznam hry, ne uložené pole"), std::string::npos)
        << recordingAsField.err;
}

TEST(FieldFile, TheContinuationAfterOpeningIsTheRunThatNeverSaved) {
    TempDir dir;
    for (const char* name : kCrowded) {
        SCOPED_TRACE(name);
        const std::string scene = crowdedScene(name);
        const std::string path = (dir / "field.granulix").string();
        const Outcome never = play(scene + kGoOn);
        ASSERT_EQ(never.status, kScriptOk) << never.err;
        // Saving changes nothing of the run.
        const Outcome saved = play(scene + "save " + path + "\n" + kGoOn);
        ASSERT_EQ(saved.status, kScriptOk) << saved.err;
        EXPECT_TRUE(sameText(saved.out, never.out));
        // Opened by a fresh runner, the run goes on as the one that never saved, from its tick count on.
        const Outcome opened = play("load " + path + "\n" + kGoOn);
        ASSERT_EQ(opened.status, kScriptOk) << opened.err;
        const std::string neverTail = never.out.substr(never.out.rfind("state tick="));
        EXPECT_TRUE(sameText(opened.out, neverTail));
        // Opened over a field of its own, the same.
        const Outcome over = play("rect 1 1 424 305 2\ntick 3\nload " + path + "\n" + kGoOn);
        ASSERT_EQ(over.status, kScriptOk) << over.err;
        EXPECT_TRUE(sameText(over.out, neverTail));
    }
}

TEST(FieldFile, SavingWhatWasOpenedGivesTheSameFile) {
    TempDir dir;
    const std::string first = (dir / "first.granulix").string(), second = (dir / "second.granulix").string();
    ASSERT_EQ(play(crowdedScene("crowded_b.scene") + "save " + first + "\n").status, kScriptOk);
    ASSERT_EQ(play("load " + first + "\nsave " + second + "\n").status, kScriptOk);
    EXPECT_TRUE(readFile(first) == readFile(second));
    // The program itself, between two runs.
    writeFile(dir / "copy.scene", "load " + second + "\nsave " + (dir / "third.granulix").string() + "\n");
    const Outcome copied = runSim(dir, shellQuoted((dir / "copy.scene").string()));
    ASSERT_EQ(copied.status, kScriptOk) << copied.err;
    EXPECT_TRUE(readFile(dir / "third.granulix") == readFile(first));
}

TEST(FieldFile, ABusyFieldIsAFewTensOfKilobytes) {
    TempDir dir;
    const std::string path = (dir / "busy.granulix").string();
    const Outcome saved = play(readFile(kSourceDir / "bench/scenes/busy.scene") + "save " + path + "\n");
    ASSERT_EQ(saved.status, kScriptOk) << saved.err;
    EXPECT_LT(fs::file_size(path), 200u * 1024);
}

// The bytes of a file holding a small field.
std::vector<uint8_t> smallFieldFile(const std::function<void(World&)>& change = nullptr) {
    auto world = std::make_unique<World>();
    startUp(*world);
    for (int32_t x = 10; x < 60; ++x)
        world->cell(x, 100).material = 2;
    if (change) change(*world);
    return fieldFileBytes(*world, 42);
}

void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
void putU64(std::vector<uint8_t>& bytes, size_t at, uint64_t value) {
    putU32(bytes, at, static_cast<uint32_t>(value));
    putU32(bytes, at + 4, static_cast<uint32_t>(value >> 32));
}

// A file whose zlib stream unpacks to `size` zero bytes, and whose header says it unpacks to `declared`.
std::vector<uint8_t> zeroFile(uint64_t size, uint64_t declared) {
    std::vector<uint8_t> zeros(size);
    uLongf packed = compressBound(static_cast<uLong>(size));
    std::vector<uint8_t> bytes(36 + packed);
    compress2(bytes.data() + 36, &packed, zeros.data(), static_cast<uLong>(size), 9);
    bytes.resize(36 + packed);
    std::memcpy(bytes.data(), "GRANULIX", 8);
    putU32(bytes, 8, 1);
    putU32(bytes, 12, 1001);
    putU32(bytes, 16, 1001);
    putU64(bytes, 20, declared);
    putU64(bytes, 28, packed);
    return bytes;
}

struct BadFile {
    const char* name;
    // Makes the bad file at `path` (or leaves nothing there).
    std::function<void(const fs::path& path)> make;
    const char* message; // a part of the message, after the file's name
};

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    writeFile(path, std::string(bytes.begin(), bytes.end()));
}

const BadFile kBadFiles[] = {
    {"missing", [](const fs::path&) {}, "nelze otevřít: soubor nebo složka neexistuje."},
    {"a folder", [](const fs::path& p) { fs::create_directory(p); },
     "nelze otevřít: je to složka, ne soubor."},
    {"a pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, "není to obyčejný soubor"},
    {"empty", [](const fs::path& p) { writeFile(p, ""); }, "soubor je prázdný"},
    {"a text file", [](const fs::path& p) { writeFile(p, "rect 1 1 5 5 2\n"); },
     "není to uložené pole Granulixu (chybí úvodní značka GRANULIX)"},
    {"a PNG",
     [](const fs::path& p) { writeFile(p, "\x89PNG\r\n\x1a\n0000000000000000000000000000000000000"); },
     "není to uložené pole Granulixu"},
    {"cut in the magic", [](const fs::path& p) { writeFile(p, "GRAN"); },
     "je zkrácený: hlavička má 36 bajtů, soubor jen 4 bajty"},
    {"cut in the header",
     [](const fs::path& p) {
         auto b = smallFieldFile();
         b.resize(20);
         writeBytes(p, b);
     },
     "je zkrácený: hlavička má 36 bajtů, soubor jen 20 bajtů"},
    {"cut in the data",
     [](const fs::path& p) {
         auto b = smallFieldFile();
         b.resize(b.size() - 5);
         writeBytes(p, b);
     },
     "je zkrácený: komprimovaných dat má být"},
    {"a newer version",
     [](const fs::path& p) {
         auto b = smallFieldFile();
         putU32(b, 8, 3);
         writeBytes(p, b);
     },
     "uložila ho novější verze Granulixu (formát 3, tato verze umí nejvýše 2)"},
    {"a recording",
     [](const fs::path& p) {
         auto b = smallFieldFile();
         putU32(b, 8, 2);
         writeBytes(p, b);
     },
     "je to záznam hry, ne uložené pole"},
    {"an absurd size of field",
     [](const fs::path& p) {
         auto b = smallFieldFile();
         putU32(b, 12, 70000);
         writeBytes(p, b);
     },
     "má nesmyslné rozměry pole 70000 × 1001"},
    {"an absurd length unpacked",
     [](const fs::path& p) {
         auto b = smallFieldFile();
         putU64(b, 20, uint64_t{1} << 40);
         writeBytes(p, b);
     },
     "má nesmyslnou velikost dat"},
    {"bytes after the data",
     [](const fs::path& p) {
         auto b = smallFieldFile();
         b.push_back(0);
         writeBytes(p, b);
     },
     "je poškozený: za daty je 1 bajt navíc"},
    {"a damaged stream",
     [](const fs::path& p) {
         auto b = smallFieldFile();
         b[b.size() / 2 + 18] ^= 0x55;
         writeBytes(p, b);
     },
     "je poškozený: "},
    {"a damaged check",
     [](const fs::path& p) {
         auto b = smallFieldFile();
         b.back() ^= 1;
         writeBytes(p, b);
     },
     "je poškozený: komprimovaná data nejdou rozbalit"},
    {"a bomb: more than the header says", [](const fs::path& p) { writeBytes(p, zeroFile(8u << 20, 1000)); },
     "je poškozený: data se rozbalí na víc než 1000 bajtů"},
    {"less than the header says", [](const fs::path& p) { writeBytes(p, zeroFile(100, 1000)); },
     "je poškozený: data se rozbalí na 100 bajtů místo 1000 bajtů"},
    {"zeros where the state should be", [](const fs::path& p) { writeBytes(p, zeroFile(100, 100)); },
     "je poškozený: nejde o uložený stav pole"},
    {"a material out of range",
     [](const fs::path& p) {
         writeBytes(p, smallFieldFile([](World& w) { w.cell(12, 40).material = 150; }));
     },
     "je poškozený: buňka (12, 40): materiál 150 je mimo rozsah 0..100."},
    {"a brush out of range",
     [](const fs::path& p) { writeBytes(p, smallFieldFile([](World& w) { w.state.brushRadius = 99; })); },
     "je poškozený: velikost štětce 99 je mimo rozsah 0..36."},
};

TEST(FieldFile, BadFilesAreRefusedWithTheirFaultAndLeaveFieldAndHistoryAlone) {
    TempDir dir;
    auto world = std::make_unique<World>();
    startUp(*world);
    world->cell(5, 5).material = 7;
    world->randomSeed = 99;
    const std::vector<uint8_t> worldBefore = encodeState(*world, 7);
    // A game with a history of two actions, one of them undone.
    Session session;
    session.stamp(5, 5, 7);
    session.clear();
    session.stamp(6, 5, 3);
    session.clear();
    ASSERT_TRUE(session.undo());
    session.setSeed(99);
    const std::vector<uint8_t> before = session.saveState();
    const size_t historyBytes = session.history().bytes();
    FieldFiles files;
    int number = 0;
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        const fs::path path = dir / ("bad" + std::to_string(number++) + ".granulix");
        bad.make(path);
        uint64_t ticks = 7;
        std::string fault = loadField(path.string(), *world, &ticks);
        EXPECT_EQ(fault.rfind("Soubor „" + path.string() + "“ ", 0), 0u) << fault;
        EXPECT_NE(fault.find(bad.message), std::string::npos) << fault;
        EXPECT_EQ(encodeState(*world, ticks), worldBefore);
        EXPECT_EQ(files.load(path.string(), session), fault);
        EXPECT_EQ(session.saveState(), before);
        EXPECT_EQ(session.history().size(), 1u);
        EXPECT_TRUE(session.history().canRedo());
        EXPECT_EQ(session.history().bytes(), historyBytes);
    }
    // A good file goes through the history: undo gives the field back as it was before opening.
    const fs::path good = dir / "good.granulix";
    writeBytes(good, smallFieldFile());
    ASSERT_EQ(files.load(good.string(), session), "");
    EXPECT_EQ(session.world().cell(10, 100).material, 2);
    EXPECT_FALSE(session.history().canRedo());
    ASSERT_TRUE(session.undo());
    EXPECT_EQ(session.saveState(), before);
}

TEST(FieldFile, SimReportsBadFilesAtTheirLineWithStatusTwo) {
    TempDir dir;
    writeFile(dir / "text.granulix", "not a field\n");
    const Outcome missing = play("tick\nload " + (dir / "none.granulix").string() + "\n");
    EXPECT_EQ(missing.status, kScriptError);
    EXPECT_EQ(missing.err, "test.scene: line 2: load: Soubor „" + (dir / "none.granulix").string() +
                               "“ nelze otevřít: soubor nebo složka neexistuje.\n");
    const Outcome text = play("load " + (dir / "text.granulix").string() + "\ndump\n");
    EXPECT_EQ(text.status, kScriptError);
    EXPECT_NE(text.err.find("line 1: load: Soubor „"), std::string::npos) << text.err;
    EXPECT_EQ(text.out, "");
    const Outcome folder = play("save " + dir.path().string() + "\n");
    EXPECT_EQ(folder.status, kScriptError);
    EXPECT_NE(folder.err.find("nelze uložit: je to složka."), std::string::npos) << folder.err;
    for (const char* line : {"save", "load", "save a b", "load a b"}) {
        const Outcome wrong = play(std::string(line) + "\n");
        EXPECT_EQ(wrong.status, kScriptError) << line;
        EXPECT_NE(wrong.err.find("takes 1 argument (the file)"), std::string::npos) << wrong.err;
    }
}

TEST(FieldFile, SavesReplaceFilesWholeAndNeverTheScriptOrAnotherKindOfFile) {
    TempDir dir;
    const fs::path path = dir / "field.granulix";
    writeFile(path, "an earlier file");
    ::chmod(path.c_str(), 0640);
    ASSERT_EQ(play("rect 1 1 9 9 2\nsave " + path.string() + "\n").status, kScriptOk);
    EXPECT_EQ((fs::status(path).permissions() & fs::perms::all),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    auto world = std::make_unique<World>();
    startUp(*world);
    ASSERT_EQ(loadField(path.string(), *world), "");
    EXPECT_EQ(world->cell(9, 9).material, 2);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    // The script being played is never replaced, nor what a pipe or a device is.
    writeFile(dir / "self.scene", "save " + (dir / "self.scene").string() + "\n");
    const Outcome self = runSim(dir, shellQuoted((dir / "self.scene").string()));
    EXPECT_EQ(self.status, kScriptError);
    EXPECT_NE(self.err.find("it is the script being played"), std::string::npos) << self.err;
    EXPECT_EQ(readFile(dir / "self.scene"), "save " + (dir / "self.scene").string() + "\n");
    EXPECT_NE(saveField("/dev/null", *world).find("není to obyčejný soubor"), std::string::npos);
    EXPECT_NE(saveField((dir / "no/such/folder.granulix").string(), *world).find("neexistuje"),
              std::string::npos);
    // A player given nowhere to keep fields refuses both commands, and writes nothing.
    SceneRunner bare;
    std::istringstream script("save " + (dir / "quiet.granulix").string() + "\n");
    std::ostringstream out, err;
    EXPECT_EQ(bare.run(script, out, err, "bare.scene"), kScriptError);
    EXPECT_EQ(err.str(), "bare.scene: line 1: save: no fields are kept here\n");
    EXPECT_FALSE(fs::exists(dir / "quiet.granulix"));
}

// A file may hold any tick count; one near the largest must not stop the ticks of the field opened
// from it. The count stops at the largest, and a limit on the ticks counts only those the run plays.
TEST(FieldFile, ATickCountNearTheLargestNeverStopsTheTicks) {
    constexpr uint64_t kLargest = std::numeric_limits<uint64_t>::max();
    struct Case {
        uint64_t saved;
        uint64_t shown; // after 3 ticks more
    };
    TempDir dir;
    const std::string path = (dir / "late.granulix").string();
    auto world = std::make_unique<World>();
    startUp(*world);
    for (const Case c :
         {Case{kLargest, kLargest}, Case{kLargest - 1, kLargest}, Case{kLargest - 3, kLargest},
          Case{kLargest - 4, kLargest - 1}, Case{uint64_t{1} << 63, (uint64_t{1} << 63) + 3}}) {
        SCOPED_TRACE(c.saved);
        ASSERT_EQ(saveField(path, *world, c.saved), "");
        const std::string shown = "state tick=" + std::to_string(c.shown) + " ";
        const Outcome o = play("load " + path + "\ntick 3\ndump\ntick 10\nsave " + path + "\n");
        ASSERT_EQ(o.status, kScriptOk) << o.err;
        EXPECT_EQ(o.out.substr(0, shown.size()), shown);
        uint64_t kept = 0;
        ASSERT_EQ(loadField(path, *world, &kept), "");
        EXPECT_EQ(kept, c.saved > kLargest - 13 ? kLargest : c.saved + 13);
    }
    // A run's limit counts the ticks it plays from the loaded count on.
    ASSERT_EQ(saveField(path, *world, kLargest - 2), "");
    ScriptOptions limited;
    limited.maxTicks = 5;
    const Outcome o = play("load " + path + "\ntick 5\ndump\ntick\n", limited);
    EXPECT_EQ(o.status, kScriptError);
    EXPECT_EQ(o.err, "test.scene: line 4: tick: the limit of 5 ticks is reached\n");
    EXPECT_EQ(o.out.substr(0, 32), "state tick=" + std::to_string(kLargest) + " ");
    // The program itself.
    writeFile(dir / "late.scene", "load " + path + "\ntick 2\ndump\n");
    const Outcome sim = runSim(dir, shellQuoted((dir / "late.scene").string()));
    ASSERT_EQ(sim.status, kScriptOk) << sim.err;
    EXPECT_EQ(sim.out.substr(0, 32), "state tick=" + std::to_string(kLargest) + " ");
}

// What the stop signal saw: the target's size when it came (-1 when there was no target), and the
// signal to raise the moment the save's staged file appears beside it.
const char* stopTarget = nullptr;
volatile std::sig_atomic_t targetSizeAtStop = -1;
volatile std::sig_atomic_t stopSignal = 0;
void noteTargetSize() {
    struct stat target {};
    targetSizeAtStop = ::stat(stopTarget, &target) == 0 ? static_cast<std::sig_atomic_t>(target.st_size) : -1;
}
void raiseStop() {
    std::raise(stopSignal);
}

// A signal that asks the program to stop, sent just as a save has made its staged file, waits until the
// new file is in place and nothing else is left beside it: a signal ending the program in between would
// leave a whole staged file there. The window and granulix-sim save through different doors; both hold.
TEST(FieldFile, AStopSignalDuringASaveWaitsUntilTheFileIsInPlace) {
    auto world = std::make_unique<World>();
    startUp(*world);
    MemorySurface surface(kSurfaceWidth, kSurfaceHeight);
    Session session;
    struct Saver {
        const char* name;
        std::function<std::string(const std::string&)> save;
        uint32_t holds;
    };
    const Saver savers[] = {
        {"the window's", [&](const std::string& path) { return saveField(path, *world, 7, &surface); },
         kFieldFileVersion},
        {"granulix-sim's", [&](const std::string& path) { return FieldFiles().save(path, session); },
         kFieldFileVersion},
        {"a recording's", [&](const std::string& path) { return FieldFiles().record(path, session); },
         kRecordingFileVersion},
    };
    for (const Saver& saver : savers) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            SCOPED_TRACE(std::string(saver.name) + " save, signal " + std::to_string(signal));
            TempDir dir;
            const std::string path = (dir / "field.granulix").string();
            writeFile(path, "an earlier file");
            stopTarget = path.c_str();
            targetSizeAtStop = -1;
            stopSignal = signal;
            const CaughtSignal stop(signal, noteTargetSize);
            // The folder tells of the staged file's making (the system's notice of a new name in it, with
            // a signal of its own), from inside the save.
            const CaughtSignal made(SIGUSR2, raiseStop);
            const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ASSERT_GE(folder, 0);
            ASSERT_EQ(::fcntl(folder, F_SETSIG, SIGUSR2), 0);
            ASSERT_EQ(::fcntl(folder, F_NOTIFY, DN_CREATE), 0);
            const std::string fault = saver.save(path);
            ::close(folder);
            ASSERT_EQ(fault, "");
            ASSERT_EQ(made.deliveries(), 1) << "the save made no file of its own beside the target";
            EXPECT_EQ(stop.deliveries(), 1);
            EXPECT_EQ(targetSizeAtStop, static_cast<std::sig_atomic_t>(fs::file_size(path)))
                << "the signal came before the new file was in place";
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
            const std::string saved = readFile(path);
            std::vector<uint8_t> payload;
            EXPECT_EQ(unpackFileBytes({reinterpret_cast<const uint8_t*>(saved.data()), saved.size()},
                                      saver.holds, payload),
                      "");
        }
    }
}

} // namespace
} // namespace granulix::tools::testing
