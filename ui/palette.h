// The palette of the main window as data: one row per material button, and the panels they sit on.
// The window builds its buttons from these rows and one click handler serves them all.
#pragma once

#include <cstdint>
#include <span>

namespace granulix::ui {

// What a palette button does when clicked.
enum class PaletteAction {
    SelectMaterial,
    TogglePause,
};

struct PanelRow {
    const char* objectName;
    int left, top, width, height;
};

struct PaletteRow {
    const char* objectName;
    const char* panel; // object name of the panel the button sits on
    int left, top;     // place on that panel
    const char* hint;
    PaletteAction action;
    int32_t material;    // for SelectMaterial
    const char* picture; // resource path of the 32 x 32 picture, or nullptr for a caption-only button
    const char* caption; // shown only by buttons without a picture
    bool visible;
};

// Every palette button is this size and shows its picture at this size.
inline constexpr int kPaletteButtonSize = 41;
inline constexpr int kPalettePictureSize = 32;

std::span<const PanelRow> palettePanels();
std::span<const PaletteRow> paletteRows();

// The hidden button that holds the second flower picture, swapped into "Kytka" by a right press.
inline constexpr const char* kFlowerButton = "SpeedButton2";
inline constexpr const char* kAlternativeFlowerButton = "kytno";
inline constexpr int kAlternativeFlowerLeft = 432;
inline constexpr int kAlternativeFlowerTop = 352;
inline constexpr const char* kAlternativeFlowerPicture = ":/pictures/flower_alternative.svg";

} // namespace granulix::ui
