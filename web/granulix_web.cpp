// The page's side of the module: plain C functions over one World, one drawing surface and the window's
// palette and tool bar tables. The page turns its events into these calls and shows the surface from the
// module's memory; it knows nothing of how sand falls.
#include "display/memory_surface.h"
#include "display/turbopixels.h"
#include "simulation/input.h"
#include "simulation/tick.h"
#include "ui/palette.h"
#include "ui/tool_bar.h"
#include "world/catalogue.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace granulix::web {
namespace {

struct Game {
    World world;
    MemorySurface surface{kWindowSurfaceWidth, kWindowSurfaceHeight};
    Turbopixels pixels;
    // The surface as the canvas takes it: R, G, B, A bytes, opaque.
    std::vector<uint8_t> shown =
        std::vector<uint8_t>(size_t{kWindowSurfaceWidth} * size_t{kWindowSurfaceHeight} * 4);
    std::string label;
};

std::unique_ptr<Game> game;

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

// The window's palette and tool bar tables, as JSON for the page to build its controls from.
std::string controlsJson() {
    std::string out = "{\"panels\":[";
    bool first = true;
    for (const ui::PanelRow& row : ui::palettePanels()) {
        out += first ? "{" : ",{";
        first = false;
        appendField(out, "name", row.objectName);
        out += ',';
        appendField(out, "left", row.left);
        out += ',';
        appendField(out, "top", row.top);
        out += ',';
        appendField(out, "width", row.width);
        out += ',';
        appendField(out, "height", row.height);
        out += '}';
    }
    out += "],\"buttons\":[";
    first = true;
    for (const ui::PaletteRow& row : ui::paletteRows()) {
        out += first ? "{" : ",{";
        first = false;
        appendField(out, "name", row.objectName);
        out += ',';
        appendField(out, "panel", row.panel);
        out += ',';
        appendField(out, "left", row.left);
        out += ',';
        appendField(out, "top", row.top);
        out += ',';
        appendField(out, "hint", row.hint);
        out += ',';
        appendField(out, "pause", row.action == ui::PaletteAction::TogglePause);
        out += ',';
        appendField(out, "material", static_cast<int>(row.material));
        out += ',';
        appendField(out, "picture", row.picture != nullptr ? pagePicture(row.picture) : std::string());
        out += ',';
        appendField(out, "caption", row.caption != nullptr ? row.caption : "");
        out += ',';
        appendField(out, "visible", row.visible);
        out += '}';
    }
    out += "],\"buttonSize\":" + std::to_string(ui::kPaletteButtonSize);
    out += ",\"pictureSize\":" + std::to_string(ui::kPalettePictureSize);
    out += ",\"flowerButton\":";
    appendQuoted(out, ui::kFlowerButton);
    out += ",\"alternativeFlowerPicture\":";
    appendQuoted(out, pagePicture(ui::kAlternativeFlowerPicture));
    out += ",\"brushPicture\":";
    appendQuoted(out, pagePicture(ui::kBrushPicture));
    out += ",\"brushSizes\":[";
    first = true;
    for (const ui::BrushSizeRow& row : ui::brushSizeRows()) {
        out += first ? "{" : ",{";
        first = false;
        appendField(out, "name", row.objectName);
        out += ',';
        appendField(out, "picture", pagePicture(row.picture));
        out += ',';
        appendField(out, "radius", static_cast<int>(row.radius));
        out += '}';
    }
    out += "],\"frameRateStartText\":";
    appendQuoted(out, ui::kFrameRateStartText);
    out += ",\"surfaceWidth\":" + std::to_string(kWindowSurfaceWidth);
    out += ",\"surfaceHeight\":" + std::to_string(kWindowSurfaceHeight);
    out += '}';
    return out;
}

} // namespace
} // namespace granulix::web

using granulix::web::game;

extern "C" {

// Builds the World as the window's first show does. 0 when there is no memory for it.
EMSCRIPTEN_KEEPALIVE int granulix_start() {
    if (game) return 1;
    game.reset(new (std::nothrow) granulix::web::Game);
    if (!game) return 0;
    granulix::startUp(game->world);
    return 1;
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
    granulix::tick(game->world, game->surface, game->pixels);
}

// `count` events of the brush timer.
EMSCRIPTEN_KEEPALIVE void granulix_brush(int count) {
    for (int i = 0; i < count; ++i)
        granulix::brushEvent(game->world, game->pixels);
}

// The surface as R, G, B, A bytes, width x height, rows from the top; the address stays the same for the
// module's life, the bytes are those of the last call.
EMSCRIPTEN_KEEPALIVE const uint8_t* granulix_shown_pixels() {
    const granulix::MemorySurface& surface = game->surface;
    uint8_t* to = game->shown.data();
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
    return game->shown.data();
}

EMSCRIPTEN_KEEPALIVE void granulix_select(int material) {
    granulix::selectMaterial(game->world, material);
}
EMSCRIPTEN_KEEPALIVE void granulix_radius(int radius) {
    granulix::setBrushRadius(game->world, radius);
}
EMSCRIPTEN_KEEPALIVE void granulix_toggle_pause() {
    granulix::togglePause(game->world);
}
EMSCRIPTEN_KEEPALIVE void granulix_rain(int threshold) {
    granulix::setRainThreshold(game->world, threshold);
}
EMSCRIPTEN_KEEPALIVE void granulix_click_label() {
    granulix::clickFrameRateLabel(game->world);
}
EMSCRIPTEN_KEEPALIVE void granulix_mouse_down(int rightButton) {
    granulix::mouseDown(game->world, rightButton != 0);
}
EMSCRIPTEN_KEEPALIVE void granulix_mouse_up() {
    granulix::mouseUp(game->world);
}
// The cursor at (x, y) on the surface; the read-out's new text, or null where it keeps its text.
EMSCRIPTEN_KEEPALIVE const char* granulix_mouse_move(int x, int y) {
    const std::string* name = granulix::mouseMove(game->world, x, y);
    return name != nullptr ? name->c_str() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int granulix_is_painting() {
    return granulix::isPainting(game->world) ? 1 : 0;
}
// The material picked now, however it was picked: the page marks its button from this.
EMSCRIPTEN_KEEPALIVE int granulix_selected() {
    return game->world.state.selectedMaterial;
}
EMSCRIPTEN_KEEPALIVE int granulix_is_paused() {
    return granulix::isPaused(game->world) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* granulix_frame_rate_label(int framesPerSecond) {
    game->label = granulix::frameRateLabel(game->world, framesPerSecond);
    return game->label.c_str();
}

} // extern "C"
