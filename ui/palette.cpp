/*
 * Lays out the material palette as two constant tables, one of panels and one of buttons, and
 * hands each out as a read-only view. A button names its panel by object name, and its place
 * counts from that panel's corner, so moving a panel needs no change to the button rows. Nothing
 * here checks that the names match: a panel renamed in one table must be renamed in the other.
 * Both tables are static, so the views and the strings in them stay valid for the whole run.
 */
#include "ui/palette.h"

#include "world/materials.h"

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

// Places lie on a grid of 48, a button of 41 and a gap of 7, starting from a margin of 8. In
// Panel4 the fifth column starts at 8 + 4 × 48 = 200 and ends at 241, leaving 8 of the 249; the
// second row ends at 56 + 41 = 97, leaving 8 of the 105. A hint does not identify a button, as six
// rows share one, but the object name does. SpeedButton2 must keep its name, because kFlowerButton
// refers to it.
constexpr PaletteRow kPalette[] = {
    // button          panel     place    hint              action          material           picture                           caption    visible
    {"SpeedButton1",  "Panel4",   8,  8, "Zeď",             SelectMaterial, kWall,            ":/pictures/brick_wall.svg",       nullptr,   true},
    {"SpeedButton2",  "Panel4",  56,  8, "Kytka",           SelectMaterial, kPlant,           ":/pictures/flower.svg",           nullptr,   true},
    {"SpeedButton17", "Panel4", 104,  8, "Vosk bílý",       SelectMaterial, kWhiteWax,        ":/pictures/candle_white.svg",     nullptr,   true},
    {"SpeedButton18", "Panel4", 152,  8, "Vosk červený",    SelectMaterial, kRedWax,          ":/pictures/candle_orange.svg",    nullptr,   true},
    {"SpeedButton21", "Panel4", 200,  8, "Zápalná šňůra",   SelectMaterial, kFuse,            ":/pictures/fuse.svg",             nullptr,   true},
    {"SpeedButton20", "Panel4",   8, 56, "Dynamit",         SelectMaterial, kDynamite,        ":/pictures/dynamite.svg",         nullptr,   true},
    {"SpeedButton23", "Panel4",  56, 56, "C4",              SelectMaterial, kC4,              ":/pictures/c4.svg",               nullptr,   true},
    {"SpeedButton33", "Panel4", 104, 56, "Pancíř",          SelectMaterial, kArmour,          ":/pictures/armour.svg",           nullptr,   true},
    {"SpeedButton30", "Panel4", 152, 56, "Propouštěč",      SelectMaterial, kSieve,           nullptr,                           "Propouš", false},
    {"SpeedButton6",  "Panel3",   8,  8, "Písek",           SelectMaterial, kSand,            ":/pictures/heap_sand.svg",        nullptr,   true},
    {"SpeedButton12", "Panel3",  56,  8, "Střelný prach",   SelectMaterial, kGunpowder,       ":/pictures/heap_gunpowder.svg",   nullptr,   true},
    {"SpeedButton26", "Panel3", 104,  8, "Bílý fosfor",     SelectMaterial, kWhitePhosphorus, ":/pictures/heap_phosphorus.svg",  nullptr,   true},
    {"SpeedButton29", "Panel3", 152,  8, "Beton",           SelectMaterial, kConcrete,        ":/pictures/heap_concrete.svg",    nullptr,   true},
    {"SpeedButton34", "Panel3", 200,  8, "Rašelina",        SelectMaterial, kPeat,            ":/pictures/peat.svg",             nullptr,   true},
    {"SpeedButton3",  "Panel1",   8,  8, "Voda",            SelectMaterial, kWater,           ":/pictures/drop_water.svg",       nullptr,   true},
    {"SpeedButton4",  "Panel1",  56,  8, "Olej",            SelectMaterial, kOil,             ":/pictures/drop_oil.svg",         nullptr,   true},
    {"SpeedButton5",  "Panel1", 104,  8, "Napalm",          SelectMaterial, kNapalm,          ":/pictures/drop_napalm.svg",      nullptr,   true},
    {"SpeedButton19", "Panel1", 152,  8, "Žíravina",        SelectMaterial, kAcid,            ":/pictures/drop_acid.svg",        nullptr,   true},
    {"SpeedButton32", "Panel1", 200,  8, "Líh",             SelectMaterial, kSpirit,          ":/pictures/drop_spirit.svg",      nullptr,   true},
    {"SpeedButton7",  "Panel2",   8,  8, "Propan-butan",    SelectMaterial, kPropane,         ":/pictures/cylinder_propane.svg", nullptr,   true},
    {"SpeedButton27", "Panel2",  56,  8, "Kyslík",          SelectMaterial, kOxygen,          ":/pictures/cylinder_oxygen.svg",  nullptr,   true},
    {"SpeedButton8",  "Panel5",   8,  8, "Dýmovnice",       SelectMaterial, kGreenSmokeBomb,  ":/pictures/smoke_green.svg",      nullptr,   true},
    {"SpeedButton11", "Panel5",  56,  8, "Dýmovnice",       SelectMaterial, kRedSmokeBomb,    ":/pictures/smoke_red.svg",        nullptr,   true},
    {"SpeedButton13", "Panel5", 104,  8, "Dýmovnice",       SelectMaterial, kYellowSmokeBomb, ":/pictures/smoke_yellow.svg",     nullptr,   true},
    {"SpeedButton16", "Panel5",   8, 56, "Dýmovnice",       SelectMaterial, kGreySmokeBomb,   ":/pictures/smoke_grey.svg",       nullptr,   true},
    {"SpeedButton14", "Panel5",  56, 56, "Dýmovnice",       SelectMaterial, kPurpleSmokeBomb, ":/pictures/smoke_purple.svg",     nullptr,   true},
    {"SpeedButton15", "Panel5", 104, 56, "Dýmovnice",       SelectMaterial, kBlueSmokeBomb,   ":/pictures/smoke_blue.svg",       nullptr,   true},
    {"SpeedButton10", "Panel6",   8,  8, "Oheň",            SelectMaterial, kFire,            ":/pictures/fire.svg",             nullptr,   true},
    {"SpeedButton24", "Panel6",  56,  8, "Pauza",           TogglePause,    0,                ":/pictures/pause.svg",            nullptr,   true},
    {"SpeedButton9",  "Panel6",   8, 56, "Mazač",           SelectMaterial, kEmpty,           ":/pictures/eraser.svg",           nullptr,   true},
    {"SpeedButton31", "Panel6",  56, 56, "Semeno",          SelectMaterial, kSeed,            ":/pictures/seed.svg",             nullptr,   true},
    {"SpeedButton22", "Panel8",   8,  8, "Virus",           SelectMaterial, kVirus,           ":/pictures/virus.svg",            nullptr,   true},
    {"SpeedButton28", "Panel8",  56,  8, "Ohňostroj malý",  SelectMaterial, kFirework,        ":/pictures/firework.svg",         nullptr,   true},
    {"SpeedButton25", "Panel8",   8, 56, "Anti-virus",      SelectMaterial, kAntiVirus,       ":/pictures/antivirus.svg",        nullptr,   true},
};
// clang-format on

} // namespace

// Neighbouring panels stand 7 apart, so resizing one means moving those after it. Panel4 ends at
// 40 + 105 = 145 and Panel3 starts at 152; along the bottom, Panel5 ends at 8 + 153 = 161 and
// Panel6 starts at 168. No button row names Panel7, which at 33 is narrower than a button.
std::span<const PanelRow> palettePanels() {
    return kPanels;
}
// A reader has to test picture for null before using it as a path: SpeedButton30 has none and
// carries a caption instead, and it is also the one row that is not visible. The material counts
// only when the action is SelectMaterial; the 0 in the pause row is a filler.
std::span<const PaletteRow> paletteRows() {
    return kPalette;
}

} // namespace granulix::ui
