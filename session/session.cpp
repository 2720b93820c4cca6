/*
 * Turns player and script inputs into changes of one World and, unless the session is Quiet, into
 * entries of a recording. Actions to undo hand the World to the history before they touch it. A
 * tick, paused or not, moves position_ on, while ticks_ belongs to the field and goes back with
 * it. apply() sends recorded inputs through the same public calls; showAt() uses it to rebuild a
 * past moment in a second session from a keyframe, and rewindTo() makes that moment the present.
 */
#include "session/session.h"

#include "simulation/brush.h"
#include "simulation/input.h"
#include "simulation/tick.h"
#include "world/catalogue.h"
#include "world/state_image.h"

#include <algorithm>
#include <limits>

namespace granulix {

namespace {

// What undo, redo and rewind leave as the player has it now: everything of the World outside the grids
// but the random state.
struct Tools {
    int32_t selectedMaterial, brushRadius, rainThreshold, mouseX, mouseY;
    uint8_t paused, painting, rightButton;
    std::string fpsPrefix;

    explicit Tools(const World& world)
        : selectedMaterial(world.state.selectedMaterial), brushRadius(world.state.brushRadius),
          rainThreshold(world.state.rainThreshold), mouseX(world.mouseX), mouseY(world.mouseY),
          paused(world.paused), painting(world.state.painting), rightButton(world.state.rightButton),
          fpsPrefix(world.fpsPrefix) {}

