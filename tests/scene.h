// A small scene: a World after start-up, a 425 x 305 surface, and helpers to set cells, run ticks and
// read cells back. Most behaviour is tested this way.
#pragma once

#include "display/memory_surface.h"
#include "display/turbopixels.h"
#include "simulation/tick.h"
#include "world/catalogue.h"
#include "world/world.h"

#include <memory>

namespace granulix::testing {

struct Scene {
    std::unique_ptr<World> world = std::make_unique<World>();
    MemorySurface surface{kWindowSurfaceWidth, kWindowSurfaceHeight};
    Turbopixels pixels;

    explicit Scene(bool withCatalogue = true) {
        if (withCatalogue) startUp(*world);
    }

    World& w() { return *world; }
    Cell& at(int32_t x, int32_t y) { return world->cell(x, y); }
    int32_t material(int32_t x, int32_t y) const { return world->cell(x, y).material; }

    // A cell as the brush paints it: material with its catalogue timer and reach.
    Cell& put(int32_t x, int32_t y, int32_t m) {
        Cell& c = world->cell(x, y);
        placeMaterial(c, m, world->material(m));
        return c;
    }
    void fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t m) {
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t y = y0; y <= y1; ++y)
                put(x, y, m);
    }
    void run(int ticks = 1) {
        for (int i = 0; i < ticks; ++i)
            tick(*world, surface, pixels);
    }
    uint32_t color(int32_t m) const { return world->material(m).color; }
};

} // namespace granulix::testing
