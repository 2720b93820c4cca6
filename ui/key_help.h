// The keys of the player's kit as the help lists them, with no Qt: the window's help overlay and the
// browser page's help show the same list, made from the kit's table.
#pragma once

#include "ui/kit_actions.h"

#include <span>

namespace granulix::ui {

inline constexpr const char* kHelpTitle = "Klávesy";
inline constexpr const char* kHelpUndoNote = "Zpět vrátí pole, jak bylo před tahem štětcem, vyčištěním, "
                                             "krokem nebo otevřením souboru, i s tím, co od té doby "
                                             "napadalo a shořelo; vybraný materiál, štětec, padavost a "
                                             "pauza zůstanou, jak je máte.";
inline constexpr const char* kHelpCloseNote = "Klepnutím nebo F1 nápovědu zavřete.";

// The keys, in the order the help lists them: the help of each row of kitActionRows that has one.
std::span<const HelpRow> helpRows();

} // namespace granulix::ui
