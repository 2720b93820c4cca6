// The keys of the player's kit as the help lists them, with no Qt: the window's help overlay and the
// browser page's help show the same list.
#pragma once

#include <span>

namespace granulix::ui {

struct HelpRow {
    const char* keys;
    // What the key does in the window; null where only the page has the key.
    const char* what;
    // What the key does on the browser page, where a save is a download; null where the page has no such
    // key (the browser closes its own tabs).
    const char* onPage;
};

inline constexpr const char* kHelpTitle = "Klávesy";
inline constexpr const char* kHelpUndoNote = "Zpět vrátí pole, jak bylo před tahem štětcem, vyčištěním, "
                                             "krokem nebo otevřením souboru, i s tím, co od té doby "
                                             "napadalo a shořelo; vybraný materiál, štětec, padavost a "
                                             "pauza zůstanou, jak je máte.";
inline constexpr const char* kHelpCloseNote = "Klepnutím nebo F1 nápovědu zavřete.";

// The keys, in the order the help lists them.
std::span<const HelpRow> helpRows();

} // namespace granulix::ui
