// A tick and a brush stamp allocate nothing, not even the first time an explosion or the widest brush
// needs its precomputed rings. This test is a program of its own: it counts every allocation the
// process makes, and no earlier test may have brought anything into being on first use.
#include "scene.h"

#include "simulation/brush.h"
#include "simulation/fire.h"
#include "simulation/input.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
} // namespace

// Kept out of line: inlined into a caller, the compiler takes the free() below for a mismatch with the
// operator new it sees there.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace granulix::testing {
namespace {

TEST(Allocation, TicksAndStampsAllocateNothingFromTheFirstOn) {
    Scene s;
    s.fill(50, 50, 90, 90, kSand);
    s.fill(100, 50, 140, 90, kOil);
    s.put(300, 150, kSmallExplosion).timer = 101; // an explosion in flight: a ring of fire every tick
    s.put(200, 200, kNapalm);
    ignite(s.w(), s.at(200, 200));
    s.w().state.selectedMaterial = kSand;
    s.w().state.brushRadius = 32;

    const long before = allocations.load();
    s.run(30);
    mouseMove(s.w(), 212, 150);
    mouseDown(s.w(), false);
    brushStamp(s.w(), s.pixels);
    const long made = allocations.load() - before;

    EXPECT_EQ(made, 0);
    EXPECT_NE(s.material(212, 150), 0) << "the stamp painted";
    EXPECT_EQ(s.surface.pixel(212, 150), s.color(kSand));
}

} // namespace
} // namespace granulix::testing
