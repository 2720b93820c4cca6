#include "ui/key_help.h"

namespace granulix::ui {

namespace {

// clang-format off
constexpr HelpRow kRows[] = {
    // keys                   in the window                           on the page
    {"Mezerník",             "pauza a zase dál",                     "pauza a zase dál"},
    {". nebo →",             "jeden krok při pauze",                 "jeden krok při pauze"},
    {"Delete",               "vyčistit pole",                        "vyčistit pole"},
    {"Ctrl+Z",               "zpět",                                 "zpět"},
    {"Ctrl+Shift+Z, Ctrl+Y", "znovu",                                "znovu"},
    {"Ctrl+S",               "uložit pole",                          "uložit pole (stáhne soubor .granulix)"},
    {"T",                    nullptr,                                "časová osa: hra, jak byla; tah nebo klávesa pokračuje odtud"},
    {"Ctrl+Shift+S",         nullptr,                                "uložit záznam hry od začátku (stáhne soubor .granulix-zaznam)"},
    {"Ctrl+O",               "otevřít pole",                         "otevřít pole (soubor jde i přetáhnout na pole)"},
    {"F12",                  "snímek obrazovky do složky s obrázky", "snímek pole ke stažení (PNG)"},
    {"1 až 7",               "velikost štětce",                      "velikost štětce"},
    {"F1",                   "tato nápověda",                        "tato nápověda"},
    {"Ctrl+Q",               "konec",                                nullptr},
};
// clang-format on

} // namespace

std::span<const HelpRow> helpRows() {
    return kRows;
}

} // namespace granulix::ui
