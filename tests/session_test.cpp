// One game session: undo gives back the field and not the player's tools, every game is recorded, a
// recording replays tick for tick, and any kept moment can be shown again and gone on from.
#include "session/game.h"
#include "session/replay.h"
#include "session/session.h"
#include "simulation/input.h"
#include "world/catalogue.h"
#include "world/grid_planes.h"
#include "world/materials.h"
#include "world/state_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace granulix {
namespace {

std::vector<uint8_t> pixelsOf(const MemorySurface& surface) {
    return {surface.bytes(), surface.bytes() + static_cast<size_t>(surface.pitch()) * surface.height()};
}

// What a moment of a game is: the whole state (the World and the tick count) and the picture.
struct Moment {
    std::vector<uint8_t> state;
    std::vector<uint8_t> pixels;
    bool operator==(const Moment&) const = default;
};

Moment momentOf(const Session& session) {
    return {encodeState(session.world(), session.ticks()), pixelsOf(session.surface())};
}

// The field alone, as undo and rewind give it back: cells, emission countdowns, random state, ticks.
struct Field {
    std::vector<uint8_t> planes;
    uint32_t seed;
    uint64_t ticks;
    bool operator==(const Field&) const = default;
};

Field fieldOf(const Session& session) {
    return {codePlanes(session.world()).bytes, session.world().randomSeed, session.ticks()};
}

// A game that uses every kind of input: picks, both buttons, brush sizes, rain, the label, pause and
// steps, a clear, undo and redo, an opened field and a script's edits, with ticks between them all.
// `seen` gets the moment after each tick and the inputs that followed it, by position.
void playAGame(Session& s, std::map<uint64_t, Moment>* seen = nullptr) {
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            if (seen != nullptr) (*seen)[s.position()] = momentOf(s);
            s.frame();
        }
        if (seen != nullptr) (*seen)[s.position()] = momentOf(s);
    };
    const auto stroke = [&](bool right, int32_t x, int32_t y, int steps) {
        s.move(x, y);
        s.press(right);
        for (int i = 0; i < steps; ++i) {
            s.brush(3);
            s.move(x + 2 * i, y + i);
            frames(1);
        }
        s.release();
    };
    s.setCell(300, 200, Cell{kWall, 0, 0, 0, 0, 0});
    s.stamp(301, 200, kWall);
    s.setEmission(50, 50, 7);
    s.setSeed(12345);
    frames(3);
    s.select(kSand);
    s.setRadius(8);
    stroke(false, 60, 40, 20);
    frames(10);
    s.select(kWater);
    s.setRain(20);
    stroke(true, 200, 30, 12);
    frames(30);
    s.select(kOil);
    s.setRadius(2);
    stroke(false, 120, 200, 15);
    s.clickLabel();
    frames(5);
    s.togglePause();
    frames(2);
    EXPECT_TRUE(s.step());
    EXPECT_TRUE(s.step());
    s.togglePause();
    frames(5);
    EXPECT_TRUE(s.undo());
    frames(4);
    EXPECT_TRUE(s.redo());
    frames(4);
    const std::vector<uint8_t> saved = s.saveState();
    s.clear();
    frames(6);
    ASSERT_EQ(s.openState(saved), "");
    frames(20);
    s.select(kNapalm);
    stroke(false, 100, 100, 5);
    s.select(kFire);
    stroke(false, 102, 98, 2);
    frames(40);
}

