// The rules a saved field carries: a field goes on by the catalogue and the reaction table it was made
// with, in a World whose own have grown or changed since, through a Session, its recording, its
// timeline and its undo too; fields saved before they carried rules go on by the built-in ones; rules
// that the tick cannot go by are refused, with the World untouched.
#include "scene.h"
#include "session/replay.h"
#include "session/session.h"
#include "state_test_support.h"
#include "world/catalogue.h"
#include "world/grid_planes.h"
#include "world/helpers.h"
#include "world/rules.h"
#include "world/state_image.h"
#include "world/varint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace granulix::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// The rules' length in a state image's head; the rules end the image.
constexpr size_t kRulesLengthAt = 52;
constexpr size_t kVersionAt = 4;

void putLittle(Bytes& bytes, size_t at, uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
uint64_t rulesLength(const Bytes& image) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | image[kRulesLengthAt + i];
    return value;
}

// The image with other rules in place of its own.
Bytes withRules(Bytes image, const Bytes& rules) {
    image.resize(image.size() - rulesLength(image));
    image.insert(image.end(), rules.begin(), rules.end());
    putLittle(image, kRulesLengthAt, rules.size(), 8);
    return image;
}

// The image as the version before rules wrote it: no rules, the mark of the catalogue in their place.
Bytes asVersionOne(Bytes image, const Catalogue& catalogue) {
    image.resize(image.size() - rulesLength(image));
    putLittle(image, kVersionAt, 1, 4);
    putLittle(image, kRulesLengthAt, catalogueMark(catalogue), 8);
    return image;
}

constexpr int32_t kSalt = 63;

// A later catalogue: the built-in one with a material more (static salt, which turns sand beside it
// into salt), fire that burns longer, and water of another colour.
void grow(World& w) {
    registerMaterial(w, "Sůl", kStatic, makeColor(240, 240, 250), -1, 500, true, 0, 0, 0);
    setReaction(w, kSand, kSalt, kSalt);
    w.state.catalogue[kFire].timer = 9;
    w.state.catalogue[kWater].color = makeColor(10, 20, 200);
}

void sameSurface(const Scene& a, const Scene& b) {
    EXPECT_EQ(std::memcmp(a.surface.bytes(), b.surface.bytes(),
                          static_cast<size_t>(a.surface.pitch()) * a.surface.height()),
              0);
}

// A field at play with every kind of material.
void atPlay(Scene& s, uint32_t seed) {
    crowd(s.w(), seed);
    s.w().paused = 0;
    s.w().state.painting = 0;
    s.run(5);
}

TEST(Rules, FieldsSavedBeforeTheCatalogueGrewGoOnExactlyAsTheyWouldHave) {
    Scene original;
    atPlay(original, 21);
    const Bytes image = encodeState(original.w(), 0, &original.surface);
    const Bytes older = asVersionOne(image, original.w().state.catalogue);
    for (const auto& [version, bytes] : {std::pair{"version 2", image}, std::pair{"version 1", older}}) {
        SCOPED_TRACE(version);
        Scene kept;
        *kept.world = original.w();
        Scene later;
        grow(later.w());
        ASSERT_EQ(decodeState(bytes, later.w(), nullptr, &later.surface), "");
        EXPECT_TRUE(sameState(later.w(), kept.w()));
        for (int t = 1; t <= 40; ++t) {
            kept.run();
            later.run();
            ASSERT_TRUE(sameState(later.w(), kept.w())) << "tick " << t;
        }
        sameSurface(later, kept);
    }
}

// Sand falling onto salt, which only the grown rules know, with a fire burning beside it.
void saltAndSand(Scene& s) {
    grow(s.w());
    s.fill(20, 200, 120, 204, kSalt);
    s.fill(20, 100, 120, 140, kSand);
    s.fill(150, 150, 170, 170, kWater);
    s.fill(200, 150, 220, 170, kOil);
    s.put(210, 149, kFire);
    s.run(3);
}

