#include "session/game.h"

#include "simulation/input.h"
#include "world/state_image.h"

namespace granulix {

Game::Game(int32_t width, int32_t height) : session_(width, height) {}

Session& Game::live() {
    if (replay_.active()) stopReplay();
    if (showingPast_) {
        session_.rewindTo(*past_);
        showingPast_ = false;
    }
    return session_;
}

// The game is the player's from here: the recording's stroke, if one is held, ends (recorded, so that a
// replay of this game does the same), and the cursor comes to the pointer.
void Game::stopReplay() {
    replay_.takeOver();
    if (session_.isPainting()) session_.release();
    if (pointerMoved_) session_.move(pointerX_, pointerY_);
}

void Game::frame(uint64_t replayTicks) {
    if (showingPast_) return;
    if (!replay_.active()) return session_.frame();
    for (uint64_t i = 0; i < replayTicks; ++i) {
        if (replay_.playTick(session_)) continue;
        stopReplay(); // played out: the game goes on as the player's
        return session_.frame();
    }
}

bool Game::playReplayTick() {
    return !showingPast_ && replay_.active() && replay_.playTick(session_);
}

void Game::brush(uint64_t events) {
    if (!replay_.active()) session_.brush(events);
}

const std::string* Game::move(int32_t x, int32_t y) {
    pointerMoved_ = true;
    pointerX_ = x;
    pointerY_ = y;
    if (replay_.active()) return readOutAt(session_.world(), x, y);
    const std::string* name = session_.move(x, y);
    // The read-out names what the player sees.
    return showingPast_ ? readOutAt(past_->world(), x, y) : name;
}

void Game::release() {
    if (!replay_.active()) session_.release();
}

std::string Game::openField(std::span<const uint8_t> state) {
    // A bad field changes nothing: not even a replay or a moment of the past is gone on from.
    if (std::string fault = checkState(state, session_.world()); !fault.empty()) return fault;
    return live().openState(state);
}

std::string Game::openRecording(std::span<const uint8_t> recording) {
    Replay replay;
    if (std::string fault = replay.open(recording, session_); !fault.empty()) return fault;
    replay_ = std::move(replay);
    showingPast_ = false;
    return {};
}

bool Game::showAt(uint64_t position) {
    if (position >= session_.position()) {
        showingPast_ = false;
        return true;
    }
    if (!past_)
        past_ = std::make_unique<Session>(Session::Quiet{}, session_.surface().width(),
                                          session_.surface().height());
    showingPast_ = session_.showAt(position, *past_);
    return showingPast_;
}

const MemorySurface& Game::shownSurface() const {
    return showingPast_ ? past_->surface() : session_.surface();
}

const World& Game::shownWorld() const {
    return showingPast_ ? past_->world() : session_.world();
}

std::vector<uint8_t> Game::saveShown() {
    return showingPast_ ? past_->saveState() : session_.saveState();
}

} // namespace granulix