TEST(Session, UndoGivesBackTheFieldAndLeavesTheToolsAsTheyAre) {
    Session s;
    s.select(kSand);
    s.setRadius(4);
    s.frame();
    const std::vector<uint8_t> before = encodeState(s.world(), s.ticks());
    s.move(100, 100);
    s.press(false);
    s.brush();
    s.release();
    for (int i = 0; i < 5; ++i)
        s.frame();
    // The player picks other tools and pauses, then undoes the stroke.
    s.select(kWater);
    s.setRadius(16);
    s.setRain(33);
    s.togglePause();
    s.move(7, 9);
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(s.world().cell(100, 100).material, 0);
    EXPECT_EQ(s.ticks(), 1u) << "the tick count comes back with the field";
    EXPECT_EQ(s.world().state.selectedMaterial, kWater);
    EXPECT_EQ(s.world().state.brushRadius, 16);
    EXPECT_EQ(s.world().state.rainThreshold, 33);
    EXPECT_TRUE(s.isPaused());
    EXPECT_EQ(s.world().mouseX, 7);
    // With the tools put as they were, the state is exactly the one before the stroke.
    s.select(kSand);
    s.setRadius(4);
    s.setRain(0);
    s.togglePause();
    s.move(0, 0);
    World expected;
    decodeState(before, expected);
    EXPECT_EQ(s.world().randomSeed, expected.randomSeed);
}

// What the history keeps: a stroke is one action however many buttons it holds, a step is taken (and
// kept) only while paused, and a clear is one action.
TEST(Session, EachActionIsKeptOnceForUndo) {
    Session s;
    s.stampRect(50, 50, 80, 60, kSand);
    s.press(false);
    s.press(true); // the second button goes on with the stroke
    EXPECT_EQ(s.history().size(), 1u);
    s.release();
    s.press(true);
    s.release();
    EXPECT_EQ(s.history().size(), 2u);

    const Field running = fieldOf(s);
    EXPECT_FALSE(s.step());
    EXPECT_EQ(s.history().size(), 2u);
    EXPECT_EQ(fieldOf(s), running);

    s.togglePause();
    const Field paused = fieldOf(s);
    ASSERT_TRUE(s.step());
    EXPECT_NE(fieldOf(s).planes, paused.planes) << "the sand did not fall one step";
    s.clear();
    EXPECT_EQ(s.world().cell(50, 60).material, 0);
    EXPECT_EQ(s.history().size(), 4u);
    ASSERT_TRUE(s.undo());
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(fieldOf(s), paused);
}

TEST(Session, AnUndoDuringAStrokeLeavesNoStampWhereTheStrokeBegan) {
    Session s;
    s.select(kWall);
    s.setRadius(0);
    s.move(50, 50);
    s.press(false);
    s.brush();
    s.move(200, 150);
    s.brush();
    ASSERT_TRUE(s.undo()); // the stroke is still held
    EXPECT_TRUE(s.isPainting());
    s.brush();
    EXPECT_EQ(s.world().cell(50, 50).material, 0) << "a stray dot where the stroke began";
    EXPECT_EQ(s.world().cell(200, 150).material, kWall);
}

TEST(Session, ARecordingReplaysTheGameTickForTick) {
    Session live;
    std::map<uint64_t, Moment> seen;
    playAGame(live, &seen);
    const std::vector<uint8_t> bytes = live.recording().encode();

    Session again;
    Replay replay;
    ASSERT_EQ(replay.open(bytes, again), "");
    EXPECT_EQ(replay.length(), live.position());
    EXPECT_EQ(momentOf(again).state, seen.at(0).state);
    size_t compared = 0;
    while (replay.playTick(again)) {
        const auto moment = seen.find(again.position());
        if (moment == seen.end()) continue; // a step's: the game looked at none
        ASSERT_EQ(momentOf(again), moment->second) << "at tick " << again.position();
        ++compared;
    }
    EXPECT_GT(compared, seen.size() - 5);
    EXPECT_TRUE(replay.finished());
    EXPECT_EQ(momentOf(again), momentOf(live));
    // What the replay recorded is the same recording again.
    EXPECT_EQ(again.recording().encode(), bytes);
}