int64_t cellsOf(const World& w, int32_t material) {
    return std::count_if(w.cells.begin(), w.cells.end(),
                         [&](const Cell& c) { return c.material == material; });
}

TEST(Rules, AFieldMadeWithGrownRulesGoesOnByThemInAWorldOfTheBuiltInOnes) {
    Scene grown;
    saltAndSand(grown);
    const Bytes image = encodeState(grown.w(), 0, &grown.surface);
    Scene plain;
    ASSERT_EQ(decodeState(image, plain.w(), nullptr, &plain.surface), "");
    EXPECT_TRUE(sameState(plain.w(), grown.w())); // the catalogue and the reaction table included
    const int64_t saltBefore = cellsOf(grown.w(), kSalt);
    for (int t = 1; t <= 60; ++t) {
        grown.run();
        plain.run();
        ASSERT_TRUE(sameState(plain.w(), grown.w())) << "tick " << t;
    }
    sameSurface(plain, grown);
    EXPECT_GT(cellsOf(plain.w(), kSalt), saltBefore); // the grown reaction did turn sand into salt
}

TEST(Rules, AGameOpenedWithGrownRulesRecordsReplaysSeeksAndUndoesWithThem) {
    Scene grown;
    saltAndSand(grown);
    const Bytes image = encodeState(grown.w());
    const auto builtIn = builtInRules();

    Session game;
    ASSERT_EQ(game.openState(image), "");
    for (int t = 0; t < 150; ++t) {
        if (t == 30) game.stamp(60, 90, kSalt);
        if (t == 70) game.stampRect(130, 90, 140, 95, kSand);
        game.frame();
    }
    EXPECT_EQ(game.world().state.catalogue, grown.w().state.catalogue);
    EXPECT_EQ(game.world().reactions, grown.w().reactions);

    // Replayed in a session of the built-in rules: the same field at the end.
    Session replayed;
    Replay replay;
    ASSERT_EQ(replay.open(game.recording().encode(), replayed), "");
    while (replay.playTick(replayed)) {
    }
    EXPECT_TRUE(sameState(replayed.world(), game.world()));

    // A moment from the timeline, shown from a keyframe, is the moment the game had.
    ASSERT_GT(game.recording().stretches().size(), 1u);
    Session view(Session::Quiet{}, kWindowSurfaceWidth, kWindowSurfaceHeight);
    ASSERT_TRUE(game.showAt(game.position() - 5, view));
    EXPECT_EQ(view.world().state.catalogue, grown.w().state.catalogue);

    // Undoing the opened file brings the built-in rules back, redoing it the grown ones.
    ASSERT_TRUE(game.undo());
    EXPECT_EQ(game.world().state.catalogue, builtIn->state.catalogue);
    EXPECT_EQ(game.world().reactions, builtIn->reactions);
    EXPECT_EQ(game.world().state.count, builtIn->state.count);
    ASSERT_TRUE(game.redo());
    EXPECT_EQ(game.world().state.catalogue, grown.w().state.catalogue);
    EXPECT_EQ(game.world().reactions, grown.w().reactions);
}

TEST(Rules, ComeBackExactlyAndAloneFromTheirBytes) {
    const std::function<void(World&)> catalogues[] = {
        [](World&) {},
        grow,
        // An emission set on a number never registered, and a catalogue with nothing in it.
        [](World& w) { setEmission(w, 90, kFire, 3); },
        [](World& w) {
            w.state.catalogue.fill(Tsur{});
            w.state.count = 0;
            w.reactions.fill(0);
        },
    };
    for (size_t i = 0; i < std::size(catalogues); ++i) {
        SCOPED_TRACE(i);
        Scene made;
        catalogues[i](made.w());
        Scene read;
        crowd(read.w(), 3);
        Scene untouched;
        crowd(untouched.w(), 3);
        ASSERT_EQ(readRules(encodeRules(made.w()), &read.w()), "");
        EXPECT_EQ(read.w().state.catalogue, made.w().state.catalogue);
        EXPECT_EQ(read.w().state.count, made.w().state.count);
        EXPECT_EQ(read.w().reactions, made.w().reactions);
        // Nothing but the rules changed.
        read.w().state.catalogue = untouched.w().state.catalogue;
        read.w().state.count = untouched.w().state.count;
        read.w().reactions = untouched.w().reactions;
        EXPECT_TRUE(sameState(read.w(), untouched.w()));
    }
}

