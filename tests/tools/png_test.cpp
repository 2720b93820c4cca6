// The PNG writer, read back with libpng's reader, and the frames of the demonstration scenes.
#include "tool_support.h"

#include "tools/png_writer.h"
#include "tools/replaced_file.h"
#include "world/catalogue.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iterator>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>

namespace granulix::tools::testing {
namespace {

// Pixels that do not compress: a frame of them takes about three bytes a pixel.
MemorySurface noisySurface(int32_t width, int32_t height) {
    MemorySurface surface(width, height);
    uint32_t value = 0x9E3779B9u;
    for (int32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(surface.bytes() + static_cast<size_t>(y) * surface.pitch());
        for (int32_t x = 0; x < width; ++x) {
            value = value * 1664525u + 1013904223u;
            row[x] = value >> 8;
        }
    }
    return surface;
}

TEST(Png, ImagesReadBackPixelForPixel) {
    struct Case {
        int32_t width, height;
    };
    // One pixel; a few; a whole frame; one row past libpng's default limit on a row's width, one column
    // past its limit on the height.
    for (const Case c : {Case{1, 1}, Case{3, 2}, Case{425, 305}, Case{1000001, 1}, Case{1, 1000001}}) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        std::vector<uint32_t> pixels;
        uint32_t value = 0x12345678u;
        for (int32_t i = 0; i < c.width * c.height; ++i) {
            value = value * 1664525u + 1013904223u;
            pixels.push_back(value); // the top byte is set on purpose: it must not matter
        }
        const std::vector<uint8_t> png = encodePng(pixels, c.width, c.height);
        const Picture picture = decodePng(std::string(png.begin(), png.end()));
        ASSERT_EQ(picture.error, "");
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        for (uint32_t& p : pixels)
            p &= 0x00FFFFFFu;
        EXPECT_EQ(picture.pixels, pixels);
    }
}

TEST(Png, ImpossibleSizesGiveNoFile) {
    EXPECT_TRUE(encodePng({}, 0, 0).empty());
    EXPECT_TRUE(encodePng({1, 2}, -1, -2).empty());
    EXPECT_TRUE(encodePng({1, 2, 3}, 2, 2).empty());
    EXPECT_TRUE(encodePng({1, 2, 3, 4, 5}, 2, 2).empty());
}

TEST(Png, PathsThatTakeNoFrameAreReportedAndLeftAsTheyWere) {
    TempDir dir;
    MemorySurface surface(4, 3);
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {(dir / "missing/frame.png").string(), "No such file or directory"},
        {dir.path().string(), "Is a directory"},
        {"/dev/null", "not a regular file"},   // a device is neither written to nor removed
        {pipe.string(), "not a regular file"}, // nor is a pipe waited on
        {(dir / "frame.png").string() + std::string(1, '\0') + "x", "the path contains a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(writePng(c.path, surface, error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_FALSE(fs::exists(dir / "frame.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "only the pipe";
}

TEST(Png, AFrameReplacesTheFileItNamesKeepingItsPermissions) {
    TempDir dir;
    const fs::path file = dir / "frame.png";
    const fs::path link = dir / "latest.png";
    std::string error;
    ASSERT_TRUE(writePng(file.string(), MemorySurface(4, 3), error)) << error;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(file.filename(), link);

    ASSERT_TRUE(writePng(link.string(), MemorySurface(7, 5), error)) << error; // through the link
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(decodePng(readFile(file)).width, 7);
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
        << "no temporary file is left";
}

TEST(Png, ANewFrameGetsThePermissionsANewFileGetsHere) {
    TempDir dir;
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{0}}) {
        SCOPED_TRACE(mask);
        const fs::path file = dir / ("frame-" + std::to_string(mask) + ".png");
        const mode_t saved = ::umask(mask);
        std::string error;
        const bool written = writePng(file.string(), MemorySurface(4, 3), error);
        ::umask(saved);
        ASSERT_TRUE(written) << error;
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
    }
}