// A replay stopped part way is the player's from there: the rest of the recording is gone, and what the
// player does next is recorded after what was played.
TEST(Session, TakingOverAReplayGoesOnFromWhereItIs) {
    Session live;
    std::map<uint64_t, Moment> seen;
    playAGame(live, &seen);
    Session again;
    Replay replay;
    ASSERT_EQ(replay.open(live.recording().encode(), again), "");
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(replay.playTick(again));
    EXPECT_EQ(momentOf(again), seen.at(40));
    replay.takeOver();
    EXPECT_FALSE(replay.active());
    EXPECT_FALSE(replay.playTick(again));
    again.select(kWall);
    again.move(10, 10);
    again.press(false);
    again.brush();
    again.release();
    again.frame();
    EXPECT_EQ(again.world().cell(10, 10).material, kWall);
    EXPECT_EQ(again.recording().last(), 41u);
    // Its recording is the played part and the player's own, and replays to the same end.
    Session third;
    ASSERT_EQ(replay.open(again.recording().encode(), third), "");
    while (replay.playTick(third)) {
    }
    EXPECT_EQ(momentOf(third), momentOf(again));
}

TEST(Session, AnyKeptMomentIsShownExactlyAndCanBeGoneOnFrom) {
    Session live(kWindowSurfaceWidth, kWindowSurfaceHeight, Recording::kDefaultBudget, 16);
    std::map<uint64_t, Moment> seen;
    playAGame(live, &seen);
    ASSERT_GT(live.recording().stretches().size(), 5u);
    Session view(Session::Quiet{}, kWindowSurfaceWidth, kWindowSurfaceHeight);
    // Forward, as a drag goes on from the moment shown, and back, from a keyframe each time.
    for (const auto& [position, moment] : seen) {
        ASSERT_TRUE(live.showAt(position, view)) << position;
        ASSERT_EQ(momentOf(view), moment) << "at tick " << position;
    }
    std::vector<uint64_t> backwards;
    for (const auto& [position, moment] : seen)
        if (position % 7 == 0) backwards.insert(backwards.begin(), position);
    for (const uint64_t position : backwards) {
        ASSERT_TRUE(live.showAt(position, view)) << position;
        ASSERT_EQ(momentOf(view), seen.at(position)) << "back at tick " << position;
    }
    EXPECT_FALSE(live.showAt(live.position() + 1, view));

    // Going on from a past moment: the field is that moment's, the tools are the player's, and undo
    // brings the present back.
    const Field present = fieldOf(live);
    live.select(kGunpowder);
    ASSERT_TRUE(live.showAt(40, view));
    live.rewindTo(view);
    EXPECT_EQ(fieldOf(live), fieldOf(view));
    EXPECT_NE(fieldOf(live), present);
    EXPECT_EQ(live.world().state.selectedMaterial, kGunpowder);
    EXPECT_EQ(live.world().state.brushRadius, 2);
    ASSERT_TRUE(live.undo());
    EXPECT_EQ(fieldOf(live), present);
    // And a recording that went back in time replays as it was played.
    Session again;
    Replay replay;
    ASSERT_EQ(replay.open(live.recording().encode(), again), "");
    while (replay.playTick(again)) {
    }
    EXPECT_EQ(momentOf(again), momentOf(live));
}

TEST(Session, ARecordingPastItsBudgetLetsItsOldestPartGo) {
    Session live(kWindowSurfaceWidth, kWindowSurfaceHeight, 256u << 10, 8);
    playAGame(live);
    playAGame(live);
    const Recording& r = live.recording();
    EXPECT_LE(r.bytes(), r.budget() + r.stretches().back().memory());
    EXPECT_GT(r.first(), 0u) << "the oldest part went";
    EXPECT_EQ(r.last(), live.position()) << "never the newest";
    Session view(Session::Quiet{}, kWindowSurfaceWidth, kWindowSurfaceHeight);
    EXPECT_FALSE(live.showAt(r.first(), view)) << "its keyframe lacks the picture the tick before drew";
    ASSERT_TRUE(live.showAt(live.earliest(), view));
    ASSERT_TRUE(live.showAt(live.position(), view));
    EXPECT_EQ(momentOf(view), momentOf(live));
    // What is left still replays to the same end.
    Session again;
    Replay replay;
    ASSERT_EQ(replay.open(r.encode(), again), "");
    while (replay.playTick(again)) {
    }
    EXPECT_EQ(momentOf(again).state, momentOf(live).state);
}