Bytes rulesOf(std::initializer_list<int64_t> values) {
    Bytes bytes;
    for (const int64_t v : values)
        putVarint(bytes, static_cast<uint32_t>(v));
    return bytes;
}
uint32_t zz(int32_t v) {
    return zigzag(static_cast<uint32_t>(v));
}

struct BadRules {
    const char* name;
    std::function<void(World&)> spoilWorld; // rules written from a World holding what a file may not
    std::function<Bytes(Bytes)> spoil;      // or the good rules' bytes changed
    const char* message;                    // a part of the message
};

TEST(Rules, RulesTheTickCannotGoByAreRefusedWithTheirFaultAndTheWorldUntouched) {
    const BadRules cases[] = {
        {"kind 7", [](World& w) { w.state.catalogue[5].kind = static_cast<Kind>(7); }, nullptr,
         "pravidla, materiál 5: druh 7 je mimo rozsah 0..6"},
        {"kind -1", [](World& w) { w.state.catalogue[62].kind = static_cast<Kind>(-1); }, nullptr,
         "pravidla, materiál 62: druh -1 je mimo rozsah 0..6"},
        {"flows 2", [](World& w) { w.state.catalogue[3].flows = 2; }, nullptr,
         "pravidla, materiál 3: tečení 2 není 0 ani 1"},
        {"a colour with a fourth byte", [](World& w) { w.state.catalogue[2].color = 0x01000000; }, nullptr,
         "pravidla, materiál 2: barva 16777216 není barva 0xRRGGBB"},
        {"emits 101", [](World& w) { w.state.catalogue[8].emitMaterial = 101; }, nullptr,
         "pravidla, materiál 8: vyzařovaný materiál 101 je mimo rozsah 0..100"},
        {"product -1", [](World& w) { w.state.catalogue[12].product = -1; }, nullptr,
         "pravidla, materiál 12: produkt -1 je mimo rozsah 0..100"},
        {"a name of 65 bytes", [](World& w) { w.state.catalogue[7].name = std::string(65, 'a'); }, nullptr,
         "pravidla, materiál 7: název má 65 bajtů, nejvýše 64"},
        {"a line break in a name", [](World& w) { w.state.catalogue[2].name = "Pí\nsek"; }, nullptr,
         "pravidla, materiál 2: název má na místě 4 řídicí znak"},
        {"a count of 101", [](World& w) { w.state.count = 101; }, nullptr,
         "pravidla: počet materiálů 101 je mimo rozsah 0..100"},
        {"a reaction to 101", [](World& w) { setReaction(w, 0, 0, 101); }, nullptr,
         "pravidla, reakce 1: výsledek 101 je mimo rozsah 1..100"},
        {"a reaction to -4", [](World& w) { setReaction(w, 100, 100, -4); }, nullptr,
         "pravidla, reakce 47: výsledek -4 je mimo rozsah 1..100"},
        {"cut short", nullptr, [](Bytes b) { return Bytes(b.begin(), b.end() - 1); },
         "pravidla končí předčasně"},
        {"nothing", nullptr, [](Bytes) { return Bytes{}; }, "pravidla končí předčasně, v počtu materiálů"},
        {"a byte after them", nullptr,
         [](Bytes b) {
             b.push_back(0);
             return b;
         },
         "za pravidly je 1 nadbytečný bajt"},
        {"three bytes after them", nullptr,
         [](Bytes b) {
             b.insert(b.end(), 3, 0);
             return b;
         },
         "za pravidly jsou 3 nadbytečné bajty"},
        {"a count past 32 bits", nullptr, [](Bytes) { return Bytes{0x80, 0x80, 0x80, 0x80, 0x80, 0x01}; },
         "pravidla končí předčasně, v počtu materiálů"},
        {"102 records", nullptr,
         [](Bytes) {
             return rulesOf({0, 102});
         },
         "pravidla: zapsaných materiálů je 102, nejvýše 101"},
        {"a name cut short", nullptr,
         [](Bytes) {
             return rulesOf({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 'a'});
         },
         "pravidla končí předčasně v názvu materiálu 0"},
        {"10202 reactions", nullptr,
         [](Bytes) {
             return rulesOf({0, 0, 10202});
         },
         "pravidla: reakcí je 10202, nejvýše 10201"},
        {"reactions out of order", nullptr,
         [](Bytes) {
             return rulesOf({0, 0, 2, zz(5), zz(5), zz(1), zz(5), zz(4), zz(1)});
         },
         "pravidla, reakce 2: materiál 5 vedle 4 nejde vzestupně po předchozí reakci"},
        {"a reaction twice", nullptr,
         [](Bytes) {
             return rulesOf({0, 0, 2, zz(5), zz(5), zz(1), zz(5), zz(5), zz(2)});
         },
         "pravidla, reakce 2: materiál 5 vedle 5 nejde vzestupně"},
        {"a reaction of 101", nullptr,
         [](Bytes) {
             return rulesOf({0, 0, 1, zz(101), zz(1), zz(1)});
         },
         "pravidla, reakce 1: materiál 101 je mimo rozsah 0..100"},
        {"a reaction beside -1", nullptr,
         [](Bytes) {
             return rulesOf({0, 0, 1, zz(1), zz(-1), zz(1)});
         },
         "pravidla, reakce 1: soused -1 je mimo rozsah 0..100"},
        {"a reaction cut short", nullptr,
         [](Bytes) {
             return rulesOf({0, 0, 2, zz(1), zz(2), zz(3), zz(4)});
         },
         "pravidla končí předčasně u reakce 2"},
    };
    Scene small;
    small.fill(5, 5, 50, 60, kSand);
    const Bytes good = encodeState(small.w());
    const Bytes goodRules = encodeRules(small.w());
    Scene target;
    grow(target.w());
    crowd(target.w(), 5);
    Scene before;
    grow(before.w());
    crowd(before.w(), 5);
    for (const BadRules& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes rules = goodRules;
        if (c.spoil) rules = c.spoil(goodRules);
        if (c.spoilWorld) {
            Scene bad;
            c.spoilWorld(bad.w());
            rules = encodeRules(bad.w());
        }
        const Bytes image = withRules(good, rules);
        uint64_t ticks = 77;
        const std::string fault = decodeState(image, target.w(), &ticks);
        EXPECT_NE(fault.find(c.message), std::string::npos) << fault;
        EXPECT_EQ(checkState(image, target.w()), fault);
        EXPECT_EQ(readRules(rules, &target.w()), fault);
        EXPECT_EQ(ticks, 77u);
        EXPECT_TRUE(sameState(target.w(), before.w()));
    }
}

TEST(Rules, AFieldWithoutRulesIsReadOnlyWhileTheBuiltInCatalogueGivesItsTimers) {
    Scene saved;
    saved.fill(5, 5, 50, 60, kFire);
    const Bytes image = asVersionOne(encodeState(saved.w()), saved.w().state.catalogue);
    Scene target;
    grow(target.w());
    crowd(target.w(), 6);
    Scene before;
    grow(before.w());
    crowd(before.w(), 6);
    // Made with a catalogue of other timers: refused.
    Bytes other = image;
    other[kRulesLengthAt] ^= 1;
    EXPECT_NE(decodeState(other, target.w()).find("patří k jiným materiálům"), std::string::npos);
    EXPECT_TRUE(sameState(target.w(), before.w()));
    // Made with the built-in one: read, with the built-in rules.
    ASSERT_EQ(decodeState(image, target.w()), "");
    EXPECT_TRUE(sameState(target.w(), saved.w()));
}

} // namespace
} // namespace granulix::testing
