/*
 * Keeps the built-in materials and their contact rules as two constant tables and copies them, row
 * by row, into a material record and a reaction table. startUp fills a whole World this way after
 * setting its input defaults, and builtInRules fills a small heap object; both go through
 * registerBuiltIns, so their rules come from the same rows. A row carries no number of its own:
 * its position gives it, and emissions and rules are attached by that number. The target must
 * therefore hold no materials yet, and inserting a row renumbers those after it.
 */
#include "world/catalogue.h"

#include "world/helpers.h"

#include <iterator>

namespace granulix {

namespace {

// Rows are filled by position, so a new field has to be added at the same place in every row. The
// order is that of the table's columns, not that of registerMaterial's parameters.
struct MaterialRow {
    // Points at a string literal, which lives as long as the program. It is no key: "Efekt" and
    // "Vosk" stand in several rows, so only the number tells materials apart.
    const char* name;
    // Timer and weight must stay signed: the rows hold timers from -1 up and weights from -60 to
    // 500.
    int32_t kind, timer, weight;
    bool flows;
    // Channels of 0 to 255, packed into one number at registration: 103, 44, 50 in row 3 becomes
    // 0x672C32. makeColor keeps the low eight bits of each, so 256 would come out as 0.
    int32_t red, green, blue;
    // product is a material number, with 0 where the row names none; numbering starts at 1, so no
    // row can be meant by 0.
    int32_t reach, burnTime, product;
    int32_t emitMaterial, emitInterval; // 0, 0: emits nothing
};

constexpr bool Y = true;
constexpr bool N = false;

// Registered in this order, so a row's position is its material number.
// clang-format off
constexpr MaterialRow kMaterials[] = {
    // name            kind      timer weight flows    colour     reach burn product             emits
    {"Zeď",            kStatic,      -1,  500,  Y,  128, 128, 128,   0,   0, 0,                  0,            0}, //  1
    {"Písek",          kMoving,      -1,   32,  N,  248, 205,  33,   0,   0, 0,                  0,            0}, //  2
    {"Olej",           kMoving,       0,   35,  Y,  103,  44,  50,   4,   1, 0,                  0,            0}, //  3
    {"Oheň",           kBurning,      2,  500,  Y,  198,  20,   0,   3,   5, 0,                  0,            0}, //  4
    {"Propan",         kMoving,       0,  -60,  Y,    5,   7,  20,   8,   3, kBurntPropane,      0,            0}, //  5
    {"Efekt",          kDecaying,    80,   10,  Y,  255, 255,   0,   0,   0, 0,                  0,            0}, //  6
    {"Voda",           kMoving,       0,   36,  Y,   67,  88, 233,   1,   1, kSteam,             0,            0}, //  7
    {"Dýmovnice",      kMoving,       1,   31,  N,    2, 111,  16,   1, 160, kGreenSmoke,        kGreenSmoke,  1}, //  8
    {"Efekt",          kSwapping,   200,  -60,  Y,    2,  77,  12,   0,   0, 0,                  0,            0}, //  9
    {"Kytka",          kStatic,       1,  500,  Y,    0, 210,   0,   2,   5, 0,                  0,            0}, // 10
    {"Mrak",           kRaining,     -1,  500,  Y,   63,  63,  63,   0,   0, 0,                  0,            0}, // 11
    {"Napalm",         kMoving,       0,   31,  Y,  249, 174,  21,  50,   2, kRedSmoke,          0,            0}, // 12
    {"Efekt",          kSwapping,   200,  -60,  Y,  157,  26,   2,   0,   0, 0,                  0,            0}, // 13
    {"Dýmovnice",      kMoving,       1,   31,  N,   91,   0,   0,   1, 160, kRedSmoke,          kRedSmoke,    1}, // 14
    {"Střelný prach",  kMoving,       0,   32,  N,   78,  50,  57,   6,   1, 0,                  0,            0}, // 15
    {"Dýmovnice",      kMoving,       1,   31,  N,  247, 168,   4,   1, 160, kYellowSmoke,       kYellowSmoke, 1}, // 16
    {"Efekt",          kSwapping,   200,  -60,  Y,  247, 168,   4,   0,   0, 0,                  0,            0}, // 17
    {"Dýmovnice",      kMoving,       1,   31,  N,  147, 104, 124,   1, 160, kPurpleSmoke,       kPurpleSmoke, 1}, // 18
    {"Efekt",          kSwapping,   200,  -60,  Y,  147, 104, 124,   0,   0, 0,                  0,            0}, // 19
    {"Dýmovnice",      kMoving,       1,   31,  N,   12,  43, 236,   1, 160, kBlueSmoke,         kBlueSmoke,   1}, // 20
    {"Efekt",          kSwapping,   200,  -60,  Y,   12,  43, 236,   0,   0, 0,                  0,            0}, // 21
    {"Dýmovnice",      kMoving,       1,   31,  N,  103, 105,  92,   1, 160, kGreySmoke,         kGreySmoke,   1}, // 22
    {"Efekt",          kSwapping,   200,  -60,  Y,  103, 105,  92,   0,   0, 0,                  0,            0}, // 23
    {"Vosk",           kStatic,      30,  500,  Y,  255, 255, 183,   2,  35, kMoltenWhiteWax,    0,            0}, // 24
    {"Vosk",           kDecaying,   100,   33,  Y,  255, 255, 183,   2,  35, kWhiteWax,          0,            0}, // 25
    {"Vosk",           kStatic,      30,  500,  Y,  242, 129,  60,   2,  35, kMoltenRedWax,      0,            0}, // 26
    {"Vosk",           kDecaying,   100,   33,  Y,  242, 129,  60,   2,  35, kRedWax,            0,            0}, // 27
    {"Efekt",          kExploding,  100,    2,  Y,    0,   0,   0,   0,   0, kFire,              0,            0}, // 28
    {"Dynamit",        kStatic,      30,  500,  Y,  255,   0,   0,   2,  35, kSmallExplosion,    0,            0}, // 29
    {"Žíravina",       kMoving,      -1,   31,  Y,  146, 253,   9,   0,   0, 0,                  0,            0}, // 30
    {"Zeď",            kDecaying,    15,   20,  Y,  128, 128, 128,   0,   0, 0,                  0,            0}, // 31
    {"Stonek",         kDecaying,    15,   20,  Y,    0, 210,   0,   0,   0, 0,                  0,            0}, // 32
    {"Zápalnice",      kStatic,       1,  500,  Y,  160, 121,  82,   3,  30, 0,                  0,            0}, // 33
    {"Vosk",           kDecaying,    80,   20,  Y,  255, 255, 183,   0,   0, 0,                  0,            0}, // 34
    {"Vosk",           kDecaying,    80,   20,  Y,  242, 129,  60,   0,   0, 0,                  0,            0}, // 35
    {"Virus",          kMoving,      -1,   31,  Y,  120,   0, 120,   0,   0, 0,                  kVirus,       1}, // 36
    {"Virus",          kStatic,      -1,  500,  Y,  120,   0, 120,   0,   0, 0,                  kStaticVirus, 1}, // 37
    {"Mrak",           kDecaying,    15,   20,  Y,   63,  63,  63,   0,   0, 0,                  0,            0}, // 38
    {"Efekt",          kExploding,  200,    2,  Y,    0,   0,   0,   0,   0, kFire,              0,            0}, // 39
    {"C4",             kStatic,      30,  500,  Y,  255, 255, 183,   2,  35, kMediumExplosion,   0,            0}, // 40
    {"Anti-virus",     kDecaying,   180,   35,  Y,   64,  64, 255,   0,   0, 0,                  0,            0}, // 41
    {"Efekt",          kExploding,  300,    2,  Y,    0,   0,   0,   0,   0, kFire,              0,            0}, // 42
    {"Bílý fosfor",    kMoving,       2,   32,  N,  255, 255, 255,   2,   8, kPhosphorusVapour,  0,            0}, // 43
    {"Bílý fosfor",    kDecaying,   120,  -32,  Y,  255, 255, 255,   0,   0, kRedPhosphorus,     0,            0}, // 44
    {"Červený fosfor", kMoving,      -1,   32,  Y,  128,   0,   0,   0,   0, 0,                  0,            0}, // 45
    {"Efekt",          kDecaying,     2,   32,  Y,  128,   0,   0,   0,   0, kSemtex,            0,            0}, // 46
    {"Semtex",         kStatic,       2,  500,  N,  114,  81,  14,   1,   1, kLargeExplosion,    0,            0}, // 47
    {"Kyslík",         kMoving,      -1,  -32,  Y,    2,   6,  53,   0,   0, 0,                  0,            0}, // 48
    {"Ohňostroj",      kMoving,       3,   32,  N,  128, 128, 255,   2,   2, kFireworkRocket,    0,            0}, // 49
    {"Efekt",          kDecaying,    50,  -50,  N,  255,   0,   0,   0,   0, kSmallExplosion,    0,            0}, // 50
    {"Beton",          kDecaying,   150,   39,  Y,  120, 120, 120,   0,   0, kWall,              0,            0}, // 51
    {"Propouštěč",     kStatic,      -1,   10,  Y,  128, 128, 128,   0,   0, 0,                  0,            0}, // 52
    {"Jed",            kMoving,      -1,   39,  Y,    0,  64,  64,   0,   0, 0,                  0,            0}, // 53
    {"Zkažená voda",   kMoving,      -1,   37,  Y,  105, 150, 117,   0,   0, 0,                  0,            0}, // 54
    {"Rašelina",       kMoving,      -1,   37,  N,   60, 142,  74,   0,   0, 0,                  0,            0}, // 55
    {"Semínko",        kMoving,      -1,   34,  N,  128,  64,   0,   0,   0, 0,                  0,            0}, // 56
    {"Efekt",          kDecaying,     2,   10,  N,    0, 210,   0,   0,   0, kFire,              0,            0}, // 57
    {"Efekt",          kMoving,      10,   30,  N,  255, 255, 255,   1, 120, 0,                  kShoot,       1}, // 58
    {"Efekt",          kDecaying,   119,  -10,  N,    0, 210,   0,   0,   0, kPlant,             0,            0}, // 59
    {"Líh",            kMoving,       2,   37,  Y,  222, 234, 234,   1, 300, 0,                  0,            0}, // 60
    {"Pancíř",         kStatic,      -1,  500,  Y,  189, 185, 206,   0,   0, 0,                  0,            0}, // 61
    {"Pára",           kDecaying,   300,  -37,  Y,    6,   7,  38,   0,   0, kWater,             0,            0}, // 62
};

// One contact rule in material numbers. The neighbour changes only if another row has the roles
// swapped: water beside a plant becomes plant, but no row has kPlant as self and kWater as
// neighbour. Fire and kVirus have both rows, so fire turns into kVirus and the virus into
// kStaticVirus.
struct ReactionRow {
    int32_t self, neighbour, result;
};

// Self next to neighbour becomes result, grouped by self. Rules are one-sided. kCorrodedFuse is never
// registered: a fuse eaten by acid becomes a black, nameless, static material.
constexpr ReactionRow kReactions[] = {
    {kWall,             kAcid,               kCrumblingWall},
    {kWall,             kVirus,              kCrumblingWall},

    {kOil,              kStaticVirus,        kFire},
    {kOil,              kVirus,              kFire},

    {kFire,             kStaticVirus,        kVirus},
    {kFire,             kVirus,              kVirus},

    {kWater,            kPlant,              kPlant},
    {kWater,            kVirus,              kVirus},
    {kWater,            kStaticVirus,        kVirus},
    {kWater,            kFoulWater,          kFoulWater},
    {kWater,            kPoison,             kFoulWater},

    {kPlant,            kStaticVirus,        kStaticVirus},
    {kPlant,            kVirus,              kStaticVirus},
    {kPlant,            kAcid,               kDyingPlant},
    {kPlant,            kFoulWater,          kPeat},
    {kPlant,            kPoison,             kPeat},
    {kPlant,            kPeat,               kPeat},

    {kCloud,            kAcid,               kFadingCloud},
    {kCloud,            kStaticVirus,        kVirus},
    {kCloud,            kVirus,              kFadingCloud},

    {kNapalm,           kReactingPhosphorus, kReactingPhosphorus},

    {kGunpowder,        kStaticVirus,        kFire},
    {kGunpowder,        kVirus,              kFire},

    {kWhiteWax,         kAcid,               kDissolvingWhiteWax},

    {kRedWax,           kAcid,               kDissolvingRedWax},

    {kAcid,             kWater,              kWater},
    {kAcid,             kNapalm,             kFire},
    {kAcid,             kDynamite,           kSmallExplosion},
    {kAcid,             kVirus,              kVirus},
    {kAcid,             kStaticVirus,        kStaticVirus},

    {kFuse,             kAcid,               kCorrodedFuse},

    {kVirus,            kFire,               kStaticVirus},
    {kVirus,            kAntiVirus,          kAntiVirus},
    {kVirus,            kStaticVirus,        kStaticVirus},

    {kStaticVirus,      kFire,               kStaticVirus},
    {kStaticVirus,      kAntiVirus,          kAntiVirus},

    {kC4,               kAcid,               kFire},

    {kPhosphorusVapour, kReactingPhosphorus, kSmallExplosion},
    {kPhosphorusVapour, kFire,               kFire},

    {kRedPhosphorus,    kNapalm,             kReactingPhosphorus},
    {kRedPhosphorus,    kReactingPhosphorus, kReactingPhosphorus},

    {kOxygen,           kPhosphorusVapour,   kSmallExplosion},
    {kOxygen,           kWhitePhosphorus,    kPoison},

    {kConcrete,         kOxygen,             kWall},

    {kPeat,             kSproutingSeed,      kSeedbed},

    {kSeed,             kPeat,               kSproutingSeed},
};
// clang-format on

static_assert(std::size(kMaterials) == kLastBuiltInMaterial);
// Guards the count alone: a rule added or dropped stops the build until this figure is changed
// with it. Two rows swapped in kMaterials pass both checks, yet exchange their material numbers.
static_assert(std::size(kReactions) == 46);

// Each material, then its emission, then the rules whose self it is: the registration order.
void registerBuiltIns(Tallsur& state, ReactionTable& reactions) {
    // Counts along with registerMaterial, which is not told the number but gives numbers out in
    // the order of the calls. On a record that already held materials the two would drift apart,
    // and the emissions and rules below would be attached to the wrong ones.
    for (int32_t number = 1; number <= static_cast<int32_t>(std::size(kMaterials)); ++number) {
        // From material number back to array index: number 1 is element 0, number 62 is element
        // 61.
        const MaterialRow& row = kMaterials[number - 1];
        // burnTime is passed before reach, the reverse of the row. Both are int32_t, so a mix-up
        // would compile unnoticed: row 3 has reach 4 and burn time 1 and goes in as 1, then 4.
        registerMaterial(state, row.name, row.kind, makeColor(row.red, row.green, row.blue), row.timer,
                         row.weight, row.flows, row.burnTime, row.reach, row.product);
        // Follows registerMaterial, so the number is already given out. The material alone
        // decides: with 0 there is no call, and the interval is not looked at.
        if (row.emitMaterial != 0) setEmission(state, number, row.emitMaterial, row.emitInterval);
        // Tries all 46 rules for each material, so the order of the groups in kReactions does not
        // matter, while inside a group the calls follow the table. A rule may name a material not
        // registered yet: kFire and kVirus each name the other, so whichever comes first refers
        // ahead. A rule whose self lies outside 1 to 62 would match no pass and be dropped without
        // a message.
        for (const ReactionRow& rule : kReactions)
            if (rule.self == number) setReaction(reactions, rule.self, rule.neighbour, rule.result);
    }
}

} // namespace

// Not to be called twice on one World: the second pass would register the rows again while
// counting its emissions and rules from 1.
void startUp(World& world) {
    world.fpsPrefix = "FPS: ";
    world.state.brushRadius = 1;
    // Set before any material exists. The number only gains its record when registerBuiltIns below
    // has run, so nothing may look it up in between.
    world.state.selectedMaterial = kWall;
    world.state.painting = 0;
    registerBuiltIns(world.state, world.reactions);
}

// Each call builds a new object from the tables and hands it to the caller, so changing one result
// leaves later ones as they were. The brush and the selected material are not set here.
std::unique_ptr<BuiltInRules> builtInRules() {
    // make_unique with no arguments value-initialises the object, so the plain members of the
    // record start at zero, the fresh state that counting from 1 relies on.
    auto rules = std::make_unique<BuiltInRules>();
    registerBuiltIns(rules->state, rules->reactions);
    return rules;
}

} // namespace granulix