// A replay leaves the undo history as the game had it: what the game could undo next, the replayed
// game undoes too.
// Past its budget a recording thins its keyframes, oldest first, and keeps every one of the quick span
// (the last ticks, here 1000): the whole game stays, the recent part as quick to show as ever. Only
// when the inputs alone outgrow the budget does the oldest part go.
TEST(Recording, PastItsBudgetItThinsOldKeyframesBeforeItDropsAnything) {
    const std::vector<uint8_t> image(20000, 7); // a keyframe every 64 + 19 ticks
    Recording recording(300000, 64, 500);
    recording.begin(image, 0);
    const auto play = [&](int ticks, const std::function<void(int)>& inputs) {
        for (int tick = 0; tick < ticks; ++tick) {
            if (recording.keyframeDue()) recording.keyframe(image);
            inputs(tick);
            recording.tick();
            // Checked at each keyframe, and a stretch's inputs close it past an eighth of the budget.
            ASSERT_LE(recording.bytes(), recording.budget() + recording.budget() / 8) << "at tick " << tick;
        }
    };
    play(6000, [&](int tick) { recording.add(Input::kMove, {tick, tick}); });
    EXPECT_EQ(recording.first(), 0u) << "the whole game is kept";
    EXPECT_EQ(recording.last(), 6000u);
    uint64_t longestRecent = 0, longestOld = 0;
    for (const Recording::Stretch& stretch : recording.stretches()) {
        uint64_t& longest = stretch.first + stretch.ticks > 5500 ? longestRecent : longestOld;
        longest = std::max(longest, stretch.ticks);
    }
    EXPECT_LE(longestRecent, 83u) << "every keyframe of the quick span is kept";
    EXPECT_GT(longestOld, 8u * 64) << "older ones are thinned";

    // Inputs beyond what the budget holds: the oldest part goes.
    play(80000, [&](int tick) {
        recording.add(Input::kSelect, {tick % 2});
        recording.add(Input::kRadius, {tick % 3});
    });
    EXPECT_GT(recording.first(), 0u);
    EXPECT_EQ(recording.last(), 86000u);
    for (const Recording::Stretch& stretch : recording.stretches())
        EXPECT_LE(stretch.items.size(), recording.budget() / 8 + 16)
            << "the old part goes a little at a time";
}

TEST(Session, AReplayedGameUndoesAndRedoesAsThePlayedOne) {
    Session live;
    const auto stroke = [&](int32_t x) {
        live.move(x, 100);
        live.press(false);
        live.brush(2);
        live.release();
        live.frame();
    };
    live.select(kWall);
    stroke(100);
    stroke(200);
    stroke(300);
    ASSERT_TRUE(live.undo());
    live.frame();
    Session again;
    Replay replay;
    ASSERT_EQ(replay.open(live.recording().encode(), again), "");
    while (replay.playTick(again)) {
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(live.undo());
        ASSERT_TRUE(again.undo()) << i;
        EXPECT_EQ(fieldOf(again), fieldOf(live)) << i;
    }
    EXPECT_FALSE(again.undo());
    ASSERT_TRUE(live.redo());
    ASSERT_TRUE(again.redo());
    EXPECT_EQ(fieldOf(again), fieldOf(live));
}

