#include "bench_scenes.h"

#include "world/catalogue.h"

#include <random>

namespace granulix::bench {

namespace {

void put(World& world, int32_t x, int32_t y, int32_t material) {
    placeMaterial(world.cell(x, y), material, world.material(material));
}

template <size_t N>
void fillRandomly(World& world, const int32_t (&mix)[N], std::mt19937& random, int32_t x0, int32_t x1,
                  int32_t y1) {
    std::uniform_int_distribution<size_t> pick(0, N - 1);
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = 1; y <= y1; ++y)
            put(world, x, y, mix[pick(random)]);
}

constexpr int32_t kBusyMix[] = {kSand, kWater, kOil, kPropane, kAcid};

// Walls three cells thick: a step of 3 jumps over anything thinner.
void basin(World& world) {
    for (int32_t x = 1; x <= 424; ++x)
        for (int32_t y = 300; y <= 305; ++y)
            put(world, x, y, kWall);
    for (int32_t y = 1; y <= 299; ++y)
        for (int32_t x : {1, 2, 3, 422, 423, 424})
            put(world, x, y, kWall);
}

} // namespace

std::unique_ptr<World> emptyWorld() {
    auto world = std::make_unique<World>();
    startUp(*world);
    return world;
}

std::unique_ptr<World> busyWorld() {
    auto world = emptyWorld();
    std::mt19937 random(20261215);
    fillRandomly(*world, kBusyMix, random, 1, kSurfaceWidth - 1, kSurfaceHeight);
    return world;
}

std::unique_ptr<World> basinWorld() {
    auto world = emptyWorld();
    std::mt19937 random(20261215);
    fillRandomly(*world, kBusyMix, random, 4, 421, 299);
    basin(*world);
    return world;
}

std::unique_ptr<World> infernoWorld() {
    auto world = emptyWorld();
    std::mt19937 random(4242);
    const int32_t mix[] = {kOil,           kNapalm,          kSpirit,          kGreenSmokeBomb,
                           kRedSmokeBomb,  kYellowSmokeBomb, kPurpleSmokeBomb, kBlueSmokeBomb,
                           kGreySmokeBomb, kWhiteWax,        kRedWax};
    fillRandomly(*world, mix, random, 1, kSurfaceWidth - 1, kSurfaceHeight);
    // Explosives already burning: they turn into explosions over the measured ticks.
    const int32_t explosives[] = {kDynamite, kC4, kSemtex};
    std::uniform_int_distribution<int32_t> column(1, kSurfaceWidth - 1), row(1, kSurfaceHeight),
        burnLeft(1, 20);
    // A cell of the mix that nothing has been placed on yet: 200 distinct burning cells, then explosions
    // that take none of them. The row is drawn before the column, in statements of their own, so the
    // field does not depend on the order in which a compiler evaluates a call's arguments.
    const auto freeCell = [&]() -> Cell& {
        for (;;) {
            const int32_t y = row(random);
            const int32_t x = column(random);
            Cell& c = world->cell(x, y);
            if (c.material != kFire && world->material(c.material).kind != kExploding) return c;
        }
    };
    for (int i = 0; i < 200; ++i) {
        Cell& c = freeCell();
        const int32_t burnt = explosives[i % 3];
        c.material = kFire;
        c.timer = burnLeft(random);
        c.reach = world->material(burnt).reach;
        c.product = world->material(burnt).product;
        c.burning = burnt;
    }
    // And a few explosions already expanding.
    const int32_t explosions[] = {kSmallExplosion, kMediumExplosion, kLargeExplosion};
    for (int i = 0; i < 6; ++i) {
        Cell& c = freeCell();
        c.material = explosions[i % 3];
        c.timer = 20 + 10 * i;
    }
    return world;
}

} // namespace granulix::bench
