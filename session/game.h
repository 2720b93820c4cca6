// A game as a front end plays it: the Session, the replay of an opened recording that drives it until
// the player takes over, and a moment of the past shown from the timeline. The window and the page
// each own one and turn their events into its calls, so what a replay, the timeline and taking over do
// is decided here once.
#pragma once

#include "session/replay.h"
#include "session/session.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace granulix {

class Game {
public:
    explicit Game(int32_t width = kWindowSurfaceWidth, int32_t height = kWindowSurfaceHeight);

    const Session& session() const { return session_; }
    // For a test that sets a scene up by hand (see Session::worldForScenes).
    Session& sessionForScenes() { return session_; }
    // The session for the player's own input: a replay stops there and the cursor comes to the pointer;
    // a moment of the past being looked at is gone on from, as an action to undo.
    Session& live();

    // One frame: while a replay plays, `replayTicks` of its ticks (none while it is held); while the past
    // is looked at, nothing (the present waits); else the session's frame. A replay played out hands
    // the game to the player.
    void frame(uint64_t replayTicks = 1);
    // One more tick of the replay, for one played faster than a tick a frame: false when there is none
    // to play now (no replay, played out, or the past is looked at). A replay played out is handed to
    // the player by the next frame().
    bool playReplayTick();
    // The brush timer: while a replay plays, its own brush events paint.
    void brush(uint64_t events = 1);
    // The pointer at (x, y); the read-out's new text (of the moment shown), or nullptr where it keeps its
    // text. While a replay plays, the recording moves the cursor; the pointer is remembered for the
    // take-over.
    const std::string* move(int32_t x, int32_t y);
    // A button let go: the recording's strokes are its own while it plays.
    void release();

    // Opening a file's contents: a state image as an action to undo, or a recording (Recording::encode's
    // bytes) that starts to play. Empty, or the Czech fault; a bad file changes nothing.
    std::string openField(std::span<const uint8_t> state);
    std::string openRecording(std::span<const uint8_t> recording);

    bool replaying() const { return replay_.active(); }
    const Replay& replay() const { return replay_; }

    // The timeline: shows the game as it was at `position` (the present from the session's position
    // on). False when the recording no longer holds that moment; then the present shows.
    bool showAt(uint64_t position);
    void showPresent() { showingPast_ = false; }
    bool showingPast() const { return showingPast_; }
    // What to show: the past looked at, else the present.
    const MemorySurface& shownSurface() const;
    const World& shownWorld() const;
    // The state image of what is shown (Session::saveState): a save keeps the moment the player sees.
    std::vector<uint8_t> saveShown();

private:
    void stopReplay();

    Session session_;
    Replay replay_;
    bool pointerMoved_ = false;
    int32_t pointerX_ = 0, pointerY_ = 0;
    std::unique_ptr<Session> past_; // made the first time the past is looked at
    bool showingPast_ = false;
};

} // namespace granulix