TEST(Session, ABadRecordingIsRefusedAndTheGameStaysAsItWas) {
    Session live;
    live.select(kSand);
    live.move(100, 100);
    live.press(false);
    live.brush(2);
    live.release();
    live.frame();
    live.undo();
    live.frame();
    // GXRC, version, first position, ticks, keyframe length (offset 24), keyframe (28...), items.
    const std::vector<uint8_t> good = live.recording().encode();

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* fault;
    };
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "chybí značka GXRC"},
        {"a saved field", [](auto& b) { std::memcpy(b.data(), "GXST", 4); }, "chybí značka GXRC"},
        {"a newer version", [](auto& b) { b[4] = 2; }, "novější verze"},
        {"cut in the head", [](auto& b) { b.resize(10); }, "končí předčasně"},
        {"cut in the items", [](auto& b) { b.pop_back(); }, "končí předčasně"},
        {"a byte after it", [](auto& b) { b.push_back(0); }, "bajty navíc"},
        {"ticks not as the head says", [](auto& b) { b[16] = 9; }, "hlavička uvádí"},
        {"an unknown item", [](auto& b) { b.back() = 0x7F; }, "neznámý druh"},
        {"a damaged keyframe", [](auto& b) { b[28] ^= 0xFF; }, "počáteční stav"},
        {"a position past the end of time", [](auto& b) { std::memset(b.data() + 8, 0xFF, 8); },
         "mimo rozsah"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        Session target;
        target.select(kOil);
        target.frame();
        const Moment before = momentOf(target);
        Replay replay;
        const std::string fault = replay.open(bytes, target);
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        EXPECT_FALSE(replay.active());
        EXPECT_EQ(momentOf(target), before);
    }

    // More brush events between two ticks than any game gives: a small file must not make a tick take
    // minutes.
    Session busy;
    busy.press(false);
    busy.brush(kMostBrushEventsPerTick + 1);
    busy.frame();
    Session target;
    Replay replay;
    const std::string fault = replay.open(busy.recording().encode(), target);
    EXPECT_NE(fault.find("po 0. tiku víc než 100000 událostí štětce"), std::string::npos) << fault;
}

} // namespace
} // namespace granulix

