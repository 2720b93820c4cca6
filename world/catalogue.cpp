#include "world/catalogue.h"

#include "world/helpers.h"

#include <iterator>

namespace granulix {

namespace {

struct MaterialRow {
    const char* name;
    int32_t kind, timer, weight;
    bool flows;
    int32_t red, green, blue;
    int32_t reach, burnTime, product;
    int32_t emitMaterial, emitInterval; // 0, 0: emits nothing
};

constexpr bool Y = true;
constexpr bool N = false;

// Registered in this order, so a row's position is its material number.
// clang-format off
constexpr MaterialRow kMaterials[] = {
    //  name               kind timer weight flows colour (r, g, b)   reach burn product  emits
    {"Zeď",               0,   -1,  500, Y,  128, 128, 128,   0,   0,   0,     0, 0}, //  1
    {"Písek",             1,   -1,   32, N,  248, 205,  33,   0,   0,   0,     0, 0}, //  2
    {"Olej",              1,    0,   35, Y,  103,  44,  50,   4,   1,   0,     0, 0}, //  3
    {"Oheň",              2,    2,  500, Y,  198,  20,   0,   3,   5,   0,     0, 0}, //  4
    {"Propan",            1,    0,  -60, Y,    5,   7,  20,   8,   3,   6,     0, 0}, //  5
    {"Efekt",             3,   80,   10, Y,  255, 255,   0,   0,   0,   0,     0, 0}, //  6
    {"Voda",              1,    0,   36, Y,   67,  88, 233,   1,   1,  62,     0, 0}, //  7
    {"Dýmovnice",         1,    1,   31, N,    2, 111,  16,   1, 160,   9,     9, 1}, //  8
    {"Efekt",             5,  200,  -60, Y,    2,  77,  12,   0,   0,   0,     0, 0}, //  9
    {"Kytka",             0,    1,  500, Y,    0, 210,   0,   2,   5,   0,     0, 0}, // 10
    {"Mrak",              4,   -1,  500, Y,   63,  63,  63,   0,   0,   0,     0, 0}, // 11
    {"Napalm",            1,    0,   31, Y,  249, 174,  21,  50,   2,  13,     0, 0}, // 12
    {"Efekt",             5,  200,  -60, Y,  157,  26,   2,   0,   0,   0,     0, 0}, // 13
    {"Dýmovnice",         1,    1,   31, N,   91,   0,   0,   1, 160,  13,    13, 1}, // 14
    {"Střelný prach",     1,    0,   32, N,   78,  50,  57,   6,   1,   0,     0, 0}, // 15
    {"Dýmovnice",         1,    1,   31, N,  247, 168,   4,   1, 160,  17,    17, 1}, // 16
    {"Efekt",             5,  200,  -60, Y,  247, 168,   4,   0,   0,   0,     0, 0}, // 17
    {"Dýmovnice",         1,    1,   31, N,  147, 104, 124,   1, 160,  19,    19, 1}, // 18
    {"Efekt",             5,  200,  -60, Y,  147, 104, 124,   0,   0,   0,     0, 0}, // 19
    {"Dýmovnice",         1,    1,   31, N,   12,  43, 236,   1, 160,  21,    21, 1}, // 20
    {"Efekt",             5,  200,  -60, Y,   12,  43, 236,   0,   0,   0,     0, 0}, // 21
    {"Dýmovnice",         1,    1,   31, N,  103, 105,  92,   1, 160,  23,    23, 1}, // 22
    {"Efekt",             5,  200,  -60, Y,  103, 105,  92,   0,   0,   0,     0, 0}, // 23
    {"Vosk",              0,   30,  500, Y,  255, 255, 183,   2,  35,  25,     0, 0}, // 24
    {"Vosk",              3,  100,   33, Y,  255, 255, 183,   2,  35,  24,     0, 0}, // 25
    {"Vosk",              0,   30,  500, Y,  242, 129,  60,   2,  35,  27,     0, 0}, // 26
    {"Vosk",              3,  100,   33, Y,  242, 129,  60,   2,  35,  26,     0, 0}, // 27
    {"Efekt",             6,  100,    2, Y,    0,   0,   0,   0,   0,   4,     0, 0}, // 28
    {"Dynamit",           0,   30,  500, Y,  255,   0,   0,   2,  35,  28,     0, 0}, // 29
    {"Žíravina",          1,   -1,   31, Y,  146, 253,   9,   0,   0,   0,     0, 0}, // 30
    {"Zeď",               3,   15,   20, Y,  128, 128, 128,   0,   0,   0,     0, 0}, // 31
    {"Stonek",            3,   15,   20, Y,    0, 210,   0,   0,   0,   0,     0, 0}, // 32
    {"Zápalnice",         0,    1,  500, Y,  160, 121,  82,   3,  30,   0,     0, 0}, // 33
    {"Vosk",              3,   80,   20, Y,  255, 255, 183,   0,   0,   0,     0, 0}, // 34
    {"Vosk",              3,   80,   20, Y,  242, 129,  60,   0,   0,   0,     0, 0}, // 35
    {"Virus",             1,   -1,   31, Y,  120,   0, 120,   0,   0,   0,    36, 1}, // 36
    {"Virus",             0,   -1,  500, Y,  120,   0, 120,   0,   0,   0,    37, 1}, // 37
    {"Mrak",              3,   15,   20, Y,   63,  63,  63,   0,   0,   0,     0, 0}, // 38
    {"Efekt",             6,  200,    2, Y,    0,   0,   0,   0,   0,   4,     0, 0}, // 39
    {"C4",                0,   30,  500, Y,  255, 255, 183,   2,  35,  39,     0, 0}, // 40
    {"Anti-virus",        3,  180,   35, Y,   64,  64, 255,   0,   0,   0,     0, 0}, // 41
    {"Efekt",             6,  300,    2, Y,    0,   0,   0,   0,   0,   4,     0, 0}, // 42
    {"Bílý fosfor",       1,    2,   32, N,  255, 255, 255,   2,   8,  44,     0, 0}, // 43
    {"Bílý fosfor",       3,  120,  -32, Y,  255, 255, 255,   0,   0,  45,     0, 0}, // 44
    {"Červený fosfor",    1,   -1,   32, Y,  128,   0,   0,   0,   0,   0,     0, 0}, // 45
    {"Efekt",             3,    2,   32, Y,  128,   0,   0,   0,   0,  47,     0, 0}, // 46
    {"Semtex",            0,    2,  500, N,  114,  81,  14,   1,   1,  42,     0, 0}, // 47
    {"Kyslík",            1,   -1,  -32, Y,    2,   6,  53,   0,   0,   0,     0, 0}, // 48
    {"Ohňostroj",         1,    3,   32, N,  128, 128, 255,   2,   2,  50,     0, 0}, // 49
    {"Efekt",             3,   50,  -50, N,  255,   0,   0,   0,   0,  28,     0, 0}, // 50
    {"Beton",             3,  150,   39, Y,  120, 120, 120,   0,   0,   1,     0, 0}, // 51
    {"Propouštěč",        0,   -1,   10, Y,  128, 128, 128,   0,   0,   0,     0, 0}, // 52
    {"Jed",               1,   -1,   39, Y,    0,  64,  64,   0,   0,   0,     0, 0}, // 53
    {"Zkažená voda",      1,   -1,   37, Y,  105, 150, 117,   0,   0,   0,     0, 0}, // 54
    {"Rašelina",          1,   -1,   37, N,   60, 142,  74,   0,   0,   0,     0, 0}, // 55
    {"Semínko",           1,   -1,   34, N,  128,  64,   0,   0,   0,   0,     0, 0}, // 56
    {"Efekt",             3,    2,   10, N,    0, 210,   0,   0,   0,   4,     0, 0}, // 57
    {"Efekt",             1,   10,   30, N,  255, 255, 255,   1, 120,   0,    59, 1}, // 58
    {"Efekt",             3,  119,  -10, N,    0, 210,   0,   0,   0,  10,     0, 0}, // 59
    {"Líh",               1,    2,   37, Y,  222, 234, 234,   1, 300,   0,     0, 0}, // 60
    {"Pancíř",            0,   -1,  500, Y,  189, 185, 206,   0,   0,   0,     0, 0}, // 61
    {"Pára",              3,  300,  -37, Y,    6,   7,  38,   0,   0,   7,     0, 0}, // 62
};

struct ReactionRow {
    int32_t self, neighbour, result;
};

// Self next to neighbour becomes result. Rules are one-sided. Material 99 is never registered: a fuse
// eaten by acid becomes a black, nameless, static material.
constexpr ReactionRow kReactions[] = {
    { 1, 30, 31}, { 1, 36, 31},                                      // wall: acid, falling virus
    { 3, 37,  4}, { 3, 36,  4},                                      // oil: viruses
    { 4, 37, 36}, { 4, 36, 36},                                      // fire: viruses
    { 7, 10, 10}, { 7, 36, 36}, { 7, 37, 36}, { 7, 54, 54}, { 7, 53, 54}, // water
    {10, 37, 37}, {10, 36, 37}, {10, 30, 32}, {10, 54, 55}, {10, 53, 55}, {10, 55, 55}, // plant
    {11, 30, 38}, {11, 37, 36}, {11, 36, 38},                        // cloud
    {12, 46, 46},                                                    // napalm
    {15, 37,  4}, {15, 36,  4},                                      // gunpowder
    {24, 30, 34},                                                    // white wax
    {26, 30, 35},                                                    // red wax
    {30,  7,  7}, {30, 12,  4}, {30, 29, 28}, {30, 36, 36}, {30, 37, 37}, // acid
    {33, 30, 99},                                                    // fuse
    {36,  4, 37}, {36, 41, 41}, {36, 37, 37},                        // falling virus
    {37,  4, 37}, {37, 41, 41},                                      // static virus
    {40, 30,  4},                                                    // C4
    {44, 46, 28}, {44,  4,  4},                                      // phosphorus vapour
    {45, 12, 46}, {45, 46, 46},                                      // red phosphorus
    {48, 44, 28}, {48, 43, 53},                                      // oxygen
    {51, 48,  1},                                                    // concrete
    {55, 57, 58},                                                    // peat
    {56, 55, 57},                                                    // seed
};
// clang-format on

static_assert(std::size(kMaterials) == 62);
static_assert(std::size(kReactions) == 46);

} // namespace

void startUp(World& world) {
    world.fpsPrefix = "FPS: ";
    world.state.brushRadius = 1;
    world.state.selectedMaterial = 1;
    world.state.painting = 0;

    // Each material, then its emission, then the rules whose self it is: the registration order.
    for (int32_t number = 1; number <= static_cast<int32_t>(std::size(kMaterials)); ++number) {
        const MaterialRow& row = kMaterials[number - 1];
        registerMaterial(world, row.name, row.kind, makeColor(row.red, row.green, row.blue), row.timer,
                         row.weight, row.flows, row.burnTime, row.reach, row.product);
        if (row.emitMaterial != 0) setEmission(world, number, row.emitMaterial, row.emitInterval);
        for (const ReactionRow& rule : kReactions)
            if (rule.self == number) setReaction(world, rule.self, rule.neighbour, rule.result);
    }
}

} // namespace granulix
