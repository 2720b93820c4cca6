// The tool bar of the main window as data: the paint-brush button, the seven brush-size buttons, the
// separators, the two read-outs and the kit's buttons, each at its left edge.
#pragma once

#include "ui/kit_actions.h"

#include <cstdint>
#include <span>

namespace granulix::ui {

enum class ToolButtonKind {
    Check,  // toggles its held-down state when clicked
    Button, // plain push button; its held-down state is set only by the program
};

struct BrushSizeRow {
    const char* objectName;
    int left;
    ToolButtonKind kind;
    const char* picture;
    int32_t radius;
    const char* hint;
};

// The player's kit in the right part of the tool bar (the tool-bar buttons of kitActionRows, from left to
// right).
struct KitButtonRow {
    const char* objectName;
    int left;
    const char* picture;
    const char* hint;
    KitAction action;
};

inline constexpr int kToolBarLeft = 0;
inline constexpr int kToolBarTop = 0;
inline constexpr int kToolBarWidth = 689;
inline constexpr int kToolBarHeight = 33;
inline constexpr int kToolButtonTop = 2;
inline constexpr int kToolButtonWidth = 25;
inline constexpr int kToolButtonHeight = 22;
inline constexpr int kSeparatorWidth = 8;
inline constexpr int kToolPictureSize = 16;

// The paint-brush button: a check button that is always held down.
inline constexpr const char* kBrushButton = "ToolButton1";
inline constexpr int kBrushButtonLeft = 0;
inline constexpr const char* kBrushPicture = ":/pictures/tool_brush.svg";

struct SeparatorRow {
    const char* objectName;
    int left;
};

struct ReadOutRow {
    const char* objectName;
    int left, width, height;
};
inline constexpr ReadOutRow kMaterialReadOut{"info", 208, 129, 22};
inline constexpr ReadOutRow kFrameRateReadOut{"Label1", 337, 113, 22};
inline constexpr const char* kFrameRateStartText = "FPS: 25";

std::span<const BrushSizeRow> brushSizeRows();
std::span<const SeparatorRow> toolBarSeparators();
std::span<const KitButtonRow> kitButtonRows();

} // namespace granulix::ui