    // Meant for a World that has just been overwritten whole: the field stays as it came, the
    // tools return.
    void putBack(World& world) const {
        world.state.selectedMaterial = selectedMaterial;
        world.state.brushRadius = brushRadius;
        world.state.rainThreshold = rainThreshold;
        world.mouseX = mouseX;
        world.mouseY = mouseY;
        world.paused = paused;
        world.state.painting = painting;
        world.state.rightButton = rightButton;
        world.fpsPrefix = fpsPrefix;
    }
};

// Stays at the largest value rather than wrapping to 0.
uint64_t oneMore(uint64_t count) {
    return count == std::numeric_limits<uint64_t>::max() ? count : count + 1;
}

} // namespace

Session::Session(int32_t width, int32_t height, size_t recordingBudget, uint64_t keyframeInterval)
    : world_(std::make_unique<World>()), surface_(width, height),
      recording_(recordingBudget, keyframeInterval) {
    startUp(*world_);
    // Where the surface's pixels are is known before anyone can paint, so that the brush draws its
    // centre pixel at once, even before the first tick.
    lockSurface(pixels_, surface_);
    unlockSurface(pixels_);
    // Kept for the session's life, so that reset() can begin the recording again without encoding
    // the World.
    startKeyframe_ = encodeState(*world_, ticks_, &surface_);
    recording_.begin(startKeyframe_, 0);
}

// The delegated constructor still records its start keyframe, as records_ is true until the body
// runs; from then on nothing is added to the recording or the history.
Session::Session(Quiet, int32_t width, int32_t height) : Session(width, height, 0, 1) {
    records_ = false;
}

Session::~Session() = default;

void Session::record(Input kind, std::initializer_list<int32_t> values) {
    if (records_) recording_.add(kind, values);
}

// Call it after the field has changed: the entry holds the resulting field whole, without the
// surface, so playing it again does not depend on what the history then holds.
void Session::recordField(Input kind) {
    if (records_) recording_.state(kind, encodeState(*world_, ticks_));
}

// Must run before the World or ticks_ changes, since what it hands to the history is what an undo
// returns to.
void Session::beforeAction() {
    if (records_) history_.beforeAction(*world_, ticks_);
}

void Session::select(int32_t material) {
    selectMaterial(*world_, material);
    record(Input::kSelect, {material});
}

void Session::setRadius(int32_t radius) {
    setBrushRadius(*world_, radius);
    record(Input::kRadius, {radius});
}

void Session::togglePause() {
    granulix::togglePause(*world_);
    record(Input::kTogglePause);
}

void Session::setRain(int32_t threshold) {
    setRainThreshold(*world_, threshold);
    record(Input::kRain, {threshold});
}

void Session::clickLabel() {
    clickFrameRateLabel(*world_);
    record(Input::kClickLabel);
}

const std::string* Session::move(int32_t x, int32_t y) {
    record(Input::kMove, {x, y});
    return mouseMove(*world_, x, y);
}

void Session::press(bool rightButton) {
    // A second button pressed during a stroke adds no action of its own. The test has to come
    // before mouseDown(), while it still tells whether a stroke was already running.
    if (!isPainting()) beforeAction();
    mouseDown(*world_, rightButton);
    record(Input::kPress, {rightButton ? 1 : 0});
}

void Session::release() {
    mouseUp(*world_);
    record(Input::kRelease);
}

void Session::brush(uint64_t events) {
    if (!isPainting() || events == 0) return; // a stamp needs a stroke
    for (uint64_t i = 0; i < events; ++i)
        brushEvent(*world_, pixels_);
    // One entry carries the whole count: 5 events are stored once and apply() passes the 5 back.
    if (records_) recording_.brush(events);
}

bool Session::isPainting() const {
    return granulix::isPainting(*world_);
}

bool Session::isPaused() const {
    return granulix::isPaused(*world_);
}

// A keyframe, when one is due, holds the game as it is just before a tick.
void Session::beforeTick() {
    if (records_ && recording_.keyframeDue()) recording_.keyframe(encodeState(*world_, ticks_, &surface_));
    // Counted in a Quiet session too, where showAt() reads it to know how far the view has been
    // played.
    ++position_;
}

void Session::frame() {
    beforeTick();
    if (records_) recording_.tick();
    // Read before the tick, so the count goes by the pause state the frame began with.
    const bool movesOn = !isPaused();
    tick(*world_, surface_, pixels_);
    if (movesOn) ticks_ = oneMore(ticks_);
}

bool Session::step() {
    if (!isPaused()) return false;
    // The history comes first, with the tick count from before the step; then a keyframe, if due,
    // goes in ahead of the recorded step, as it does for a frame.
    beforeAction();
    beforeTick();
    record(Input::kStep);
    stepOnce(*world_, surface_, pixels_);
    ticks_ = oneMore(ticks_);
    return true;
}

void Session::clear() {
    beforeAction();
    clearField(*world_);
    record(Input::kClear);
}

bool Session::undo() {
    // ticks_ goes back with the field but position_ does not: undoing at position 150 an action
    // made at 120 leaves the timeline at 150.
    if (!history_.undo(*world_, &ticks_)) return false;
    recordField(Input::kUndo);
    return true;
}

bool Session::redo() {
    if (!history_.redo(*world_, &ticks_)) return false;
    recordField(Input::kRedo);
    return true;
}

void Session::setCell(int32_t x, int32_t y, const Cell& cell) {
    // Outside the grid nothing is changed and nothing recorded.
    if (!insideGrid(x, y)) return;
    world_->cell(x, y) = cell;
    record(Input::kCell,
           {x, y, cell.material, cell.timer, cell.reach, cell.product, cell.burning, cell.moved});
}

void Session::stamp(int32_t x, int32_t y, int32_t material) {
    if (!insideGrid(x, y)) return;
    stampCell(*world_, x, y, material);
    record(Input::kStamp, {x, y, material});
}

void Session::stampRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t material) {
    // Both ends are included and clipped to the grid: x0 = -3, x1 = 2 stamps columns 0 to 2. A
    // rectangle wholly outside, or with its ends reversed, stamps nothing. The entry keeps the
    // corners as given, and playing it clips them again.
    for (int32_t x = std::max(x0, 0); x <= std::min(x1, kGridLast); ++x)
        for (int32_t y = std::max(y0, 0); y <= std::min(y1, kGridLast); ++y)
            stampCell(*world_, x, y, material);
    record(Input::kRect, {x0, y0, x1, y1, material});
}