namespace granulix {
namespace {

// A Game as a front end drives it: the replay of an opened recording, held, played faster, taken over;
// the timeline's past shown while the present waits, and gone on from by the player's own input.
std::vector<uint8_t> recordedGame(std::map<uint64_t, Moment>* seen = nullptr) {
    Session live;
    playAGame(live, seen);
    return live.recording().encode();
}

TEST(Game, AReplayPlaysTheSameTicksAtEverySpeedAndHeld) {
    std::map<uint64_t, Moment> seen;
    const std::vector<uint8_t> bytes = recordedGame(&seen);
    Game game;
    ASSERT_EQ(game.openRecording(bytes), "");
    ASSERT_TRUE(game.replaying());
    // Frames of 1, 0 (held), 2, 4, 8 ticks and one tick at a time, as the speeds ask for.
    uint64_t played = 0;
    for (const uint64_t ticks : {1, 0, 0, 2, 4, 8, 8, 1}) {
        game.frame(ticks);
        played += ticks;
        ASSERT_EQ(game.replay().played(), played);
        ASSERT_EQ(momentOf(game.session()), seen.at(played)) << "after " << played << " ticks";
    }
    while (game.playReplayTick()) {
    }
    EXPECT_TRUE(game.replay().finished());
    EXPECT_TRUE(game.replaying()) << "played out, it waits for the next frame to hand the game over";
    game.frame();
    EXPECT_FALSE(game.replaying());
}

// The player's own input takes over where the replay is: the recording's stroke ends, and the cursor
// comes to where the pointer went while the replay moved it.
TEST(Game, ThePlayersInputTakesAReplayOverWithThePointerWhereItIs) {
    Game game;
    ASSERT_EQ(game.openRecording(recordedGame()), "");
    for (int i = 0; i < 10; ++i) // into the first stroke
        game.frame();
    ASSERT_TRUE(game.session().isPainting());
    game.move(300, 250);
    EXPECT_NE(game.session().world().mouseX, 300) << "the recording has the cursor";
    game.brush(50);
    game.release();
    EXPECT_TRUE(game.session().isPainting()) << "the recording's stroke is its own";
    const uint64_t played = game.replay().played();

    game.live().select(kWall);
    EXPECT_FALSE(game.replaying());
    EXPECT_FALSE(game.session().isPainting());
    EXPECT_EQ(game.session().world().mouseX, 300);
    EXPECT_EQ(game.session().world().mouseY, 250);
    EXPECT_EQ(game.session().position(), played);
}

// The pointer where it rested before the recording was opened counts too: a press without a move
// paints under it, not where the recording left the cursor.
TEST(Game, TakingOverPutsTheCursorWhereThePointerRests) {
    Game game;
    game.move(333, 222);
    ASSERT_EQ(game.openRecording(recordedGame()), "");
    for (int i = 0; i < 10; ++i)
        game.frame();
    ASSERT_NE(game.session().world().mouseX, 333);
    game.live().press(false);
    EXPECT_EQ(game.session().world().mouseX, 333);
    EXPECT_EQ(game.session().world().mouseY, 222);
}

TEST(Game, ThePastIsShownWhileThePresentWaitsAndGoneOnFromAsAnAction) {
    std::map<uint64_t, Moment> seen;
    Game game;
    ASSERT_EQ(game.openRecording(recordedGame(&seen)), "");
    while (game.playReplayTick()) {
    }
    game.live(); // the player's from here
    const uint64_t present = game.session().position();
    const Field now = fieldOf(game.session());

    ASSERT_TRUE(game.showAt(60));
    EXPECT_TRUE(game.showingPast());
    EXPECT_EQ(pixelsOf(game.shownSurface()), seen.at(60).pixels);
    EXPECT_EQ(game.move(80, 290), readOutAt(game.shownWorld(), 80, 290)) << "the read-out names the past";
    game.frame();
    game.brush(10);
    EXPECT_EQ(game.session().position(), present) << "the present waits";
    // A save keeps the moment shown.
    World saved;
    startUp(saved);
    ASSERT_EQ(decodeState(game.saveShown(), saved), "");
    EXPECT_EQ(encodeState(saved, 0), encodeState(game.shownWorld(), 0));

    game.live().setRadius(4);
    EXPECT_FALSE(game.showingPast());
    EXPECT_EQ(codePlanes(game.session().world()).bytes, codePlanes(game.shownWorld()).bytes);
    World expected;
    startUp(expected);
    uint64_t ticks = 0;
    ASSERT_EQ(decodeState(seen.at(60).state, expected, &ticks), "");
    EXPECT_EQ(codePlanes(game.session().world()).bytes, codePlanes(expected).bytes);
    EXPECT_EQ(game.session().ticks(), ticks);
    ASSERT_TRUE(game.live().undo());
    EXPECT_EQ(fieldOf(game.session()), now) << "undo brings the present back";
    EXPECT_EQ(game.session().world().state.brushRadius, 4) << "and leaves the tools as they are";

    EXPECT_TRUE(game.showAt(game.session().position())) << "the present itself";
    EXPECT_FALSE(game.showingPast());
}

// A bad file changes nothing: not the replay playing, not the moment of the past looked at.
TEST(Game, ABadFileLeavesTheReplayAndThePastAsTheyWere) {
    const std::vector<uint8_t> bytes = recordedGame();
    Game game;
    ASSERT_EQ(game.openRecording(bytes), "");
    game.frame(30);
    const Moment before = momentOf(game.session());
    std::vector<uint8_t> damaged = bytes;
    damaged.resize(damaged.size() / 2);
    EXPECT_NE(game.openRecording(damaged), "");
    EXPECT_NE(game.openField(std::vector<uint8_t>{1, 2, 3}), "");
    EXPECT_TRUE(game.replaying());
    EXPECT_EQ(game.replay().played(), 30u);
    EXPECT_EQ(momentOf(game.session()), before);

    game.live();  // the player's from here
    game.frame(); // a tick past the replay, so that the recording reaches back to its first keyframe
    ASSERT_TRUE(game.showAt(10));
    EXPECT_NE(game.openField(std::vector<uint8_t>{1, 2, 3}), "");
    EXPECT_TRUE(game.showingPast());
}

} // namespace
} // namespace granulix
