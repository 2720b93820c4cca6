#include "ui/tool_bar.h"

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

constexpr SeparatorRow kSeparators[] = {
    {"ToolButton2",     25},
    {"ToolButton5",    450},
    {"kitSeparator1",  558},
    {"kitSeparator2",  641},
};

using enum KitAction;

// Right of the frame-rate read-out's separator, in three groups: the field's history and its steps, its
// files and picture, and help. The last button ends 13 pixels short of the window's right edge.
constexpr KitButtonRow kKitButtons[] = {
    // button              left  picture                            hint                          action
    {"undoButton",        458, ":/pictures/tool_undo.svg",       "Zpět (Ctrl+Z)",                Undo},
    {"redoButton",        483, ":/pictures/tool_redo.svg",       "Znovu (Ctrl+Shift+Z)",         Redo},
    {"clearButton",       508, ":/pictures/tool_clear.svg",      "Vyčistit pole (Delete)",       Clear},
    {"stepButton",        533, ":/pictures/tool_step.svg",       "Jeden krok při pauze (.)",     Step},
    {"saveButton",        566, ":/pictures/tool_save.svg",       "Uložit pole (Ctrl+S)",         Save},
    {"openButton",        591, ":/pictures/tool_open.svg",       "Otevřít pole (Ctrl+O)",        Open},
    {"screenshotButton",  616, ":/pictures/tool_screenshot.svg", "Snímek obrazovky (F12)",       Screenshot},
    {"helpButton",        649, ":/pictures/tool_help.svg",       "Nápověda (F1)",                Help},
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
    return kKitButtons;
}

} // namespace granulix::ui
