#include "ui/tool_bar.h"

namespace granulix::ui {

namespace {

using enum ToolButtonKind;

// clang-format off
constexpr BrushSizeRow kBrushSizes[] = {
    // button          left  kind    picture                        radius
    {"ToolButton3",    33,  Check,  ":/pictures/tool_size_1.svg",   1},
    {"ToolButton4",    58,  Check,  ":/pictures/tool_size_2.svg",   2},
    {"ToolButton6",    83,  Button, ":/pictures/tool_size_4.svg",   4},
    {"ToolButton7",   108,  Button, ":/pictures/tool_size_8.svg",   8},
    {"ToolButton8",   133,  Button, ":/pictures/tool_size_16.svg", 16},
    {"ToolButton9",   158,  Button, ":/pictures/tool_size_24.svg", 24},
    {"ToolButton10",  183,  Button, ":/pictures/tool_size_32.svg", 32},
};

constexpr SeparatorRow kSeparators[] = {
    {"ToolButton2",  25},
    {"ToolButton5", 450},
};
// clang-format on

} // namespace

std::span<const BrushSizeRow> brushSizeRows() {
    return kBrushSizes;
}
std::span<const SeparatorRow> toolBarSeparators() {
    return kSeparators;
}

} // namespace granulix::ui
