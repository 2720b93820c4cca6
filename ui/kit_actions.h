// The player's kit as one table, with no Qt: every action with its keys, its lines in the help, and its
// button's picture, hint and place. The window builds its actions, help and buttons from it, and the
// browser page its keys, help and buttons (through the module's tables), so the two cannot drift apart.
#pragma once

#include <cstdint>
#include <span>

namespace granulix::ui {

enum class KitAction {
    // The tool bar's, in the order the page has always numbered them.
    Undo,
    Redo,
    Clear,
    Step,
    Save,
    Open,
    Screenshot,
    Help,
    Pause,
    BrushSize, // each key of its row picks one size, the first the smallest
    SaveRecording,
    Timeline,
    ReplayHold,  // only while a recording plays
    ReplaySpeed, // the next speed, round to ×1 after the fastest; only while a recording plays
    Quit,
    CloseHelp,
};

// A key as the browser names it (KeyboardEvent.key, the character it types without Shift: "z", " ",
// "." and "1", or a name: "Delete", "ArrowRight", "F1"), with the modifiers it needs. Ctrl is Cmd on a
// Mac. A character other than a letter is told by the character alone, whatever Shift gives it (the
// digits need Shift on a Czech keyboard).
inline constexpr uint8_t kCtrl = 1;
inline constexpr uint8_t kShift = 2;
struct KitKey {
    const char* name;
    uint8_t modifiers;
};
inline constexpr int kMostKitKeys = 7;

// Which front end the keys act in.
inline constexpr uint8_t kInWindow = 1;
inline constexpr uint8_t kOnPage = 2;

struct HelpRow {
    const char* keys;
    // What the key does in the window; null where the window's help leaves it out.
    const char* what;
    // What the key does on the browser page, where a save is a download; null where the page has no such
    // key (the browser closes its own tabs).
    const char* onPage;
};

enum class KitButtonPlace {
    None,
    ToolBar,        // the window's tool bar, right of the frame-rate read-out (the page's kit group)
    RecordingPanel, // the window's panel below the surface (on the page a group of their own)
};

struct KitButton {
    KitButtonPlace place;
    const char* objectName;
    int left; // in the tool bar, or on the recording panel
    const char* picture;
    const char* hint;
};

struct KitActionRow {
    KitAction action;
    // The action's name on the page, and its QAction's object name in the window (a BrushSize key's
    // number, from 1, added).
    const char* name;
    const char* windowAction;
    uint8_t frontEnds;
    KitKey keys[kMostKitKeys] = {}; // as many as are given; the window adds its platform's standard keys
    HelpRow help = {};              // help.keys null: not in any help
    KitButton button = {};
};

// Every action, in the order the help lists them.
std::span<const KitActionRow> kitActionRows();

// The keys a row gives (its first keys with a name).
std::span<const KitKey> keysOf(const KitActionRow& row);

// The row of `action`.
const KitActionRow& kitActionRow(KitAction action);

// Whether the keys act only while a recording plays.
constexpr bool onlyWhileReplaying(KitAction action) {
    return action == KitAction::ReplayHold || action == KitAction::ReplaySpeed;
}

} // namespace granulix::ui