// A link to a file not made yet: the frame is made where the link leads, and the link stays a link.
TEST(Png, AFrameThroughALinkToNoFileYetIsMadeWhereTheLinkLeads) {
    TempDir dir;
    fs::create_directory(dir / "out");
    fs::create_symlink("out/frame.png", dir / "latest.png");
    fs::create_symlink("latest.png", dir / "newest.png"); // a link to that link
    std::string error;
    ASSERT_TRUE(writePng((dir / "newest.png").string(), MemorySurface(6, 2), error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "latest.png"));
    EXPECT_TRUE(fs::is_symlink(dir / "newest.png"));
    EXPECT_EQ(decodePng(readFile(dir / "out/frame.png")).width, 6);

    // A link into a folder that does not exist takes no frame, and stays as it was.
    fs::create_symlink("nowhere/frame.png", dir / "lost.png");
    EXPECT_FALSE(writePng((dir / "lost.png").string(), MemorySurface(6, 2), error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_TRUE(fs::is_symlink(dir / "lost.png"));
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

// The signals that ask the tool to stop wait while a frame is written, and arrive once it is done;
// others do not wait.
TEST(ReplacedFile, StopSignalsWaitWhileAFileIsReplaced) {
    struct Case {
        int signal;
        bool held;
    };
    for (const Case c : {Case{SIGINT, true}, Case{SIGTERM, true}, Case{SIGHUP, true}, Case{SIGQUIT, true},
                         Case{SIGUSR1, false}}) {
        SCOPED_TRACE(c.signal);
        const CaughtSignal caught(c.signal);
        {
            const TerminationSignalsHeld held;
            std::raise(c.signal);
            EXPECT_EQ(caught.deliveries(), c.held ? 0 : 1);
        }
        EXPECT_EQ(caught.deliveries(), 1);
    }
    // A signal the caller held already stays held afterwards.
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
    { const TerminationSignalsHeld held; }
    sigset_t after;
    pthread_sigmask(SIG_SETMASK, &before, &after);
    EXPECT_EQ(sigismember(&after, SIGTERM), 1);
    EXPECT_EQ(sigismember(&after, SIGINT), 0);
}

TEST(Png, AWriteThatFailsLeavesTheEarlierFrameWhole) {
    TempDir dir;
    const fs::path file = dir / "frame.png";
    std::string error;
    ASSERT_TRUE(writePng(file.string(), MemorySurface(4, 3), error)) << error;
    const std::string earlier = readFile(file);

    // A file size limit below the new frame's size makes its write fail part-way, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1000;
    void (*const savedSignal)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = writePng(file.string(), noisySurface(100, 100), error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_FALSE(written);
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(readFile(file), earlier);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "no temporary file is left";
}

TEST(Png, FrameWritesTheSurfaceAsShown) {
    TempDir dir;
    PngFrameFiles files;
    ScriptOptions options;
    options.frames = &files;
    SceneRunner runner(options);
    const fs::path file = dir / "frame.png";
    std::istringstream in("rect 1 1 50 50 7\ncell 424 304 2\ncell 100 100 4\ntick\nselect 2\nmove 0 0\n"
                          "press left\nbrush\nframe " +
                          file.string() + "\n");
    std::ostringstream out, err;
    ASSERT_EQ(runner.run(in, out, err, "s"), kScriptOk) << err.str();
    const Picture picture = decodePng(readFile(file));
    ASSERT_EQ(picture.error, "");
    ASSERT_EQ(picture.width, kSurfaceWidth);
    ASSERT_EQ(picture.height, kSurfaceHeight);
    for (int32_t y = 0; y < kSurfaceHeight; ++y)
        for (int32_t x = 0; x < kSurfaceWidth; ++x)
            ASSERT_EQ(picture.at(x, y), runner.surface().pixel(x, y)) << x << "," << y;
    const World& w = runner.world();
    EXPECT_EQ(picture.at(424, 304), w.material(kSand).color);
    EXPECT_EQ(picture.at(0, 0), w.material(kSand).color); // the brush's centre, never redrawn by a tick
    EXPECT_EQ(picture.at(100, 100), w.material(kFire).color);
    EXPECT_EQ(picture.at(25, 25), w.material(kWater).color); // water held in place by water all round
}

// What each demonstration scene's frames must show. Counts are of pixels in the material's colour,
// inside (or, with `outside`, outside) a region of the surface.
struct Region {
    int32_t x0 = 0, y0 = 0, x1 = kSurfaceWidth - 1, y1 = kSurfaceHeight - 1;
};
struct Expectation {
    int frame;
    int32_t material;
    size_t atLeast;
    size_t atMost;
    Region region = {};
    bool outside = false;
};
struct DemoScene {
    const char* name;
    std::vector<Expectation> expectations;
};

constexpr size_t kAny = SIZE_MAX;

const DemoScene kDemoScenes[] = {
    {"sand_and_water",
     {
         {0, kSand, 3000, kAny},
         {0, kWater, 5000, kAny},
         {0, kWall, 3000, kAny},
         // At the end everything lies in the basin, between its sides and above its floor.
         {3, kSand, 3000, kAny, {66, 100, 354, 249}},
         {3, kWater, 6000, kAny, {66, 100, 354, 249}},
         {3, kSand, 0, 0, {66, 100, 354, 249}, true},
         {3, kWater, 0, 0, {66, 100, 354, 249}, true},
     }},
    {"burning_oil_slick",
     {
         {0, kOil, 3000, kAny},
         {0, kFire, 0, 0},
         {1, kFire, 20, kAny},
         {2, kOil, 1, 2999},
         {3, kOil, 0, 0},
         {3, kWater, 9000, kAny, {46, 180, 374, 249}},
         {3, kSteam, 100, kAny},
     }},
    {"dynamite_armour",
     {
         {0, kDynamite, 650, 650},
         {0, kArmour, 3966, 3966},
         {2, kFire, 1000, kAny},
         {2, kArmour, 3966, 3966},
         {3, kDynamite, 0, 0},
         {3, kWall, 0, 10},
         {3, kArmour, 3966, 3966},
     }},
    {"smoke_bomb",
     {
         {0, kRedSmokeBomb, 700, kAny},
         {0, kRedSmoke, 0, 0},
         {2, kRedSmoke, 100, kAny},
         {3, kRedSmoke, 1000, kAny},
         {3, kRedSmoke, 100, kAny, {0, 0, kSurfaceWidth - 1, 100}}, // risen high above the shelf
         {3, kRedSmokeBomb, 0, 50},
     }},
    {"seed_in_peat",
     {
         {0, kSeed, 1, kAny},
         {0, kPlant, 0, 0},
         {1, kSeedbed, 1, kAny},
         {3, kPlant, 500, kAny, {0, 0, kSurfaceWidth - 1, 239}}, // grown above the peat
     }},
    {"virus_outbreak",
     {
         {0, kVirus, 0, 0},
         {0, kWater, 10000, kAny},
         {1, kVirus, 500, kAny},
         {2, kAntiVirus, 1000, kAny},
         {3, kVirus, 0, 0},
     }},
    {"rain_cloud",
     {
         {0, kCloud, 150, kAny},
         {1, kWater, 500, kAny},
         {2, kWater, 2000, kAny},
         {3, kCloud, 150, kAny},
         // With the rain stopped, the water has landed in the basin.
         {3, kWater, 2000, kAny, {106, 200, 314, 269}},
         {3, kWater, 0, 0, {106, 200, 314, 269}, true},
     }},
};

TEST(DemoScenes, FramesShowWhatTheSceneIsAbout) {
    auto world = std::make_unique<World>();
    startUp(*world); // for the materials' colours
    for (const DemoScene& scene : kDemoScenes) {
        SCOPED_TRACE(scene.name);
        TempDir dir;
        const fs::path script = kSourceDir / "scenes" / (std::string(scene.name) + ".scene");
        const Outcome o = runSim(dir, shellQuoted(script.string()), "", dir.path());
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err, "");

        std::vector<Picture> frames;
        for (int i = 0; i < 4; ++i) {
            const fs::path file = dir / (std::string(scene.name) + "-" + std::to_string(i) + ".png");
            const std::string bytes = readFile(file);
            frames.push_back(decodePng(bytes));
            ASSERT_EQ(frames.back().error, "") << file;
            // Compressed: the plain pixels would take 389 KB.
            EXPECT_LT(bytes.size(), 20000u) << file;
            ASSERT_EQ(frames.back().width, kSurfaceWidth);
            ASSERT_EQ(frames.back().height, kSurfaceHeight);
        }
        // Something visibly happens from frame to frame.
        for (int i = 1; i < 4; ++i)
            EXPECT_NE(frames[i].pixels, frames[i - 1].pixels) << "frame " << i;
        // The scene's last line hashes the last frame.
        char hash[40];
        std::snprintf(hash, sizeof hash, "framehash %016llx\n",
                      static_cast<unsigned long long>(fnv1a(frames[3].pixels)));
        EXPECT_EQ(o.out, hash);

        for (const Expectation& e : scene.expectations) {
            const Picture& frame = frames[e.frame];
            const uint32_t color = world->material(e.material).color;
            size_t count = 0;
            for (int32_t y = 0; y < frame.height; ++y)
                for (int32_t x = 0; x < frame.width; ++x) {
                    const bool inside =
                        x >= e.region.x0 && x <= e.region.x1 && y >= e.region.y0 && y <= e.region.y1;
                    count += frame.at(x, y) == color && inside != e.outside;
                }
            EXPECT_GE(count, e.atLeast) << "frame " << e.frame << ", material " << e.material;
            EXPECT_LE(count, e.atMost) << "frame " << e.frame << ", material " << e.material;
        }
    }
}

} // namespace
} // namespace granulix::tools::testing
