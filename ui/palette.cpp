#include "ui/palette.h"

namespace granulix::ui {

namespace {

// clang-format off
constexpr PanelRow kPanels[] = {
    // name      left  top  width height
    {"Panel4",   432,  40,  249,  105},
    {"Panel3",   432, 152,  249,   57},
    {"Panel1",   432, 216,  249,   57},
    {"Panel2",   432, 280,  249,   57},
    {"Panel5",     8, 344,  153,  105},
    {"Panel6",   168, 344,  105,  105},
    {"Panel7",   280, 344,   33,  105},
    {"Panel8",   320, 344,  105,  105},
};

using enum PaletteAction;

constexpr PaletteRow kPalette[] = {
    // button          panel     place      hint               action          material picture                                 caption    visible
    {"SpeedButton1",  "Panel4",   8,  8, "Zeď",             SelectMaterial,  1, ":/pictures/brick_wall.svg",       nullptr,   true},
    {"SpeedButton2",  "Panel4",  56,  8, "Kytka",           SelectMaterial, 10, ":/pictures/flower.svg",           nullptr,   true},
    {"SpeedButton17", "Panel4", 104,  8, "Vosk bílý",       SelectMaterial, 24, ":/pictures/candle_white.svg",     nullptr,   true},
    {"SpeedButton18", "Panel4", 152,  8, "Vosk červený",    SelectMaterial, 26, ":/pictures/candle_orange.svg",    nullptr,   true},
    {"SpeedButton21", "Panel4", 200,  8, "Zápalná šňůra",   SelectMaterial, 33, ":/pictures/fuse.svg",             nullptr,   true},
    {"SpeedButton20", "Panel4",   8, 56, "Dynamit",         SelectMaterial, 29, ":/pictures/dynamite.svg",         nullptr,   true},
    {"SpeedButton23", "Panel4",  56, 56, "C4",              SelectMaterial, 40, ":/pictures/c4.svg",               nullptr,   true},
    {"SpeedButton33", "Panel4", 104, 56, "Pancíř",          SelectMaterial, 61, ":/pictures/armour.svg",           nullptr,   true},
    {"SpeedButton30", "Panel4", 152, 56, "Propouštěč",      SelectMaterial, 52, nullptr,                           "Propouš", false},
    {"SpeedButton6",  "Panel3",   8,  8, "Písek",           SelectMaterial,  2, ":/pictures/heap_sand.svg",        nullptr,   true},
    {"SpeedButton12", "Panel3",  56,  8, "Střelný prach",   SelectMaterial, 15, ":/pictures/heap_gunpowder.svg",   nullptr,   true},
    {"SpeedButton26", "Panel3", 104,  8, "Bílý fosfor",     SelectMaterial, 43, ":/pictures/heap_phosphorus.svg",  nullptr,   true},
    {"SpeedButton29", "Panel3", 152,  8, "Beton",           SelectMaterial, 51, ":/pictures/heap_concrete.svg",    nullptr,   true},
    {"SpeedButton34", "Panel3", 200,  8, "Rašelina",        SelectMaterial, 55, ":/pictures/peat.svg",             nullptr,   true},
    {"SpeedButton3",  "Panel1",   8,  8, "Voda",            SelectMaterial,  7, ":/pictures/drop_water.svg",       nullptr,   true},
    {"SpeedButton4",  "Panel1",  56,  8, "Olej",            SelectMaterial,  3, ":/pictures/drop_oil.svg",         nullptr,   true},
    {"SpeedButton5",  "Panel1", 104,  8, "Napalm",          SelectMaterial, 12, ":/pictures/drop_napalm.svg",      nullptr,   true},
    {"SpeedButton19", "Panel1", 152,  8, "Žíravina",        SelectMaterial, 30, ":/pictures/drop_acid.svg",        nullptr,   true},
    {"SpeedButton32", "Panel1", 200,  8, "Líh",             SelectMaterial, 60, ":/pictures/drop_spirit.svg",      nullptr,   true},
    {"SpeedButton7",  "Panel2",   8,  8, "Propan-butan",    SelectMaterial,  5, ":/pictures/cylinder_propane.svg", nullptr,   true},
    {"SpeedButton27", "Panel2",  56,  8, "Kyslík",          SelectMaterial, 48, ":/pictures/cylinder_oxygen.svg",  nullptr,   true},
    {"SpeedButton8",  "Panel5",   8,  8, "Dýmovnice",       SelectMaterial,  8, ":/pictures/smoke_green.svg",      nullptr,   true},
    {"SpeedButton11", "Panel5",  56,  8, "Dýmovnice",       SelectMaterial, 14, ":/pictures/smoke_red.svg",        nullptr,   true},
    {"SpeedButton13", "Panel5", 104,  8, "Dýmovnice",       SelectMaterial, 16, ":/pictures/smoke_yellow.svg",     nullptr,   true},
    {"SpeedButton16", "Panel5",   8, 56, "Dýmovnice",       SelectMaterial, 22, ":/pictures/smoke_grey.svg",       nullptr,   true},
    {"SpeedButton14", "Panel5",  56, 56, "Dýmovnice",       SelectMaterial, 18, ":/pictures/smoke_purple.svg",     nullptr,   true},
    {"SpeedButton15", "Panel5", 104, 56, "Dýmovnice",       SelectMaterial, 20, ":/pictures/smoke_blue.svg",       nullptr,   true},
    {"SpeedButton10", "Panel6",   8,  8, "Oheň",            SelectMaterial,  4, ":/pictures/fire.svg",             nullptr,   true},
    {"SpeedButton24", "Panel6",  56,  8, "Pauza",           TogglePause,     0, ":/pictures/pause.svg",            nullptr,   true},
    {"SpeedButton9",  "Panel6",   8, 56, "Mazač",           SelectMaterial,  0, ":/pictures/eraser.svg",           nullptr,   true},
    {"SpeedButton31", "Panel6",  56, 56, "Semeno",          SelectMaterial, 56, ":/pictures/seed.svg",             nullptr,   true},
    {"SpeedButton22", "Panel8",   8,  8, "Virus",           SelectMaterial, 36, ":/pictures/virus.svg",            nullptr,   true},
    {"SpeedButton28", "Panel8",  56,  8, "Ohňostroj malý",  SelectMaterial, 49, ":/pictures/firework.svg",         nullptr,   true},
    {"SpeedButton25", "Panel8",   8, 56, "Anti-virus",      SelectMaterial, 41, ":/pictures/antivirus.svg",        nullptr,   true},
};
// clang-format on

} // namespace

std::span<const PanelRow> palettePanels() {
    return kPanels;
}
std::span<const PaletteRow> paletteRows() {
    return kPalette;
}

} // namespace granulix::ui
