#include "ui/tool_bar.h"

#include <algorithm>
#include <vector>

namespace granulix::ui {

namespace {

using enum ToolButtonKind;

// clang-format off
constexpr BrushSizeRow kBrushSizes[] = {
    // button          left  kind    picture                        radius  hint
    {"ToolButton3",    33,  Check,  ":/pictures/tool_size_1.svg",   1,     "Štětec 1"},
    {"ToolButton4",    58,  Check,  ":/pictures/tool_size_2.svg",   2,     "Štětec 2"},
    {"ToolButton6",    83,  Button, ":/pictures/tool_size_4.svg",   4,     "Štětec 4"},
    {"ToolButton7",   108,  Button, ":/pictures/tool_size_8.svg",   8,     "Štětec 8"},
    {"ToolButton8",   133,  Button, ":/pictures/tool_size_16.svg", 16,     "Štětec 16"},
    {"ToolButton9",   158,  Button, ":/pictures/tool_size_24.svg", 24,     "Štětec 24"},
    {"ToolButton10",  183,  Button, ":/pictures/tool_size_32.svg", 32,     "Štětec 32"},
};

// The last two part the kit's buttons (kit_actions.cpp) into their groups: the field's history and its
// steps, its files and picture, and help. The last button ends 13 pixels short of the window's right edge.
constexpr SeparatorRow kSeparators[] = {
    {"ToolButton2",     25},
    {"ToolButton5",    450},
    {"kitSeparator1",  558},
    {"kitSeparator2",  641},
};
// clang-format on

} // namespace

std::span<const BrushSizeRow> brushSizeRows() {
    return kBrushSizes;
}
std::span<const SeparatorRow> toolBarSeparators() {
    return kSeparators;
}
std::span<const KitButtonRow> kitButtonRows() {
    static const std::vector<KitButtonRow> rows = [] {
        std::vector<KitButtonRow> buttons;
        for (const KitActionRow& row : kitActionRows())
            if (row.button.place == KitButtonPlace::ToolBar)
                buttons.push_back({row.button.objectName, row.button.left, row.button.picture,
                                   row.button.hint, row.action});
        std::sort(buttons.begin(), buttons.end(),
                  [](const KitButtonRow& a, const KitButtonRow& b) { return a.left < b.left; });
        return buttons;
    }();
    return rows;
}

} // namespace granulix::ui
