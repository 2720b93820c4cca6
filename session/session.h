// One game: the World, the drawing surface, the undo history, the tick count and the recording, with
// every input a player (or a script) can give. A front end owns one and keeps no game state of its own
// (the window and the page through a Game, session/game.h; the scene player directly), so what counts as
// a tick, what undo gives back and what a recording holds is decided here once. Standard library only;
// faults come back as Czech texts for the front end to show.
#pragma once

#include "display/memory_surface.h"
#include "display/turbopixels.h"
#include "simulation/history.h"
#include "simulation/recording.h"
#include "world/world.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace granulix {

class Session {
public:
    // A World after start-up and a black surface of this size (the window's by default).
    explicit Session(int32_t width = kWindowSurfaceWidth, int32_t height = kWindowSurfaceHeight,
                     size_t recordingBudget = Recording::kDefaultBudget,
                     uint64_t keyframeInterval = Recording::kDefaultKeyframeInterval);
    // A session that keeps neither a history nor a recording: where a past moment is played again to
    // be looked at.
    struct Quiet {};
    Session(Quiet, int32_t width, int32_t height);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const World& world() const { return *world_; }
    const MemorySurface& surface() const { return surface_; }
    const Turbopixels& pixels() const { return pixels_; }
    // The ticks the field has run: every frame that moved it on (one not paused) and every step; the
    // frames of a paused field only draw it. A saved field keeps the count, and undo, redo and rewind
    // give it back with the field.
    uint64_t ticks() const { return ticks_; }
    const UndoHistory& history() const { return history_; }
    const Recording& recording() const { return recording_; }
    // Ticks run since the recording began (the game's start, or the replayed recording's): the
    // timeline's position. Unlike ticks(), undo and rewind never take it back.
    uint64_t position() const { return position_; }
    // The World and the surface themselves, for a test or a tool that sets a scene up by hand: what is
    // changed through them is not recorded, so a replay of the game does not see it.
    World& worldForScenes() { return *world_; }
    MemorySurface& surfaceForScenes() { return surface_; }

    // The player's inputs.
    void select(int32_t material);
    void setRadius(int32_t radius);
    void togglePause();
    void setRain(int32_t threshold);
    void clickLabel();
    // The cursor at (x, y); the read-out's new text, or nullptr where it keeps its text.
    const std::string* move(int32_t x, int32_t y);
    // A press on the field: a stroke from the first press to the release is one action to undo.
    void press(bool rightButton);
    void release();
    // `events` events of the brush timer: a stamp each while painting.
    void brush(uint64_t events = 1);
    bool isPainting() const;
    bool isPaused() const;

    // One frame: the tick, paused or not (a paused one draws the field and moves nothing).
    void frame();
    // The kit: each of these but frame() is one action to undo.
    bool step(); // only while paused; false, and nothing done, otherwise
    void clear();
    // Undo and redo give back the field (its cells, emission countdowns, random state and tick count),
    // not the player's tools: the picked material, brush size, rain threshold, pause, cursor and the
    // buttons held stay as they are now. False when there is nothing to undo or redo.
    bool undo();
    bool redo();

    // A script's edits, recorded as inputs too.
    void setCell(int32_t x, int32_t y, const Cell& cell);
    void stamp(int32_t x, int32_t y, int32_t material);
    // Every cell of x0..x1 by y0..y1 (within the grid) stamped as by stamp().
    void stampRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t material);
    void setEmission(int32_t x, int32_t y, int32_t countdown);
    void setSeed(uint32_t seed);

    // The field as a state image (world/state_image.h), and a state image opened as an action to undo:
    // empty on success, else what is wrong with it, and then nothing has changed.
    std::vector<uint8_t> saveState();
    std::string openState(std::span<const uint8_t> image);

    // One recorded input, played as the player gave it (and recorded again). Empty, or what is wrong
    // with a state image it carries; then nothing has changed.
    std::string apply(const RecordedInput& input);
    // Begins anew from a keyframe at `position`, as a replay does: no history, the recording starting
    // there, the surface black but for the edge the image holds. Empty, or what is wrong with the image.
    std::string restart(std::span<const uint8_t> keyframe, uint64_t position);

    // Back to the game's start: the World as after start-up, the surface black, nothing kept or
    // recorded. Copies the World from one kept since the first reset, as a fuzzer playing input after
    // input needs.
    void reset();

    // The timeline. The earliest position the recording can still show exactly, and the game as it
    // was at `position` (after that tick and the inputs that followed it), played again into `view`
    // (a Quiet session of the same size) from the keyframe before it. False when the recording no
    // longer holds that position.
    uint64_t earliest() const;
    // A view that shows an earlier moment of the same stretch goes on from there, rather than from the
    // keyframe: dragging the timeline forward costs only the ticks between.
    bool showAt(uint64_t position, Session& view) const;
    // Goes on from the game `view` shows, as an action to undo: the field (cells, emission countdowns,
    // random state, tick count) becomes the view's, the player's tools stay as they are.
    void rewindTo(const Session& view);

private:
    void record(Input kind, std::initializer_list<int32_t> values = {});
    void recordField(Input kind);
    void beforeTick();
    void beforeAction();
    std::string restoreField(Input kind, std::span<const uint8_t> image);

    // Which keyframe a view's moment was played from (its position and bytes): a later moment played
    // from the same one can go on from the view. Cleared whenever the game starts anew.
    struct PlayedFrom {
        const Session* game = nullptr;
        uint64_t begun = 0; // the game's recording as it was begun that many times
        uint64_t first = 0;
        const uint8_t* keyframe = nullptr;
        bool operator==(const PlayedFrom&) const = default;
    };

    std::unique_ptr<World> world_;
    std::unique_ptr<World> pristine_; // a World after start-up, made at the first reset
    std::vector<uint8_t> startKeyframe_;
    MemorySurface surface_;
    Turbopixels pixels_;
    UndoHistory history_;
    Recording recording_;
    uint64_t ticks_ = 0;
    uint64_t position_ = 0;
    bool records_ = true;
    uint64_t begun_ = 0; // times the recording has begun anew
    PlayedFrom playedFrom_;
};

} // namespace granulix
