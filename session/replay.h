// A recording played back into a Session, a tick at a time, at whatever speed the front end asks for.
// The Session records what it plays as if the player gave it, so the timeline, saving and undo work
// during a replay as in a game (undo reaching back to the replay's start); the player's own first
// input takes over from there.
#pragma once

#include "session/session.h"
#include "simulation/recording.h"

#include <cstdint>
#include <span>
#include <string>

namespace granulix {

class Replay {
public:
    Replay() = default;
    // Its reader points into its own recording: moved, both go together; never copied.
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;
    Replay(Replay&&) = default;
    Replay& operator=(Replay&&) = default;

    // Reads a recording (Recording::encode's bytes) and checks every state image it holds against
    // `session`'s catalogue; then starts `session` anew from its first keyframe. Empty on success, else
    // the Czech fault, and then neither this nor `session` has changed.
    std::string open(std::span<const uint8_t> bytes, Session& session);

    // Plays the inputs up to and including the next tick, and those that follow it up to the one
    // after. False, with nothing done, once the recording is played out.
    bool playTick(Session& session);
    // Stops here: what the recording holds beyond is dropped, and the game is the player's.
    void takeOver();

    bool active() const { return active_; }
    // The ticks played since the recording's start, and the ticks it holds.
    uint64_t played() const { return played_; }
    uint64_t length() const { return length_; }

    bool finished() const { return played_ == length_; }

private:
    void inputsBeforeTick(Session& session);

    Recording recording_;
    InputReader reader_{{}};
    uint64_t played_ = 0;
    uint64_t length_ = 0;
    bool active_ = false;
};

} // namespace granulix
