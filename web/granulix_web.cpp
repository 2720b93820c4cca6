// The page's side of the module: plain C functions over one Game (session/game.h) and the window's
// palette and tool bar tables. The page turns its events into these calls and shows the surface from the
// module's memory; it knows nothing of how sand falls.
#include "session/game.h"
#include "simulation/input.h"
#include "simulation/tick.h"
#include "tools/field_frame.h"
#include "ui/key_help.h"
#include "ui/kit_actions.h"
#include "ui/kit_texts.h"
#include "ui/palette.h"
#include "ui/tool_bar.h"
#include "world/catalogue.h"
#include "world/state_image.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace granulix::web {
namespace {

// The page's one game, and what passes between the module and the page.
struct Page {
    Game game;
    // The surface as the canvas takes it: R, G, B, A bytes, opaque.
    std::vector<uint8_t> shown =
        std::vector<uint8_t>(size_t{kWindowSurfaceWidth} * size_t{kWindowSurfaceHeight} * 4);
    std::string label;
    // The bytes handed to the page (a state image to pack, a file's header) and taken from it (a file,
    // then its unpacked state image).
    std::vector<uint8_t> outbox;
    // From malloc, which gives null when the memory cannot grow; the module's new would abort instead.
    std::unique_ptr<uint8_t, decltype(&std::free)> inbox{nullptr, &std::free};
    size_t inboxLength = 0;
    std::span<const uint8_t> inboxBytes() const { return {inbox.get(), inboxLength}; }
    tools::FieldFileHeader opening;
    std::string fault;
};

std::unique_ptr<Page> page;

// A picture of the window's resources (":/pictures/x.svg") as the page's file beside it.
std::string pagePicture(const char* resource) {
    std::string_view path = resource;
    if (path.starts_with(":/")) path.remove_prefix(2);
    return std::string(path);
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[(c >> 4) & 0xF];
            out += kHex[c & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendField(std::string& out, std::string_view name, std::string_view text) {
    appendQuoted(out, name);
    out += ':';
    appendQuoted(out, text);
}

// Without it a C string would be taken for a bool.
void appendField(std::string& out, std::string_view name, const char* text) {
    appendField(out, name, std::string_view(text));
}

void appendField(std::string& out, std::string_view name, int value) {
    appendQuoted(out, name);
    out += ':';
    out += std::to_string(value);
}

void appendField(std::string& out, std::string_view name, bool value) {
    appendQuoted(out, name);
    out += ':';
    out += value ? "true" : "false";
}

// `"a":1,"b":"x"`: names and values in turn.
template <typename Value, typename... More>
void appendFields(std::string& out, std::string_view name, const Value& value, const More&... more) {
    appendField(out, name, value);
    if constexpr (sizeof...(more) > 0) {
        out += ',';
        appendFields(out, more...);
    }
}

// `"name":[{...},{...}]`, each object's fields written by `row`.
template <typename Rows, typename WriteRow>
void appendArray(std::string& out, std::string_view name, const Rows& rows, WriteRow row) {
    appendQuoted(out, name);
    out += ":[";
    bool first = true;
    for (const auto& each : rows) {
        out += first ? "{" : ",{";
        first = false;
        row(each);
        out += '}';
    }
    out += ']';
}

// The window's palette and tool bar tables, as JSON for the page to build its controls from.
std::string controlsJson() {
    std::string out = "{";
    appendArray(out, "panels", ui::palettePanels(), [&](const ui::PanelRow& row) {
        appendFields(out, "name", row.objectName, "left", row.left, "top", row.top, "width", row.width,
                     "height", row.height);
    });
    out += ',';
    appendArray(out, "buttons", ui::paletteRows(), [&](const ui::PaletteRow& row) {
        appendFields(out, "name", row.objectName, "panel", row.panel, "left", row.left, "top", row.top,
                     "hint", row.hint, "pause", row.action == ui::PaletteAction::TogglePause, "material",
                     static_cast<int>(row.material), "picture",
                     row.picture != nullptr ? pagePicture(row.picture) : std::string(), "caption",
                     row.caption != nullptr ? row.caption : "", "visible", row.visible);
    });
    out += ',';
    appendArray(out, "brushSizes", ui::brushSizeRows(), [&](const ui::BrushSizeRow& row) {
        appendFields(out, "name", row.objectName, "picture", pagePicture(row.picture), "radius",
                     static_cast<int>(row.radius), "hint", row.hint);
    });
    out += ',';
    // The kit's table: the buttons of the tool bar and of the recording's panel, from left to right, and
    // the page's keys.
    appendArray(out, "kitButtons", ui::kitButtonRows(), [&](const ui::KitButtonRow& row) {
        appendFields(out, "name", row.objectName, "left", row.left, "picture", pagePicture(row.picture),
                     "hint", row.hint, "action", ui::kitActionRow(row.action).name);
    });
    out += ',';
    std::vector<ui::KitActionRow> recordingButtons;
    for (const ui::KitActionRow& row : ui::kitActionRows())
        if (row.button.place == ui::KitButtonPlace::RecordingPanel) recordingButtons.push_back(row);
    std::sort(
        recordingButtons.begin(), recordingButtons.end(),
        [](const ui::KitActionRow& a, const ui::KitActionRow& b) { return a.button.left < b.button.left; });
    appendArray(out, "recordingButtons", recordingButtons, [&](const ui::KitActionRow& row) {
        appendFields(out, "name", row.button.objectName, "left", row.button.left, "picture",
                     pagePicture(row.button.picture), "hint", row.button.hint, "action", row.name);
    });
    out += ',';
    std::vector<ui::KitActionRow> pageKeys;
    for (const ui::KitActionRow& row : ui::kitActionRows())
        if ((row.frontEnds & ui::kOnPage) != 0) pageKeys.push_back(row);
    appendArray(out, "kitKeys", pageKeys, [&](const ui::KitActionRow& row) {
        appendFields(out, "action", row.name, "perKey", row.action == ui::KitAction::BrushSize, "replaying",
                     ui::onlyWhileReplaying(row.action));
        out += ',';
        appendArray(out, "keys", ui::keysOf(row), [&](const ui::KitKey& key) {
            appendFields(out, "key", key.name, "ctrl", (key.modifiers & ui::kCtrl) != 0, "shift",
                         (key.modifiers & ui::kShift) != 0);
        });
    });
    out += ',';
    std::vector<ui::HelpRow> pageHelp;
    for (const ui::HelpRow& row : ui::helpRows())
        if (row.onPage != nullptr) pageHelp.push_back(row);
    appendArray(out, "help", pageHelp,
                [&](const ui::HelpRow& row) { appendFields(out, "keys", row.keys, "what", row.onPage); });
    out += ",\"texts\":{";
    const std::pair<const char*, const char*> texts[] = {
        {"helpTitle", ui::kHelpTitle},
        {"helpUndoNote", ui::kHelpUndoNote},
        {"helpCloseNote", ui::kHelpCloseNote},
        {"undone", ui::kUndoneText},
        {"nothingToUndo", ui::kNothingToUndoText},
        {"redone", ui::kRedoneText},
        {"nothingToRedo", ui::kNothingToRedoText},
        {"cleared", ui::kClearedText},
        {"stepOnlyWhenPaused", ui::kStepOnlyWhenPausedText},
        {"saved", ui::kSavedText},
        {"recordingSaved", ui::kRecordingSavedText},
        {"opened", ui::kOpenedText},
        {"replaying", ui::kReplayingText},
        {"replayHold", ui::kReplayHoldHint},
        {"replayRealSpeed", ui::kReplayRealSpeedHint},
        {"replayFaster", ui::kReplaySpeedHint},
        {"replayFastest", ui::kReplayFastestHint},
        {"replayPosition", ui::kReplayPositionText},
        {"takeOver", ui::kTakeOverText},
        {"takeOverHint", ui::kTakeOverHint},
        {"screenshotSaved", ui::kScreenshotSavedText},
        {"cannotSave", ui::kCannotSaveTitle},
        {"cannotOpen", ui::kCannotOpenTitle},
        {"cannotScreenshot", ui::kCannotScreenshotTitle},
        {"packedCutShort", tools::kPackedStreamCutShort},
        {"packedDamaged", tools::kPackedStreamDamaged},
        {"packedFollowed", tools::kPackedStreamFollowed},
        {"noMemory", tools::kNoMemoryFault},
        {"cannotWriteFile", ui::kCannotWriteFileText},
    };
    for (bool first = true; const auto& [name, text] : texts) {
        if (!first) out += ',';
        first = false;
        appendField(out, name, text);
    }
    out += "},\"statusMessageMs\":" + std::to_string(ui::kStatusMessageMs);
    out += ",\"buttonSize\":" + std::to_string(ui::kPaletteButtonSize);
    out += ",\"pictureSize\":" + std::to_string(ui::kPalettePictureSize);
    out += ",\"flowerButton\":";
    appendQuoted(out, ui::kFlowerButton);
    out += ",\"alternativeFlowerPicture\":";
    appendQuoted(out, pagePicture(ui::kAlternativeFlowerPicture));
    out += ",\"brushPicture\":";
    appendQuoted(out, pagePicture(ui::kBrushPicture));
    out += ",\"frameRateStartText\":";
    appendQuoted(out, ui::kFrameRateStartText);
    out += ",\"surfaceWidth\":" + std::to_string(kWindowSurfaceWidth);
    out += ",\"surfaceHeight\":" + std::to_string(kWindowSurfaceHeight);
    out += '}';
    return out;
}

// A fault for the page: the text, kept until the next one, or null when there is none.
const char* reported(std::string fault) {
    if (fault.empty()) return nullptr;
    page->fault = std::move(fault);
    return page->fault.c_str();
}

} // namespace
} // namespace granulix::web

using granulix::web::page;
using granulix::web::reported;

extern "C" {

// Builds the World as the window's first show does. 0 when there is no memory for it.
EMSCRIPTEN_KEEPALIVE int granulix_start() {
    if (page) return 1;
    page.reset(new (std::nothrow) granulix::web::Page);
    return page ? 1 : 0;
}

// The palette and tool bar as JSON (UTF-8, NUL-terminated, valid for the module's life).
EMSCRIPTEN_KEEPALIVE const char* granulix_controls() {
    static const std::string json = granulix::web::controlsJson();
    return json.c_str();
}

EMSCRIPTEN_KEEPALIVE int granulix_surface_width() {
    return granulix::kWindowSurfaceWidth;
}
EMSCRIPTEN_KEEPALIVE int granulix_surface_height() {
    return granulix::kWindowSurfaceHeight;
}

// One frame of the simulation.
EMSCRIPTEN_KEEPALIVE void granulix_tick() {
    page->game.frame();
}

// 1 while a recording opened from a file plays the game.
EMSCRIPTEN_KEEPALIVE int granulix_is_replaying() {
    return page->game.replaying() ? 1 : 0;
}
// One more tick of the recording, for a replay played faster than a tick a frame: 1 when it was
// played, 0 when there is none to play now (no replay, played out, or the past is looked at). A
// recording played out is handed to the player by the next granulix_tick, as at real speed.
EMSCRIPTEN_KEEPALIVE int granulix_replay_tick() {
    return page->game.playReplayTick() ? 1 : 0;
}
// The recording's ticks played so far, and all it holds.
EMSCRIPTEN_KEEPALIVE double granulix_replay_played() {
    return static_cast<double>(page->game.replay().played());
}
EMSCRIPTEN_KEEPALIVE double granulix_replay_length() {
    return static_cast<double>(page->game.replay().length());
}
// "Převzít": the game is the player's from here, as after an input of their own.
EMSCRIPTEN_KEEPALIVE void granulix_take_over() {
    page->game.live();
}

// `count` events of the brush timer.
EMSCRIPTEN_KEEPALIVE void granulix_brush(int count) {
    // While a recording plays, its own brush events paint.
    if (count > 0) page->game.brush(static_cast<uint64_t>(count));
}

// The surface as R, G, B, A bytes, width x height, rows from the top; the address stays the same for the
// module's life, the bytes are those of the last call.
EMSCRIPTEN_KEEPALIVE const uint8_t* granulix_shown_pixels() {
    const granulix::MemorySurface& surface = page->game.shownSurface();
    uint8_t* to = page->shown.data();
    for (int32_t y = 0; y < surface.height(); ++y) {
        const uint8_t* from = surface.bytes() + static_cast<size_t>(y) * static_cast<size_t>(surface.pitch());
        // Each pixel is 0x00RRGGBB stored least significant byte first: B, G, R, 0.
        for (int32_t x = 0; x < surface.width(); ++x, from += 4, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = 0xFF;
        }
    }
    return page->shown.data();
}

EMSCRIPTEN_KEEPALIVE void granulix_select(int material) {
    page->game.live().select(material);
}
EMSCRIPTEN_KEEPALIVE void granulix_radius(int radius) {
    page->game.live().setRadius(radius);
}
EMSCRIPTEN_KEEPALIVE void granulix_toggle_pause() {
    page->game.live().togglePause();
}
EMSCRIPTEN_KEEPALIVE void granulix_rain(int threshold) {
    page->game.live().setRain(threshold);
}
EMSCRIPTEN_KEEPALIVE void granulix_click_label() {
    page->game.live().clickLabel();
}
EMSCRIPTEN_KEEPALIVE void granulix_mouse_down(int rightButton) {
    page->game.live().press(rightButton != 0);
}
EMSCRIPTEN_KEEPALIVE void granulix_mouse_up() {
    page->game.release();
}
// The cursor at (x, y) on the surface; the read-out's new text, or null where it keeps its text.
EMSCRIPTEN_KEEPALIVE const char* granulix_mouse_move(int x, int y) {
    // While a recording plays, it moves the cursor; the read-out still names what is under the pointer.
    const std::string* name = page->game.move(x, y);
    return name != nullptr ? name->c_str() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int granulix_is_painting() {
    return page->game.session().isPainting() ? 1 : 0;
}
// The material picked now, however it was picked: the page marks its button from this.
EMSCRIPTEN_KEEPALIVE int granulix_selected() {
    return page->game.session().world().state.selectedMaterial;
}
// The brush radius and the rain threshold the World holds now: an opened file changes them too.
EMSCRIPTEN_KEEPALIVE int granulix_brush_radius() {
    return page->game.session().world().state.brushRadius;
}
EMSCRIPTEN_KEEPALIVE int granulix_rain_threshold() {
    return page->game.session().world().state.rainThreshold;
}
EMSCRIPTEN_KEEPALIVE int granulix_is_paused() {
    return page->game.session().isPaused() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* granulix_frame_rate_label(int framesPerSecond) {
    page->label = granulix::frameRateLabel(page->game.session().world(), framesPerSecond);
    return page->label.c_str();
}

// The timeline: the earliest tick the recording can show exactly, and the present one.
EMSCRIPTEN_KEEPALIVE double granulix_timeline_first() {
    return static_cast<double>(page->game.session().earliest());
}
EMSCRIPTEN_KEEPALIVE double granulix_timeline_last() {
    return static_cast<double>(page->game.session().position());
}
// Shows the game as it was at tick `position` (the present from the last tick on); 0 when that moment
// is no longer kept.
EMSCRIPTEN_KEEPALIVE int granulix_timeline_show(double position) {
    if (!(position >= 0)) {
        page->game.showPresent();
        return 1;
    }
    return page->game.showAt(static_cast<uint64_t>(position)) ? 1 : 0;
}
// 1 while a moment of the past is shown.
EMSCRIPTEN_KEEPALIVE int granulix_timeline_showing_past() {
    return page->game.showingPast() ? 1 : 0;
}
// Back to the present, as it was.
EMSCRIPTEN_KEEPALIVE void granulix_timeline_present() {
    page->game.showPresent();
}

// The player's kit. Undo and redo give 0 when there is nothing to undo or redo; a step gives 0, and does
// nothing, unless the simulation is paused.
EMSCRIPTEN_KEEPALIVE int granulix_undo() {
    return page->game.live().undo() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int granulix_redo() {
    return page->game.live().redo() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void granulix_clear() {
    page->game.live().clear();
}
EMSCRIPTEN_KEEPALIVE int granulix_step() {
    return page->game.live().step() ? 1 : 0;
}

// Saving: the state image to pack (its length from granulix_outbox_length), then the header for the
// packed stream's length. Both stay where they are until the next call of either.
EMSCRIPTEN_KEEPALIVE const uint8_t* granulix_save_state() {
    page->outbox = page->game.saveShown();
    return page->outbox.data();
}
// The recording of the game so far, to pack the same way (its header with `recording` 1).
EMSCRIPTEN_KEEPALIVE const uint8_t* granulix_save_recording() {
    page->outbox = page->game.session().recording().encode();
    return page->outbox.data();
}
EMSCRIPTEN_KEEPALIVE const uint8_t* granulix_field_header(double stateBytes, double packedBytes,
                                                          int recording) {
    page->outbox = granulix::tools::fieldFileHeader(
        static_cast<uint64_t>(stateBytes), static_cast<uint64_t>(packedBytes),
        recording != 0 ? granulix::tools::kRecordingFileVersion : granulix::tools::kFieldFileVersion);
    return page->outbox.data();
}
EMSCRIPTEN_KEEPALIVE int granulix_outbox_length() {
    return static_cast<int>(page->outbox.size());
}

// Opening: room for `length` bytes for the page to write into; null when a file that long is not read at
// all, or there is no memory for it.
EMSCRIPTEN_KEEPALIVE uint8_t* granulix_inbox(double length) {
    if (!(length >= 0 && length <= static_cast<double>(granulix::tools::kMaxFieldFileBytes))) return nullptr;
    page->inbox.reset(); // the old room goes first, so that a big file does not need both
    page->inboxLength = 0;
    page->inbox.reset(static_cast<uint8_t*>(std::malloc(std::max<size_t>(static_cast<size_t>(length), 1))));
    if (!page->inbox) return nullptr;
    page->inboxLength = static_cast<size_t>(length);
    return page->inbox.get();
}
// What is wrong with a file `length` bytes long before it is read; null when it may be read.
EMSCRIPTEN_KEEPALIVE const char* granulix_file_size_fault(double length) {
    return reported(granulix::tools::fieldFileSizeFault(length >= 0 ? static_cast<uint64_t>(length) : 0));
}
// The message of a file named `name` that cannot be opened, or saved, for `fault` (both UTF-8).
EMSCRIPTEN_KEEPALIVE const char* granulix_cannot_open(const char* name, const char* fault) {
    return reported(
        granulix::tools::cannotOpenText(name != nullptr ? name : "", fault != nullptr ? fault : ""));
}
EMSCRIPTEN_KEEPALIVE const char* granulix_cannot_save(const char* name, const char* fault) {
    return reported(
        granulix::tools::cannotSaveText(name != nullptr ? name : "", fault != nullptr ? fault : ""));
}
// The whole file is in the inbox: null when its header is good (granulix_state_length then gives the
// length to unpack to, after granulix_header_bytes), else what is wrong with the file.
EMSCRIPTEN_KEEPALIVE const char* granulix_open_header() {
    return reported(granulix::tools::readFieldFileHeader(page->inboxBytes(), page->opening));
}
EMSCRIPTEN_KEEPALIVE int granulix_header_bytes() {
    return static_cast<int>(granulix::tools::kFieldHeaderBytes);
}
EMSCRIPTEN_KEEPALIVE double granulix_state_length() {
    return static_cast<double>(page->opening.stateBytes);
}
// The unpacked state is in the inbox (one byte more than the header gives, when the stream went on
// beyond it): null when the field is opened, as an action to undo, or the recording starts to play,
// else what is wrong with the file; a bad file changes nothing.
EMSCRIPTEN_KEEPALIVE const char* granulix_open_state() {
    if (std::string fault = granulix::tools::unpackedLengthFault(page->inboxLength, page->opening.stateBytes);
        !fault.empty())
        return reported(std::move(fault));
    granulix::Game& game = page->game;
    const bool recording = page->opening.version == granulix::tools::kRecordingFileVersion;
    if (std::string fault =
            recording ? game.openRecording(page->inboxBytes()) : game.openField(page->inboxBytes());
        !fault.empty())
        return reported("je poškozený: " + fault);
    return nullptr;
}

} // extern "C"
