/*
 * Keeps the kit's actions in one constant table and gives three ways into it: all the rows, the
 * keys of one row, and the row of one action. The table lives as long as the program, so callers
 * may keep references to its rows, as the window's key handlers do. The order of the rows is the
 * order of the help and differs from that of KitAction, so a row is found by searching and not by
 * its enumerator's number.
 */
#include "ui/kit_actions.h"

#include "ui/kit_texts.h"

#include <algorithm>
#include <iterator>

namespace granulix::ui {

namespace {

using enum KitAction;
using enum KitButtonPlace;
// Front ends are bits, so a row is tested with &. kBoth is 1 | 2 = 3, and 3 & kInWindow is 1, so
// the window takes the row. CloseHelp has kOnPage alone: 2 & 1 is 0, and buildShortcuts passes it
// over, which its null windowAction requires.
constexpr uint8_t kBoth = kInWindow | kOnPage;

// clang-format off
constexpr KitActionRow kRows[] = {
    {.action = Pause, .name = "pause", .windowAction = "pauseAction", .frontEnds = kBoth,
     .keys = {{" ", 0}},
     .help = {"Mezerník", "pauza a zase dál", "pauza a zase dál"}},
    {.action = Step, .name = "step", .windowAction = "stepAction", .frontEnds = kBoth,
     .keys = {{".", 0}, {"ArrowRight", 0}},
     .help = {". nebo →", "jeden krok při pauze", "jeden krok při pauze"},
     .button = {ToolBar, "stepButton", 533, ":/pictures/tool_step.svg", "Jeden krok při pauze (.)"}},
    {.action = Clear, .name = "clear", .windowAction = "clearAction", .frontEnds = kBoth,
     .keys = {{"Delete", 0}},
     .help = {"Delete", "vyčistit pole", "vyčistit pole"},
     .button = {ToolBar, "clearButton", 508, ":/pictures/tool_clear.svg", "Vyčistit pole (Delete)"}},
    {.action = Undo, .name = "undo", .windowAction = "undoAction", .frontEnds = kBoth,
     .keys = {{"z", kCtrl}},
     .help = {"Ctrl+Z", "zpět", "zpět"},
     .button = {ToolBar, "undoButton", 458, ":/pictures/tool_undo.svg", "Zpět (Ctrl+Z)"}},
    {.action = Redo, .name = "redo", .windowAction = "redoAction", .frontEnds = kBoth,
     .keys = {{"z", kCtrl | kShift}, {"y", kCtrl}},
     .help = {"Ctrl+Shift+Z, Ctrl+Y", "znovu", "znovu"},
     .button = {ToolBar, "redoButton", 483, ":/pictures/tool_redo.svg", "Znovu (Ctrl+Shift+Z)"}},
    {.action = Save, .name = "save", .windowAction = "saveAction", .frontEnds = kBoth,
     .keys = {{"s", kCtrl}},
     .help = {"Ctrl+S", "uložit pole", "uložit pole (stáhne soubor .granulix)"},
     .button = {ToolBar, "saveButton", 566, ":/pictures/tool_save.svg", "Uložit pole (Ctrl+S)"}},
    {.action = Timeline, .name = "timeline", .windowAction = "timelineAction", .frontEnds = kBoth,
     .keys = {{"t", 0}},
     .help = {"T", "časová osa", "časová osa: hra, jak byla; tah nebo klávesa pokračuje odtud"},
     .button = {RecordingPanel, "timelineButton", 8, ":/pictures/tool_timeline.svg", kTimelineHint}},
    {.action = SaveRecording, .name = "saveRecording", .windowAction = "saveRecordingAction", .frontEnds = kBoth,
     .keys = {{"s", kCtrl | kShift}},
     .help = {"Ctrl+Shift+S", "uložit záznam hry", "uložit záznam hry od začátku (stáhne soubor .granulix-zaznam)"},
     .button = {RecordingPanel, "saveRecordingButton", 56, ":/pictures/tool_save_recording.svg",
                kSaveRecordingHint}},
    {.action = Open, .name = "open", .windowAction = "openAction", .frontEnds = kBoth,
     .keys = {{"o", kCtrl}},
     .help = {"Ctrl+O", "otevřít pole", "otevřít pole (soubor jde i přetáhnout na pole)"},
     .button = {ToolBar, "openButton", 591, ":/pictures/tool_open.svg", "Otevřít pole (Ctrl+O)"}},
    // A replay's controls have buttons of their own on the recording's panel and the page's replay bar;
    // the window's name their keys in their hints, its help having no room left.
    {.action = ReplayHold, .name = "holdReplay", .windowAction = "replayHoldAction", .frontEnds = kBoth,
     .keys = {{"p", 0}},
     .help = {"P", nullptr, "při přehrávání záznamu: zastavit, nebo pokračovat"}},
    {.action = ReplaySpeed, .name = "replaySpeed", .windowAction = "replaySpeedAction", .frontEnds = kBoth,
     .keys = {{"r", 0}},
     .help = {"R", nullptr, "při přehrávání záznamu: rychlost ×1, ×2, ×4, ×8, co nejrychleji"}},
    {.action = Screenshot, .name = "screenshot", .windowAction = "screenshotAction", .frontEnds = kBoth,
     .keys = {{"F12", 0}},
     .help = {"F12", "snímek obrazovky do složky s obrázky", "snímek pole ke stažení (PNG)"},
     .button = {ToolBar, "screenshotButton", 616, ":/pictures/tool_screenshot.svg", "Snímek obrazovky (F12)"}},
    {.action = BrushSize, .name = "brushSize", .windowAction = "brushSizeAction", .frontEnds = kBoth,
     .keys = {{"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"5", 0}, {"6", 0}, {"7", 0}},
     .help = {"1 až 7", "velikost štětce", "velikost štětce"}},
    {.action = Help, .name = "help", .windowAction = "helpAction", .frontEnds = kBoth,
     .keys = {{"F1", 0}},
     .help = {"F1", "tato nápověda", "tato nápověda"},
     .button = {ToolBar, "helpButton", 649, ":/pictures/tool_help.svg", "Nápověda (F1)"}},
    // The browser closes its own tabs.
    {.action = Quit, .name = "quit", .windowAction = "quitAction", .frontEnds = kInWindow,
     .keys = {{"q", kCtrl}},
     .help = {"Ctrl+Q", "konec", nullptr}},
    // The page's help and timeline close with Escape too.
    {.action = CloseHelp, .name = "closeHelp", .windowAction = nullptr, .frontEnds = kOnPage,
     .keys = {{"Escape", 0}}},
};
// clang-format on

} // namespace

// buildShortcuts captures these rows by reference in handlers that run long after its loop, so the
// span must go on viewing static storage and not a copy made for the call.
std::span<const KitActionRow> kitActionRows() {
    return kRows;
}

// The span points into the row itself and must not outlive it; a temporary row would leave it
// dangling.
std::span<const KitKey> keysOf(const KitActionRow& row) {
    // Slots a row leaves unfilled have a null name, which marks the end. Redo fills two of the
    // seven, so the third stops the search; BrushSize fills all seven, and the end is the array's
    // own. A key placed after an empty slot would be lost.
    const auto end = std::find_if(std::begin(row.keys), std::end(row.keys),
                                  [](const KitKey& key) { return key.name == nullptr; });
    return {std::begin(row.keys), end};
}

const KitActionRow& kitActionRow(KitAction action) {
    // The result is dereferenced with no test for the end, which rests on each KitAction having a
    // row, as all sixteen do. A new enumerator needs its row before it is looked up.
    return *std::find_if(std::begin(kRows), std::end(kRows),
                         [action](const KitActionRow& row) { return row.action == action; });
}

} // namespace granulix::ui
