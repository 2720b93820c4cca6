// The time machine: what recording costs a tick, what a recording weighs after minutes of busy play,
// and how long the timeline takes to show any kept moment.
#include "bench_scenes.h"

#include "session/replay.h"
#include "session/session.h"
#include "world/materials.h"
#include "world/rules.h"
#include "world/state_image.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace granulix::bench {
namespace {

constexpr uint64_t kTicksPerMinute = 2000; // the window's frame is 30 ms: 33.3 ticks a second

// A session on `world`'s field, as if opened from a file.
void openOn(Session& session, const World& world) {
    const std::vector<uint8_t> image = encodeState(world);
    session.openState(image);
}

// The busy field's ticks through a Session, with and without its recording: the difference is what
// recording costs. Runs of 641 ticks from the same field, so that each holds its ten keyframes.
void session_busy(benchmark::State& state) {
    constexpr int kTicksPerRun = 641;
    const std::vector<uint8_t> start = encodeState(*busyWorld());
    auto session = state.range(0) != 0
                       ? std::make_unique<Session>()
                       : std::make_unique<Session>(Session::Quiet{}, kSurfaceWidth, kSurfaceHeight);
    while (state.KeepRunningBatch(kTicksPerRun)) {
        state.PauseTiming();
        session->restart(start, 0);
        state.ResumeTiming();
        for (int i = 0; i < kTicksPerRun; ++i)
            session->frame();
    }
    state.counters["recorded_bytes_per_tick"] =
        static_cast<double>(session->recording().bytes()) / static_cast<double>(kTicksPerRun);
}

// Busy play: a full basin with a stroke every second, of sand, water, oil and fire in turn, the brush
// moving as a hand does; a tap of the right button for a cloud now and then. With `continuously`, the
// button is never let go between strokes.
void playBusily(Session& session, uint64_t ticks, bool continuously = false) {
    const int32_t materials[] = {kSand, kWater, kOil, kFire, kNapalm, kWater};
    for (uint64_t t = 0; t < ticks; ++t) {
        const uint64_t second = t / 33;
        const int phase = static_cast<int>(t % 33);
        if (phase == 0) {
            session.select(materials[second % 6]);
            session.setRadius(second % 2 == 0 ? 8 : 4);
            session.move(static_cast<int32_t>(20 + (second * 37) % 380),
                         static_cast<int32_t>(20 + (second * 53) % 120));
            session.press(second % 7 == 0);
        }
        if (session.isPainting()) {
            session.brush(30);
            session.move(session.world().mouseX + 3, session.world().mouseY + 1);
        }
        if (phase == 10 && !continuously) session.release();
        if (phase == 32 && continuously) session.release();
        session.frame();
    }
}

struct PlayedSession {
    std::unique_ptr<Session> session = std::make_unique<Session>();
    PlayedSession(uint64_t minutes) {
        openOn(*session, *basinWorld());
        playBusily(*session, minutes * kTicksPerMinute);
    }
};

// The session of `minutes` minutes of busy play, played once for all the timeline's benchmarks.
const Session& playedFor(uint64_t minutes) {
    static std::unique_ptr<PlayedSession> played;
    static uint64_t playedMinutes = 0;
    if (!played || playedMinutes != minutes) {
        played.reset();
        played = std::make_unique<PlayedSession>(minutes);
        playedMinutes = minutes;
    }
    return *played->session;
}

// Each iteration shows the moment `step` ticks on from the last (round the whole span kept) in one view;
// the worst and the median show are given as counters.
void showSpots(benchmark::State& state, const Session& session, uint64_t step) {
    Session view(Session::Quiet{}, kSurfaceWidth, kSurfaceHeight);
    const uint64_t first = session.earliest();
    const uint64_t span = session.position() - first;
    std::vector<double> seconds;
    uint64_t spot = 0;
    for (auto _ : state) {
        spot = (spot + step) % (span + 1);
        const auto began = std::chrono::steady_clock::now();
        if (!session.showAt(first + spot, view)) state.SkipWithError("a kept moment could not be shown");
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["worst_ms"] = seconds.empty() ? 0 : seconds.back() * 1e3;
    state.counters["median_ms"] = seconds.empty() ? 0 : seconds[seconds.size() / 2] * 1e3;
}

// Minutes of busy play, then the timeline shown at spots spread over all that is kept: each iteration
// is one seek. The memory, the keyframes and the minutes kept are given as counters too.
void timeline_seek(benchmark::State& state) {
    const Session& session = playedFor(static_cast<uint64_t>(state.range(0)));
    showSpots(state, session, 7919); // a prime step visits spots all over the timeline
    state.counters["recording_MB"] = static_cast<double>(session.recording().bytes()) / 1e6;
    state.counters["keyframes"] = static_cast<double>(session.recording().stretches().size());
    state.counters["kept_minutes"] =
        static_cast<double>(session.position() - session.earliest()) / kTicksPerMinute;
}

// The timeline dragged forward over ten minutes of busy play, a second's ticks a step: each moment goes
// on from the one shown before it, unless a keyframe lies between them.
void timeline_drag(benchmark::State& state) {
    showSpots(state, playedFor(10), kTicksPerMinute / 60);
}

// A minute of busy play, painting a third of the time or all of it: what a recording of it weighs as a
// file's contents (the first state and the inputs, keyframes left out), per minute.
void recording_minute(benchmark::State& state) {
    for (auto _ : state) {
        Session session;
        openOn(session, *basinWorld());
        const size_t before = session.recording().encode().size();
        playBusily(session, kTicksPerMinute, state.range(0) != 0);
        state.counters["inputs_KB_per_minute"] =
            static_cast<double>(session.recording().encode().size() - before) / 1e3;
    }
}

// The recording of minutes of busy play, replayed from its start as fast as the machine goes.
void replay_speed(benchmark::State& state) {
    const PlayedSession played(1);
    const std::vector<uint8_t> recording = played.session->recording().encode();
    uint64_t ticks = 0;
    for (auto _ : state) {
        Session session;
        Replay replay;
        if (!replay.open(recording, session).empty()) state.SkipWithError("the recording did not open");
        while (replay.playTick(session))
            ++ticks;
    }
    state.counters["ticks_per_second"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}

// What the rules add to every keyframe (world/rules.h): their bytes and the time to write them, beside
// the busy field's whole state image.
void session_keyframe_rules(benchmark::State& state) {
    const auto busy = busyWorld();
    const World& world = *busy;
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> rules = encodeRules(world);
        bytes = rules.size();
        benchmark::DoNotOptimize(rules.data());
    }
    state.counters["rules_bytes"] = static_cast<double>(bytes);
    state.counters["busy_image_bytes"] = static_cast<double>(encodeState(world).size());
}

BENCHMARK(session_busy)->Arg(0)->Arg(1)->ArgName("recording");
BENCHMARK(session_keyframe_rules);
BENCHMARK(timeline_seek)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(timeline_drag)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(timeline_seek)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(recording_minute)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("continuously")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(replay_speed)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
} // namespace granulix::bench
