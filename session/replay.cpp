/*
 * Checks a whole recording, then feeds its first stretch into a Session a tick at a time. Opening
 * restarts the session from the stretch's keyframe and plays what lies ahead of the first tick, so
 * between calls the reader stands at a tick or at the end. playTick() relies on that: it plays the
 * tick waiting there, then the inputs that trail it.
 */
#include "session/replay.h"

#include "world/state_image.h"

namespace granulix {

namespace {

bool isTick(const RecordedInput& input) {
    return input.kind == Input::kTick || input.kind == Input::kStep;
}

} // namespace

std::string Replay::open(std::span<const uint8_t> bytes, Session& session) {
    Recording recording;
    if (std::string fault = recording.decode(bytes); !fault.empty()) return fault;
    const Recording::Stretch& stretch = recording.stretches().front();
    if (std::string fault = checkState(stretch.keyframe, session.world()); !fault.empty())
        return "počáteční stav: " + fault;
    InputReader reader(stretch.items);
    RecordedInput input;
    for (uint64_t ticks = 0; reader.next(input);) {
        if (isTick(input)) ++ticks;
        if (!carriesState(input.kind)) continue;
        if (std::string fault = checkState(input.state, session.world()); !fault.empty())
            return "stav po " + std::to_string(ticks) + ". tiku: " + fault;
    }
    session.restart(stretch.keyframe, stretch.first);
    recording_ = std::move(recording);
    // Made anew over recording_ after the move: the items must be those this object owns, not the
    // local's.
    reader_ = InputReader(recording_.stretches().front().items);
    played_ = 0;
    length_ = recording_.last() - recording_.first();
    active_ = true;
    inputsBeforeTick(session);
    return {};
}

void Replay::inputsBeforeTick(Session& session) {
    RecordedInput input;
    for (;;) {
        // Reading is the only way to see what comes next, so a copy marks the place to go back to.
        const InputReader before = reader_;
        if (!reader_.next(input)) return;
        if (isTick(input)) {
            reader_ = before;
            return;
        }
        session.apply(input);
    }
}

bool Replay::playTick(Session& session) {
    RecordedInput input;
    if (!active_ || !reader_.next(input)) return false;
    session.apply(input);
    ++played_;
    inputsBeforeTick(session);
    return true;
}

void Replay::takeOver() {
    active_ = false;
    recording_ = Recording();
    reader_ = InputReader({});
}

} // namespace granulix
