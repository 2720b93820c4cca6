// The scene-script player: the format's faults, what it accepts, what each command does, golden dumps
// and determinism.
#include "tool_support.h"

#include "simulation/brush.h"

#include <gtest/gtest.h>

#include <set>

namespace granulix::tools::testing {
namespace {

// What the script before the faulty line prints; the fault must leave it in place.
const std::string kBefore = "seed 7\ndump\n";
const std::string kBeforeOut = "state tick=0 seed=7\nend\n";

TEST(ScriptFormat, EveryFaultStopsAtItsLineWithStatusTwo) {
    struct Case {
        const char* line;
        const char* fault; // the message after "test.scene: line 3: "
    };
    const Case kCases[] = {
        // Unknown commands; commands are lower case.
        {"foo", "unknown command 'foo'"},
        {"Tick", "unknown command 'Tick'"},
        {"DUMP", "unknown command 'DUMP'"},
        {"tick5", "unknown command 'tick5'"},
        {"\xEF\xBB\xBFtick",
         "unknown command '\\xef\\xbb\\xbftick'"}, // a byte-order mark only opens the file
        {"\x01\x7F\xFF", "unknown command '\\x01\\x7f\\xff'"},
        // Only well-formed UTF-8 of printable, visible characters is shown as it is: not the C1 controls
        // (CSI here), spaces other than the plain one, characters that print as nothing, surrogates,
        // overlong forms or numbers past U+10FFFF.
        {"ř\xC2\xA0x", "unknown command 'ř\\xc2\\xa0x'"},
        {"tick\xE2\x80\x8B", "unknown command 'tick\\xe2\\x80\\x8b'"},              // zero-width space
        {"tick 1\xE2\x80\xAE", "tick: count '1\\xe2\\x80\\xae' is not an integer"}, // right-to-left override
        {"tick\xE2\x80\xA8", "unknown command 'tick\\xe2\\x80\\xa8'"},              // line separator
        {"tick\xE3\x80\x80", "unknown command 'tick\\xe3\\x80\\x80'"},              // ideographic space
        {"\xF3\xA0\x80\x81x", "unknown command '\\xf3\\xa0\\x80\\x81x'"},           // a tag character
        {"tick\xE2\xA0\x80", "unknown command 'tick\\xe2\\xa0\\x80'"},              // braille blank
        {"tick\xF0\x9D\x85\xB3", "unknown command 'tick\\xf0\\x9d\\x85\\xb3'"},     // musical format mark
        {"tick\xF0\x9B\xB2\xA0", "unknown command 'tick\\xf0\\x9b\\xb2\\xa0'"},     // shorthand format mark
        {"čárka\xE2\x82\xAC", "unknown command 'čárka\xE2\x82\xAC'"},               // the euro sign shows
        {"foo\xC2\x9B"
         "2J",
         "unknown command 'foo\\xc2\\x9b2J'"},
        {"\xED\xA0\x80", "unknown command '\\xed\\xa0\\x80'"},
        {"\xC0\xAF", "unknown command '\\xc0\\xaf'"}, // overlong '/' in two bytes
        {"\xC1\xBF", "unknown command '\\xc1\\xbf'"},
        {"\xE0\x80\xAF", "unknown command '\\xe0\\x80\\xaf'"},
        {"\xF0\x80\x80\xAF", "unknown command '\\xf0\\x80\\x80\\xaf'"},
        {"\xF4\x90\x80\x80", "unknown command '\\xf4\\x90\\x80\\x80'"},
        // Wrong argument counts.
        {"cell 1 2", "cell takes 3 or 8 arguments, got 2"},
        {"cell 1 2 3 4", "cell takes 3 or 8 arguments, got 4"},
        {"cell 1 2 3 4 5 6 7", "cell takes 3 or 8 arguments, got 7"},
        {"cell 1 2 3 4 5 6 7 8 9", "cell takes 3 or 8 arguments, got 9"},
        {"rect 1 2 3 4", "rect takes 5 arguments, got 4"},
        {"rect 1 2 3 4 5 6", "rect takes 5 arguments, got 6"},
        {"emission 1 2", "emission takes 3 arguments, got 2"},
        {"select", "select takes 1 argument, got 0"},
        {"select 1 2", "select takes 1 argument, got 2"},
        {"radius", "radius takes 1 argument, got 0"},
        {"rain 1 2", "rain takes 1 argument, got 2"},
        {"pause 1", "pause takes 0 arguments, got 1"},
        {"seed", "seed takes 1 argument, got 0"},
        {"move 5", "move takes 2 arguments, got 1"},
        {"move 5 6 7", "move takes 2 arguments, got 3"},
        {"press", "press takes 1 argument, got 0"},
        {"press left right", "press takes 1 argument, got 2"},
        {"release left", "release takes 0 arguments, got 1"},
        {"brush 1 2", "brush takes 0 or 1 argument, got 2"},
        {"tick 1 2", "tick takes 0 or 1 argument, got 2"},
        {"dump all", "dump takes 0 arguments, got 1"},
        {"framehash 1", "framehash takes 0 arguments, got 1"},
        {"frame", "frame takes 1 argument (the file), got 0"},
        {"frame a.png b.png", "frame takes 1 argument (the file), got 2"},
        // Button words.
        {"press LEFT", "press: button 'LEFT' is not left, middle or right"},
        {"press up", "press: button 'up' is not left, middle or right"},
        // Tokens that are not integers.
        {"tick x", "tick: count 'x' is not an integer"},
        {"tick +5", "tick: count '+5' is not an integer"},
        {"tick 5x", "tick: count '5x' is not an integer"},
        {"tick 1.5", "tick: count '1.5' is not an integer"},
        {"tick 0x10", "tick: count '0x10' is not an integer"},
        {"tick 1e3", "tick: count '1e3' is not an integer"},
        {"tick -", "tick: count '-' is not an integer"},
        {"tick --1", "tick: count '--1' is not an integer"},
        {"cell 1 2 sand", "cell: material 'sand' is not an integer"},
        {"cell 1 2 3 4 5 6 7 yes", "cell: moved mark 'yes' is not an integer"},
        {"seed 1,000", "seed: seed '1,000' is not an integer"},
        // Values out of range, just past each end.
        {"cell -1 0 2", "cell: coordinate '-1' is out of range 0..1000"},
        {"cell 0 1001 2", "cell: coordinate '1001' is out of range 0..1000"},
        {"cell 5 5 101", "cell: material '101' is out of range 0..100"},
        {"cell 5 5 -1", "cell: material '-1' is out of range 0..100"},
        {"cell 5 5 2 1000001 0 0 0 0", "cell: timer '1000001' is out of range -1000000..1000000"},
        {"cell 5 5 2 -1000001 0 0 0 0", "cell: timer '-1000001' is out of range -1000000..1000000"},
        {"cell 5 5 2 0 577 0 0 0", "cell: reach '577' is out of range 0..576"},
        {"cell 5 5 2 0 -1 0 0 0", "cell: reach '-1' is out of range 0..576"},
        {"cell 5 5 2 0 0 101 0 0", "cell: product '101' is out of range 0..100"},
        {"cell 5 5 2 0 0 0 101 0", "cell: burning material '101' is out of range 0..100"},
        {"cell 5 5 2 0 0 0 0 2", "cell: moved mark '2' is out of range 0..1"},
        {"cell 5 5 2 0 0 0 0 -1", "cell: moved mark '-1' is out of range 0..1"},
        {"rect 0 0 1001 5 2", "rect: coordinate '1001' is out of range 0..1000"},
        {"rect 0 0 5 5 101", "rect: material '101' is out of range 0..100"},
        {"emission 5 5 1000001", "emission: emission countdown '1000001' is out of range -1000000..1000000"},
        {"emission 1001 5 0", "emission: coordinate '1001' is out of range 0..1000"},
        {"select 101", "select: material '101' is out of range 0..100"},
        {"select -1", "select: material '-1' is out of range 0..100"},
        {"radius 37", "radius: brush radius '37' is out of range 0..36"},
        {"radius -1", "radius: brush radius '-1' is out of range 0..36"},
        {"rain 51", "rain: rain threshold '51' is out of range 0..50"},
        {"rain -1", "rain: rain threshold '-1' is out of range 0..50"},
        {"seed 4294967296", "seed: seed '4294967296' is out of range 0..4294967295"},
        {"seed -1", "seed: seed '-1' is out of range 0..4294967295"},
        {"move 1000001 0", "move: cursor coordinate '1000001' is out of range -1000000..1000000"},
        {"move 0 -1000001", "move: cursor coordinate '-1000001' is out of range -1000000..1000000"},
        {"brush 1000001", "brush: count '1000001' is out of range 0..1000000"},
        {"tick -1", "tick: count '-1' is out of range 0..1000000"},
        // Numbers beyond 64 bits are out of range, not wrapped.
        {"tick 99999999999999999999", "tick: count '99999999999999999999' is out of range 0..1000000"},
        {"tick 18446744073709551617", "tick: count '18446744073709551617' is out of range 0..1000000"},
        {"cell -99999999999999999999 0 0",
         "cell: coordinate '-99999999999999999999' is out of range 0..1000"},
        // A file that cannot be written.
        {"frame /nonexistent-folder/a.png",
         "frame: cannot write '/nonexistent-folder/a.png': No such file or directory"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        const Outcome o = play(kBefore + c.line + "\ntick\ndump\n");
        EXPECT_EQ(o.status, kScriptError);
        EXPECT_EQ(o.err, std::string("test.scene: line 3: ") + c.fault + "\n");
        EXPECT_EQ(o.out, kBeforeOut); // earlier output stays, nothing after the fault runs
    }
}

TEST(ScriptFormat, FaultsLeaveTheWorldAsTheEarlierLinesMadeIt) {
    SceneRunner runner;
    std::istringstream in("cell 10 10 2\ntick 2\ncell 20 20 102\ntick\ncell 30 30 2\n");
    std::ostringstream out, err;
    EXPECT_EQ(runner.run(in, out, err, "s"), kScriptError);
    EXPECT_EQ(err.str(), "s: line 3: cell: material '102' is out of range 0..100\n");
    EXPECT_EQ(runner.ticksRun(), 2u);
    EXPECT_EQ(runner.world().cell(20, 20).material, 0);
    EXPECT_EQ(runner.world().cell(30, 30).material, 0);
    EXPECT_EQ(runner.world().cell(10, 16).material, kSand);
}

TEST(ScriptFormat, OverlongLinesAreFaultsWithoutReadingThemWhole) {
    const std::string longest = "tick 1" + std::string(kMaxLineLength - 6, '0'); // just fits
    ASSERT_EQ(longest.size(), kMaxLineLength);
    const std::string tooLarge = "test.scene: line 1: tick: count '1" + std::string(39, '0') +
                                 "'... is out of range 0..1000000\n"; // read, and refused for its value
    EXPECT_EQ(play(longest + "\n").err, tooLarge);
    EXPECT_EQ(play(longest + "\r\n").err, tooLarge); // the CR of a line end does not count
    EXPECT_EQ(play(longest).err, tooLarge);
    for (const std::string& script :
         {"dump\n" + longest + "0\n", "dump\n" + longest + "0", "dump\n" + longest + "\r0\n"}) {
        const Outcome o = play(script);
        EXPECT_EQ(o.status, kScriptError);
        EXPECT_EQ(o.err, "test.scene: line 2: line longer than 4096 characters\n");
        EXPECT_EQ(o.out, "state tick=0 seed=0\nend\n");
    }
    // The limit counts characters, not bytes, and not the byte-order mark.
    EXPECT_EQ(play("\xEF\xBB\xBF" + longest + "\n").err, tooLarge);
    std::string czech = "# ";
    for (size_t i = 2; i < kMaxLineLength; ++i)
        czech += "ř"; // two bytes each
    EXPECT_EQ(play(czech + "\ndump\n").status, kScriptOk);
    EXPECT_EQ(play(czech + "ř\ndump\n").err, "test.scene: line 1: line longer than 4096 characters\n");
}

TEST(ScriptFormat, TheLongestLineOfFourByteCharactersIsReadWhole) {
    // 4096 four-byte characters after a byte-order mark and before CR LF: the most bytes a line may take.
    std::string wide;
    for (size_t i = 0; i < kMaxLineLength; ++i)
        wide += "\xF0\x9F\x98\x80"; // U+1F600
    const std::string shownStart = wide.substr(0, 40);
    EXPECT_EQ(play("\xEF\xBB\xBF" + wide + "\r\n").err,
              "test.scene: line 1: unknown command '" + shownStart + "'...\n"); // read, refused as a word
    EXPECT_EQ(play("\xEF\xBB\xBF" + wide + "\xF0\x9F\x98\x80\r\n").err,
              "test.scene: line 1: line longer than 4096 characters\n");
}

TEST(ScriptFormat, MessagesCountEveryLineAndOnlyTheFirstMayStartWithAByteOrderMark) {
    EXPECT_EQ(play("\n# comment\n \t\ndump\nnope\n").err, "test.scene: line 5: unknown command 'nope'\n");
    EXPECT_EQ(play("\r\n\xEF\xBB\xBF"
                   "dump\n")
                  .err,
              "test.scene: line 2: unknown command '\\xef\\xbb\\xbf"
              "dump'\n");
}

TEST(ScriptCommands, DumpListsACellWhenAnyOneOfItsSevenValuesIsSet) {
    struct Case {
        const char* script;
        const char* line;
    };
    const Case kCases[] = {
        {"cell 8 9 5 0 0 0 0 0", "8 9 5 0 0 0 0 0 0"}, {"cell 8 9 0 -4 0 0 0 0", "8 9 0 -4 0 0 0 0 0"},
        {"cell 8 9 0 0 0 0 0 1", "8 9 0 0 1 0 0 0 0"}, {"cell 8 9 0 0 6 0 0 0", "8 9 0 0 0 6 0 0 0"},
        {"cell 8 9 0 0 0 5 0 0", "8 9 0 0 0 0 5 0 0"}, {"cell 8 9 0 0 0 0 3 0", "8 9 0 0 0 0 0 3 0"},
        {"emission 8 9 -2", "8 9 0 0 0 0 0 0 -2"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(play(std::string(c.script) + "\ndump\n").out,
                  std::string("state tick=0 seed=0\n") + c.line + "\nend\n");
    }
}

TEST(ScriptFormat, LayoutVariantsGiveTheSameRun) {
    const std::string plain = "cell 10 10 2\nselect 7\nradius 2\nmove 50 40\npress left\nbrush 2\nrelease\n"
                              "tick 3\nseed 99\ndump\nframehash\n";
    const Outcome reference = play(plain);
    ASSERT_EQ(reference.status, kScriptOk) << reference.err;
    const std::string kVariants[] = {
        // CRLF line ends and a byte-order mark.
        "\xEF\xBB\xBF"
        "cell 10 10 2\r\nselect 7\r\nradius 2\r\nmove 50 40\r\npress left\r\nbrush 2\r\nrelease\r\n"
        "tick 3\r\nseed 99\r\ndump\r\nframehash\r\n",
        // Comments, blank lines, tabs and runs of blanks; no line end after the last line.
        "# a scene\n\ncell\t10  10 2 # sand\n   \n\t\nselect 7\nradius\t2\n#move 1 1\nmove 50 40\n"
        "press left#paint\nbrush 2\nrelease\ntick 3\nseed 99\ndump\nframehash",
        // Leading zeros and a negative zero are plain numbers.
        "cell 010 0010 02\nselect 7\nradius 2\nmove 50 40\npress left\nbrush 1\nbrush 1\nrelease\n"
        "tick 1\ntick 2\ntick -0\nseed 00099\ndump\nframehash\n",
    };
    for (const std::string& variant : kVariants) {
        SCOPED_TRACE(variant);
        const Outcome o = play(variant);
        EXPECT_EQ(o.status, kScriptOk);
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(o.out, reference.out);
    }
}

TEST(ScriptFormat, EmptyScriptsRunNothing) {
    for (const char* script : {"", "\n\n", "# only a comment\n", "\xEF\xBB\xBF", "\r\n", " \t \n"}) {
        const Outcome o = play(script);
        EXPECT_EQ(o.status, kScriptOk);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "");
    }
}

TEST(ScriptFormat, ValuesAtTheEndsOfTheirRangesAreAccepted) {
    SceneRunner runner;
    std::istringstream in("cell 1000 1000 100 1000000 576 100 100 1\n"
                          "cell 0 0 0 -1000000 0 0 0 0\n"
                          "emission 1000 0 -1000000\nemission 0 1000 1000000\n"
                          "select 100\nselect 0\nradius 36\nradius 0\nrain 50\nrain 0\n"
                          "seed 4294967295\nmove -1000000 1000000\nmove 1000000 -1000000\n"
                          "tick 0\nbrush 0\n");
    std::ostringstream out, err;
    ASSERT_EQ(runner.run(in, out, err, "s"), kScriptOk) << err.str();
    const World& w = runner.world();
    EXPECT_EQ(w.cell(1000, 1000).material, 100);
    EXPECT_EQ(w.cell(1000, 1000).timer, 1000000);
    EXPECT_EQ(w.cell(1000, 1000).reach, 576);
    EXPECT_EQ(w.cell(0, 0).timer, -1000000);
    EXPECT_EQ(w.emissionAt(1000, 0), -1000000);
    EXPECT_EQ(w.emissionAt(0, 1000), 1000000);
    EXPECT_EQ(w.randomSeed, 4294967295u);
    EXPECT_EQ(w.mouseX, 1000000);
    EXPECT_EQ(w.mouseY, -1000000);
    EXPECT_EQ(runner.ticksRun(), 0u);
}

TEST(ScriptCommands, CellWritesAsTheBrushOrRaw) {
    const Outcome o = play("cell 5 6 4 -7 9 11 13 1\n" // raw: material timer reach product burning moved
                           "emission 5 6 -3\n"         //
                           "cell 7 8 2\n"              // as the brush: sand's timer -1, reach 0
                           "cell 9 9 3 1 1 1 1 1\ncell 9 9 4\n" // fire over it: only material, timer, reach
                           "select 30\ncell 1 2 11\n"           // a cloud rains the selected material
                           "dump\n");
    ASSERT_EQ(o.status, kScriptOk) << o.err;
    // Dump columns: X Y material timer moved reach product burning emission.
    EXPECT_EQ(o.out, "state tick=0 seed=0\n"
                     "1 2 11 -1 0 0 30 0 0\n"
                     "5 6 4 -7 1 9 11 13 -3\n"
                     "7 8 2 -1 0 0 0 0 0\n"
                     "9 9 4 2 1 3 1 1 0\n"
                     "end\n");
}

TEST(ScriptCommands, RectFillsInclusiveAndNothingWhenReversed) {
    SceneRunner runner;
    std::istringstream in("rect 10 20 12 21 7\nrect 30 5 29 9 2\nrect 40 9 41 8 2\nrect 0 0 0 0 61\n");
    std::ostringstream out, err;
    ASSERT_EQ(runner.run(in, out, err, "s"), kScriptOk);
    std::set<std::pair<int, int>> filled;
    for (int x = 0; x <= 100; ++x)
        for (int y = 0; y <= 100; ++y)
            if (runner.world().cell(x, y).material != 0) filled.insert({x, y});
    const std::set<std::pair<int, int>> expected = {{0, 0},   {10, 20}, {10, 21}, {11, 20},
                                                    {11, 21}, {12, 20}, {12, 21}};
    EXPECT_EQ(filled, expected);
    EXPECT_EQ(runner.world().cell(11, 21).reach, 1); // water's reach from the catalogue
}

TEST(ScriptCommands, InputCommandsSetTheWorldsInputState) {
    SceneRunner runner;
    const World& w = runner.world();
    const auto run = [&](const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        ASSERT_EQ(runner.run(in, out, err, "s"), kScriptOk) << err.str();
    };
    // Start-up values first.
    EXPECT_EQ(w.state.selectedMaterial, kWall);
    EXPECT_EQ(w.state.brushRadius, 1);
    EXPECT_EQ(w.paused, 0);
    run("select 41\nradius 24\nrain 17\nseed 123456789\npause\nmove -5 700\npress middle\n");
    EXPECT_EQ(w.state.selectedMaterial, kAntiVirus);
    EXPECT_EQ(w.state.brushRadius, 24);
    EXPECT_EQ(w.state.rainThreshold, 17);
    EXPECT_EQ(w.randomSeed, 123456789u);
    EXPECT_EQ(w.paused, 1);
    EXPECT_EQ(w.mouseX, -5);
    EXPECT_EQ(w.mouseY, 700);
    EXPECT_EQ(w.state.painting, 1);
    EXPECT_EQ(w.state.rightButton, 0);
    run("press right\n");
    EXPECT_EQ(w.state.rightButton, 1);
    run("release\npause\n");
    EXPECT_EQ(w.state.painting, 0);
    EXPECT_EQ(w.paused, 0);
}

TEST(ScriptCommands, BrushStampsOnlyWhileAButtonIsDown) {
    const Outcome o = play("select 2\nradius 1\nmove 100 100\nbrush 3\n"   // no button: nothing
                           "press left\nbrush\nrelease\nbrush\ndump\n"     // one stamp of sand
                           "move 200 50\nselect 3\npress right\nbrush 0\n" // zero events: nothing
                           "dump\n");
    ASSERT_EQ(o.status, kScriptOk) << o.err;
    std::string expected = "state tick=0 seed=0\n";
    for (int x = 99; x <= 101; ++x)
        for (int y = 99; y <= 101; ++y)
            expected += std::to_string(x) + " " + std::to_string(y) + " 2 -1 0 0 0 0 0\n";
    expected += "end\n";
    EXPECT_EQ(o.out, expected + expected);
}

TEST(ScriptCommands, BrushDrawsItsCentreBeforeTheFirstTick) {
    SceneRunner runner;
    std::istringstream in("select 7\nmove 30 40\npress left\nbrush\nframehash\n");
    std::ostringstream out, err;
    ASSERT_EQ(runner.run(in, out, err, "s"), kScriptOk);
    EXPECT_EQ(runner.surface().pixel(30, 40), runner.world().material(kWater).color);
    EXPECT_EQ(runner.surface().pixel(31, 40), 0u);
}

// The kit's actions as commands: a step only while paused, a clear, and undo and redo of each of them.
TEST(ScriptCommands, StepClearUndoAndRedoAsTheKitPlaysThem) {
    const Outcome o = play("cell 10 10 2\npause\nstep\ndump\nclear\ndump\nundo\ndump\nundo\ndump\n"
                           "redo\nredo\ndump\n");
    ASSERT_EQ(o.status, kScriptOk) << o.err;
    EXPECT_EQ(o.out, "state tick=1 seed=0\n10 10 0 -1 0 0 0 0 0\n10 13 2 -1 0 0 0 0 0\nend\n"
                     "state tick=1 seed=0\nend\n"
                     "state tick=1 seed=0\n10 10 0 -1 0 0 0 0 0\n10 13 2 -1 0 0 0 0 0\nend\n"
                     "state tick=0 seed=0\n10 10 2 -1 0 0 0 0 0\nend\n"
                     "state tick=1 seed=0\nend\n");
    struct Case {
        const char* script;
        const char* fault;
    };
    const Case faults[] = {
        {"undo\n", "test.scene: line 1: undo: nothing to undo\n"},
        {"clear\nundo\nredo\nredo\n", "test.scene: line 4: redo: nothing to redo\n"},
        {"step\n", "test.scene: line 1: step: the field is not paused\n"},
        {"clear x\n", "test.scene: line 1: clear takes 0 arguments, got 1\n"},
    };
    for (const Case& c : faults) {
        SCOPED_TRACE(c.script);
        const Outcome bad = play(c.script);
        EXPECT_EQ(bad.status, kScriptError);
        EXPECT_EQ(bad.err, c.fault);
    }
}

// The tick count is the field's: ticks that moved it on. Paused ones draw it and move nothing.
TEST(ScriptCommands, PausedTicksMoveNothingAndDoNotCount) {
    const Outcome o = play("cell 10 10 2\npause\ntick 4\ndump\npause\ntick\ndump\n");
    ASSERT_EQ(o.status, kScriptOk) << o.err;
    EXPECT_EQ(o.out, "state tick=0 seed=0\n10 10 2 -1 0 0 0 0 0\nend\n"
                     "state tick=1 seed=0\n10 10 0 -1 0 0 0 0 0\n10 13 2 -1 0 0 0 0 0\nend\n");
}

TEST(ScriptCommands, DumpListsCellsByColumnThenRow) {
    const Outcome o = play("cell 5 9 1\ncell 3 700 1\ncell 5 2 1\ncell 1000 0 1\ncell 0 1000 1\n"
                           "cell 4 4 0 0 0 0 0 1\ncell 6 6 0 0 0 0 7 0\nemission 2 2 1\ndump\n");
    EXPECT_EQ(o.out, "state tick=0 seed=0\n"
                     "0 1000 1 -1 0 0 0 0 0\n"
                     "2 2 0 0 0 0 0 0 1\n"
                     "3 700 1 -1 0 0 0 0 0\n"
                     "4 4 0 0 1 0 0 0 0\n"
                     "5 2 1 -1 0 0 0 0 0\n"
                     "5 9 1 -1 0 0 0 0 0\n"
                     "6 6 0 0 0 0 0 7 0\n"
                     "1000 0 1 -1 0 0 0 0 0\n"
                     "end\n");
}

TEST(ScriptCommands, FrameHashIsFnv1aOfTheSurface) {
    // A black surface: 425 x 305 pixels of four zero bytes each.
    const std::vector<uint32_t> black(static_cast<size_t>(kSurfaceWidth) * kSurfaceHeight, 0);
    char expected[40];
    std::snprintf(expected, sizeof expected, "framehash %016llx\n",
                  static_cast<unsigned long long>(fnv1a(black)));
    EXPECT_EQ(play("framehash\n").out, expected);
    EXPECT_EQ(play("framehash\n").out, "framehash 7eca0182987c7775\n"); // the same, worked out separately

    // A drawn frame: the hash follows every pixel, top row first.
    SceneRunner runner;
    std::istringstream in("rect 1 1 424 304 7\nrect 100 100 200 200 4\ncell 424 1 2\ntick\nframehash\n");
    std::ostringstream out, err;
    ASSERT_EQ(runner.run(in, out, err, "s"), kScriptOk);
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < kSurfaceHeight; ++y)
        for (int32_t x = 0; x < kSurfaceWidth; ++x)
            pixels.push_back(runner.surface().pixel(x, y));
    std::snprintf(expected, sizeof expected, "framehash %016llx\n",
                  static_cast<unsigned long long>(fnv1a(pixels)));
    EXPECT_EQ(out.str(), expected);
    EXPECT_EQ(frameHash(runner.surface()), fnv1a(pixels));
}

TEST(ScriptLimits, TicksAndBrushEventsStopAtTheLimit) {
    ScriptOptions options;
    options.maxTicks = 5;
    options.maxBrushEvents = 3;
    Outcome o = play("tick 3\ntick 2\ndump\ntick\ndump\n", options);
    EXPECT_EQ(o.status, kScriptError);
    EXPECT_EQ(o.err, "test.scene: line 4: tick: the limit of 5 ticks is reached\n");
    EXPECT_EQ(o.out, "state tick=5 seed=0\nend\n");
    o = play("press left\nbrush 2\nbrush 2\n", options);
    EXPECT_EQ(o.err, "test.scene: line 3: brush: the limit of 3 brush events is reached\n");
    EXPECT_EQ(play("tick 1000000\n", options).status, kScriptError);
}

TEST(ScriptLimits, RestartPlaysTheNextScriptAsAFreshRunnerWould) {
    ScriptOptions options;
    options.maxTicks = 40;
    options.maxBrushEvents = 4;
    // Touches every part of the start: cells, emissions, the input state, the seed, the surface and both
    // limits, and ends in a fault.
    const std::string first = "rect 1 1 424 306 7\ncell 1000 1000 11 5 6 7 8 1\nemission 500 500 9\n"
                              "select 12\nradius 36\nrain 20\nseed 77\nmove 200 100\npress right\n"
                              "brush 4\ntick 40\npause\ntick\n";
    const std::string next = "dump\nframehash\npress left\nbrush 4\ntick 40\ndump\nframehash\n";
    const Outcome fresh = play(next, options);
    ASSERT_EQ(fresh.status, kScriptOk) << fresh.err;

    SceneRunner runner(options);
    std::ostringstream out, err;
    std::istringstream a(first);
    EXPECT_EQ(runner.run(a, out, err, "first"), kScriptError);
    runner.restart();
    out.str("");
    std::istringstream b(next);
    EXPECT_EQ(runner.run(b, out, err, "next"), kScriptOk) << err.str();
    EXPECT_EQ(out.str(), fresh.out);
}

// What a front end's sink sees: each frame's name and the surface as the script had drawn it then.
class RecordedFrames : public FrameSink {
public:
    std::string frame(const std::string& name, const MemorySurface& surface) override {
        taken.push_back({name, frameHash(surface)});
        return name == refused ? "the sink refuses " + name : std::string();
    }
    struct Taken {
        std::string name;
        uint64_t hash;
        bool operator==(const Taken&) const = default;
    };
    std::vector<Taken> taken;
    std::string refused;
};

TEST(ScriptFrames, EachFrameGoesToTheSinkAsTheSurfaceShowsIt) {
    RecordedFrames sink;
    ScriptOptions options;
    options.frames = &sink;
    SceneRunner runner(options);
    std::istringstream in("frame black.png\nrect 1 1 50 50 7\ntick\nframe water\nframe water\n"
                          "frame /nonexistent-folder/a.png\n"); // a sink need not be a folder
    std::ostringstream out, err;
    ASSERT_EQ(runner.run(in, out, err, "s"), kScriptOk) << err.str();
    EXPECT_EQ(out.str(), "");
    const uint64_t black = 0x7eca0182987c7775ull, water = frameHash(runner.surface());
    EXPECT_NE(water, black);
    EXPECT_EQ(
        sink.taken,
        (std::vector<RecordedFrames::Taken>{
            {"black.png", black}, {"water", water}, {"water", water}, {"/nonexistent-folder/a.png", water}}));
    EXPECT_FALSE(fs::exists("/nonexistent-folder/a.png"));
}

TEST(ScriptFrames, AFrameTheSinkRefusesIsAFault) {
    RecordedFrames sink;
    sink.refused = "b.png";
    ScriptOptions options;
    options.frames = &sink;
    Outcome o = play("frame a.png\nframehash\nframe b.png\nframe c.png\n", options);
    EXPECT_EQ(o.status, kScriptError);
    EXPECT_EQ(o.out, "framehash 7eca0182987c7775\n");
    EXPECT_EQ(o.err, "test.scene: line 3: frame: the sink refuses b.png\n");
    EXPECT_EQ(sink.taken.size(), 2u); // c.png never reached it

    // A player given no sink takes no frame, and says so.
    SceneRunner bare;
    std::istringstream in("framehash\nframe a.png\n");
    std::ostringstream out, err;
    EXPECT_EQ(bare.run(in, out, err, "s"), kScriptError);
    EXPECT_EQ(err.str(), "s: line 2: frame: no frames are taken here\n");
}

// A long command shows how far it has got on the progress stream, one line rewritten in place, and
// clears it before anything else is said; the output itself is the same with or without it.
TEST(ScriptProgress, LongCommandsShowHowFarTheyHaveGot) {
    const std::string script = "press left\nbrush 600\ntick 300\ndump\nbogus\n";
    const Outcome quiet = play(script);

    ScriptOptions options;
    std::ostringstream shown;
    options.progress = &shown;
    options.progressDelay = std::chrono::milliseconds(0);
    options.progressInterval = std::chrono::milliseconds(0);
    SceneRunner runner(options);
    std::ostringstream out;
    std::istringstream in(script);
    EXPECT_EQ(runner.run(in, out, shown, "test.scene"), kScriptError);
    EXPECT_EQ(out.str(), quiet.out);
    EXPECT_EQ(shown.str(), "\rline 2: brush 256 of 600\rline 2: brush 512 of 600\r\x1b[K"
                           "\rline 3: tick 256 of 300\r\x1b[K"
                           "test.scene: line 5: unknown command 'bogus'\n");

    // Commands shorter than the delay show nothing.
    options.progressDelay = std::chrono::hours(1);
    SceneRunner patient(options);
    std::ostringstream none, unused;
    std::istringstream again("tick 300\n");
    EXPECT_EQ(patient.run(again, unused, none, "test.scene"), kScriptOk);
    EXPECT_EQ(none.str(), "");
}

// Golden runs: small scenes whose every dumped cell has been checked by hand once; the outputs under
// golden/ catch any later change in what the machinery does.
TEST(Golden, ScenesGiveTheirRecordedOutput) {
    const fs::path folder = kSourceDir / "tests/tools/golden";
    int scenes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".scene") continue;
        ++scenes;
        SCOPED_TRACE(entry.path().filename().string());
        fs::path expected = entry.path();
        expected.replace_extension(".out");
        ASSERT_TRUE(fs::exists(expected));
        const Outcome o = play(readFile(entry.path()));
        EXPECT_EQ(o.status, kScriptOk);
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(o.out, readFile(expected));
    }
    EXPECT_GE(scenes, 1); // the folder was found
}