void Session::setEmission(int32_t x, int32_t y, int32_t countdown) {
    if (!insideGrid(x, y)) return;
    world_->emissionAt(x, y) = countdown;
    record(Input::kEmission, {x, y, countdown});
}

void Session::setSeed(uint32_t seed) {
    world_->randomSeed = seed;
    // Recorded values are signed; the cast in apply() undoes this one, so 0xFFFFFFFF travels as -1
    // and comes back whole.
    record(Input::kSeed, {static_cast<int32_t>(seed)});
}

std::vector<uint8_t> Session::saveState() {
    return encodeState(*world_, ticks_, &surface_);
}

std::string Session::openState(std::span<const uint8_t> image) {
    // Checked before beforeAction(), so a refused image leaves no empty action in the history.
    if (std::string fault = checkState(image, *world_); !fault.empty()) return fault;
    beforeAction();
    // Unlike restoreField(), this puts no tools back and lets the image set the surface as well.
    decodeState(image, *world_, &ticks_, &surface_);
    if (records_) recording_.state(Input::kOpen, image);
    return {};
}

// A recorded undo, redo or rewind played again: the history takes the same step as it did in the game
// (as far as this session's history reaches back), and the field becomes the one the game had then.
std::string Session::restoreField(Input kind, std::span<const uint8_t> image) {
    if (std::string fault = checkState(image, *world_); !fault.empty()) return fault;
    if (records_) {
        // Whether the history had a step to take does not matter here, as the image decoded below
        // sets the field either way. A recorded rewind is a new action, as in rewindTo().
        if (kind == Input::kUndo) history_.undo(*world_, &ticks_);
        if (kind == Input::kRedo) history_.redo(*world_, &ticks_);
        if (kind == Input::kRestore) history_.beforeAction(*world_, ticks_);
    }
    const Tools tools(*world_);
    decodeState(image, *world_, &ticks_);
    tools.putBack(*world_);
    if (records_) recording_.state(kind, image);
    return {};
}

// Only the kinds that carry a state image can return a fault. An input the session declines, such
// as a step while not paused or a cell outside the grid, still returns empty.
std::string Session::apply(const RecordedInput& input) {
    const int32_t* v = input.values;
    switch (input.kind) {
    case Input::kTick:
        frame();
        break;
    case Input::kStep:
        step();
        break;
    case Input::kSelect:
        select(v[0]);
        break;
    case Input::kRadius:
        setRadius(v[0]);
        break;
    case Input::kTogglePause:
        togglePause();
        break;
    case Input::kRain:
        setRain(v[0]);
        break;
    case Input::kClickLabel:
        clickLabel();
        break;
    case Input::kMove:
        move(v[0], v[1]);
        break;
    case Input::kPress:
        press(v[0] != 0);
        break;
    case Input::kRelease:
        release();
        break;
    case Input::kBrush:
        brush(input.count);
        break;
    case Input::kClear:
        clear();
        break;
    case Input::kRestore:
    case Input::kUndo:
    case Input::kRedo:
        return restoreField(input.kind, input.state);
    case Input::kOpen:
        return openState(input.state);
    case Input::kCell:
        // setCell() records `moved` last, as v[7], but Cell takes it third, so the values are not
        // in the same order here.
        setCell(v[0], v[1], Cell{v[2], v[3], static_cast<uint8_t>(v[7] != 0), v[4], v[5], v[6]});
        break;
    case Input::kStamp:
        stamp(v[0], v[1], v[2]);
        break;
    case Input::kEmission:
        setEmission(v[0], v[1], v[2]);
        break;
    case Input::kSeed:
        setSeed(static_cast<uint32_t>(v[0]));
        break;
    case Input::kRect:
        stampRect(v[0], v[1], v[2], v[3], v[4]);
        break;
    }
    return {};
}

