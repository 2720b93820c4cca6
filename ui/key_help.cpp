/*
 * Collects the help of the kit's rows that have keys, once on the first call; later calls view the
 * same static list.
 */
#include "ui/key_help.h"

#include <vector>

namespace granulix::ui {

std::span<const HelpRow> helpRows() {
    static const std::vector<HelpRow> rows = [] {
        std::vector<HelpRow> help;
        for (const KitActionRow& row : kitActionRows())
            if (row.help.keys != nullptr) help.push_back(row.help);
        return help;
    }();
    return rows;
}

} // namespace granulix::ui