TEST(Determinism, EveryDemoSceneRunsTheSameTwice) {
    RecordedFrames kept; // in memory: the scenes' frames are not written here
    ScriptOptions options;
    options.frames = &kept;
    for (const auto& entry : fs::directory_iterator(kSourceDir / "scenes")) {
        if (entry.path().extension() != ".scene") continue;
        SCOPED_TRACE(entry.path().filename().string());
        // The dump and hash at the end cover the whole grid, the seed and the last frame.
        const std::string script = readFile(entry.path()) + "\ndump\nframehash\n";
        const Outcome first = play(script, options);
        const Outcome second = play(script, options);
        ASSERT_EQ(first.status, kScriptOk) << first.err;
        EXPECT_EQ(second.status, kScriptOk);
        EXPECT_EQ(first.out, second.out);
        EXPECT_NE(first.out.find("framehash "), std::string::npos);
    }
}

TEST(Determinism, OneRunnerPlaysScriptsOneAfterAnother) {
    // Splitting a script into pieces played on one runner changes nothing.
    const std::string a = "select 7\nradius 4\nmove 120 60\npress right\nbrush\nrelease\ntick 20\n";
    const std::string b = "rect 100 200 200 205 1\ntick 30\ndump\nframehash\n";
    const Outcome whole = play(a + b);
    SceneRunner runner;
    std::istringstream first(a), second(b);
    std::ostringstream out, err;
    ASSERT_EQ(runner.run(first, out, err, "a"), kScriptOk);
    ASSERT_EQ(runner.run(second, out, err, "b"), kScriptOk);
    EXPECT_EQ(out.str(), whole.out);
}

} // namespace
} // namespace granulix::tools::testing