std::string Session::restart(std::span<const uint8_t> keyframe, uint64_t position) {
    if (std::string fault = checkState(keyframe, *world_); !fault.empty()) return fault;
    // The image holds only the surface's edge, so the old pixels must be blackened before it is
    // decoded.
    std::fill_n(surface_.bytes(), static_cast<size_t>(surface_.pitch()) * surface_.height(), uint8_t{0});
    decodeState(keyframe, *world_, &ticks_, &surface_);
    history_.clear();
    position_ = position;
    playedFrom_ = {};
    // Tells views played from the old recording that they are stale, even if a new keyframe has
    // the same position and address as an old one.
    ++begun_;
    if (records_) recording_.begin(std::vector<uint8_t>(keyframe.begin(), keyframe.end()), position);
    return {};
}

void Session::reset() {
    if (!pristine_) {
        pristine_ = std::make_unique<World>();
        startUp(*pristine_);
    }
    *world_ = *pristine_;
    std::fill_n(surface_.bytes(), static_cast<size_t>(surface_.pitch()) * surface_.height(), uint8_t{0});
    ticks_ = 0;
    position_ = 0;
    playedFrom_ = {};
    ++begun_;
    history_.clear();
    if (records_) recording_.begin(startKeyframe_, 0);
}

// A recording that begins at 6000 can be shown from 6001 on, one that begins at 0 from 0.
uint64_t Session::earliest() const {
    // A keyframe holds the surface's edge but not the pixels the last tick drew: only the game's very
    // beginning, on a black surface, is exact without a tick played after it.
    return recording_.first() == 0 ? 0 : recording_.first() + 1;
}

bool Session::showAt(uint64_t position, Session& view) const {
    if (position < earliest() || position > position_) return false;
    const Recording::Stretch* stretch = recording_.stretchFor(position);
    if (stretch == nullptr) return false;
    // A view may be continued only if all four match: the same game, the same beginning of its
    // recording, and the same keyframe by position and address.
    const PlayedFrom from{this, begun_, stretch->first, stretch->keyframe.data()};
    InputReader reader(stretch->items);
    RecordedInput input;
    // Inputs only play forward, so a view already past `position` has to start from the keyframe
    // again.
    if (view.playedFrom_ == from && view.position() <= position) {
        // Past what the view has played already: every input up to the tick that follows its moment.
        for (uint64_t at = stretch->first;;) {
            // Skips without applying. With a stretch from 100 and a view at 103, three ticks take
            // `at` to 103 and the fourth is put back; for position 105 the loop below then plays
            // two.
            const InputReader before = reader;
            if (!reader.next(input)) return reader.fault().empty() && view.position() == position;
            const bool tick = input.kind == Input::kTick || input.kind == Input::kStep;
            if (tick && at == view.position()) {
                reader = before;
                break;
            }
            if (tick) ++at;
        }
    } else {
        if (!view.restart(stretch->keyframe, stretch->first).empty()) return false;
        // Has to follow restart(), which clears it.
        view.playedFrom_ = from;
    }
    for (;;) {
        if (!reader.next(input)) {
            if (!reader.fault().empty()) view.playedFrom_ = {}; // the view shows no moment of the game
            return reader.fault().empty();                      // the stretch ends at `position`
        }
        const bool tick = input.kind == Input::kTick || input.kind == Input::kStep;
        // Tested before the input is applied: at 105 the tick that would make 106 ends the search
        // unplayed, while other inputs before it are still applied.
        if (tick && view.position() == position) return true; // the inputs after that tick are in
        if (!view.apply(input).empty()) {
            // The view is only partly played; without its mark the next call starts it from the
            // keyframe.
            view.playedFrom_ = {};
            return false;
        }
    }
}

void Session::rewindTo(const Session& view) {
    // Keeps the present, so that an undo can return to it.
    beforeAction();
    const Tools tools(*world_);
    *world_ = *view.world_;
    tools.putBack(*world_);
    // position_ is left alone: going back from 900 to 400 is itself something that happened at
    // 900, and the recording goes on from there.
    ticks_ = view.ticks_;
    recordField(Input::kRestore);
}

} // namespace granulix
