// Whole-game headless frames through the game host (UI, ads, Bullet, rendering, skeletons, particles):
// a bot playing 200 tiles, and the recorded 200-tile reference session replayed, so every build is
// measured on the same work.
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "BenchDataDir.h"
#include "GameHost.h"
#include "GameProcess.h"
#include "ReplayOptions.h"
#include "autoplay/AutoPlayer.h"
#include "core/PrefKeys.h"
#include "engine/host/App.h"
#include "engine/host/EngineLoop.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "game/TheStack.h"

namespace {

void* countedBulletAlloc(std::size_t size) {
    bench::countAllocation();
    return std::malloc(size);
}
void bulletFree(void* memory) {
    std::free(memory);
}

float median(std::vector<float> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

float percentile(std::vector<float> v, float p) {
    if (v.empty()) return 0;
    const auto k = static_cast<std::ptrdiff_t>(p * static_cast<float>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[static_cast<std::size_t>(k)];
}

int particlesAlive(engine::World& world) {
    int n = 0;
    for (const engine::ParticleEmitter* e : engine::ParticleEmitter::enabledEmitters())
        n += e->node()->world() == &world ? e->particleCount() : 0;
    return n;
}

std::size_t rubbleAlive(engine::World& world) {
    std::size_t n = 0;
    for (const auto& root : world.activeScene().roots())
        n += root->name() == "Rubble" ? 1 : 0;
    return n;
}

/// What one bot session measured, frame by frame.
struct SessionFigures {
    int tiles = 0;
    std::vector<float> all, withRubble;
    std::uint64_t quietFrames = 0, quietAllocs = 0, allocs = 0;
    std::size_t rubbleMax = 0, bodiesMax = 0;
    int particlesMax = 0;

    double meanUs() const {
        double sum = 0;
        for (float us : all)
            sum += us;
        return all.empty() ? 0 : sum / static_cast<double>(all.size());
    }
};

/// One run from the loaded scene to `target` placed tiles (or the end of the run), frame by frame, on
/// the stored values of `prefs`. A frame is quiet when nothing was created or destroyed in it or just
/// before it: no tile placed in this frame or the last (a placement makes rubble and rings, whose
/// meshes and bodies are made in the next frame), no rubble caught and no ring finished.
SessionFigures playSession(float botError, bool patientBot, int target, engine::PreferenceStore& prefs) {
    constexpr int kMaxFrames = 60 * 60 * 10;
    // The shipped game through its host, headless, on a store in memory; the bot plays.
    CommandLine options;
    options.headless = true;
    options.autoplay = true;
    options.autoplayError = botError;
    options.adLoadSeconds = 0.0f;
    bench::BenchDataDir data;
    options.dataDir = data.path();
    GameHost host(options, {.prefs = &prefs});
    host.addBotsIfAsked();
    engine::World& world = host.world();
    for (AutoPlayer* bot : world.findObjectsOfType<AutoPlayer>())
        bot->m_bWaitForPerfect = patientBot;
    host.run(240); // the logo, loading, set-up, the tower rising, the start tap
    engine::App& app = host.app();
    engine::PhysicsSystem& physics = host.loop().physics();

    SessionFigures f;
    f.all.reserve(kMaxFrames);
    f.withRubble.reserve(kMaxFrames);
    int frames = 0, lastScore = -1;
    TheStack* stack = TheStack::instance.get();
    while (stack && !stack->Dead() && stack->Score() < target && frames < kMaxFrames) {
        const int score = stack->Score();
        const std::size_t nodesBefore = world.activeScene().rootCount();
        const std::uint64_t before = bench::allocCount();
        app.tick();
        const std::uint64_t made = bench::allocCount() - before;
        ++frames;
        f.allocs += made;
        const float us = app.frameMicros().back();
        f.all.push_back(us);
        const std::size_t rubble = rubbleAlive(world);
        if (rubble > 0) f.withRubble.push_back(us);
        f.rubbleMax = std::max(f.rubbleMax, rubble);
        f.bodiesMax = std::max(f.bodiesMax, physics.physicsWorld().bodyCount());
        f.particlesMax = std::max(f.particlesMax, particlesAlive(world));
        const bool placedBefore = lastScore != score;
        lastScore = score;
        if (!placedBefore && stack->Score() == score && world.activeScene().rootCount() == nodesBefore) {
            ++f.quietFrames;
            f.quietAllocs += made;
        }
    }
    f.tiles = stack ? stack->Score() : 0;
    return f;
}

void runGame(benchmark::State& state, float botError, bool patientBot, int target) {
    btAlignedAllocSetCustom(countedBulletAlloc, bulletFree);
    engine::Log::setEnabled(false);
    engine::MemoryPreferenceStore prefs;

    for (auto _ : state) {
        const SessionFigures f = playSession(botError, patientBot, target, prefs);
        const auto frames = static_cast<double>(f.all.size());
        state.counters["tiles"] = f.tiles;
        state.counters["frames"] = frames;
        state.counters["median_us"] = median(f.all);
        state.counters["p90_us"] = percentile(f.all, 0.9f);
        state.counters["median_us_rubble_alive"] = median(f.withRubble);
        state.counters["frames_rubble_alive"] = static_cast<double>(f.withRubble.size());
        state.counters["rubble_max"] = static_cast<double>(f.rubbleMax);
        state.counters["bodies_max"] = static_cast<double>(f.bodiesMax);
        state.counters["particles_max"] = f.particlesMax;
        state.counters["allocs_per_quiet_frame"] =
            f.quietFrames ? static_cast<double>(f.quietAllocs) / static_cast<double>(f.quietFrames) : 0;
        state.counters["quiet_frames"] = static_cast<double>(f.quietFrames);
        state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(f.allocs) / frames : 0;
        state.counters["allocs_per_tile"] = f.tiles ? static_cast<double>(f.allocs) / f.tiles : 0;
    }
    engine::Log::setEnabled(true);
}
/// A patient, precise bot: long combos (many rings), few cuts, 200 tiles.
void BM_GameRun200Tiles(benchmark::State& state) {
    runGame(state, 0.0f, true, 200);
}
BENCHMARK(BM_GameRun200Tiles)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The same 200 tiles played from a balance of 0 coins and from one of 100,000: the coin counter's
/// longer text must cost no more per frame than a short one (the counter is rewritten and fitted to
/// its box at every coin that lands).
void BM_GameRunCoinBalance(benchmark::State& state) {
    btAlignedAllocSetCustom(countedBulletAlloc, bulletFree);
    engine::Log::setEnabled(false);
    for (auto _ : state) {
        engine::MemoryPreferenceStore poor, rich;
        rich.setInt(PrefKeys::COINS, 100000);
        const SessionFigures small = playSession(0.0f, true, 200, poor);
        const SessionFigures large = playSession(0.0f, true, 200, rich);
        const double ratio = small.meanUs() > 0 ? large.meanUs() / small.meanUs() : 0;
        state.counters["mean_us_balance_0"] = small.meanUs();
        state.counters["mean_us_balance_100k"] = large.meanUs();
        state.counters["p99_us_balance_0"] = percentile(small.all, 0.99f);
        state.counters["p99_us_balance_100k"] = percentile(large.all, 0.99f);
        state.counters["mean_ratio"] = ratio;
        std::printf("coin balance 0 -> 100,000: mean frame %.2f -> %.2f us (x%.3f), p99 %.2f -> %.2f us\n",
                    small.meanUs(), large.meanUs(), ratio, percentile(small.all, 0.99f),
                    percentile(large.all, 0.99f));
    }
    engine::Log::setEnabled(true);
}
BENCHMARK(BM_GameRunCoinBalance)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Figures of fresh game processes: the start to the first frame (headless, and in a window on
/// SDL's offscreen GL when that can be had) and the peak memory of the reference session replayed.
struct ProcessFigures {
    double firstFrameHeadlessMs = 0;
    double firstFrameWindowedMs = 0; ///< 0: no GL context here
    double replayPeakRssMiB = 0;
};

/// The median of `runs` one-frame runs: the time from the spawn to the summary line, which the game
/// prints straight after its last frame (an ordinary run ends its session at once).
double firstFrameMs(const std::vector<std::string>& flags, const std::vector<std::string>& env, int runs) {
    std::vector<float> times;
    for (int i = 0; i < runs; ++i) {
        bench::BenchDataDir data;
        std::vector<std::string> args = flags;
        args.insert(args.end(), {"--frames", "1", "--data-dir", data.path()});
        const bench::GameProcessRun run = bench::GameProcess::run(args, env);
        if (!run.ok) return 0;
        times.push_back(static_cast<float>(run.summaryMs));
    }
    return median(times);
}

ProcessFigures processFigures(const std::string& replayPath) {
    ProcessFigures f;
    constexpr int kRuns = 9;
    f.firstFrameHeadlessMs = firstFrameMs({"--headless"}, {}, kRuns);
    f.firstFrameWindowedMs = firstFrameMs({}, {"SDL_VIDEODRIVER=offscreen"}, kRuns);
    const bench::GameProcessRun replay = bench::GameProcess::run({"--headless", "--replay", replayPath});
    f.replayPeakRssMiB = replay.ok ? replay.peakRssMiB : 0;
    return f;
}

/// The reference session (bench/reference-200.replay: the patient, precise bot's 200 tiles, seed 1,
/// the ad networks' own timing), replayed frame by frame. The replay checks the game's state every
/// 300 frames against the recording: a build that plays differently is reported, not measured.
/// Beside each frame's whole cost it takes Bullet's own stepping of the same bodies in the same
/// frame, the floor under the frame. A frame is steady when nothing was created or destroyed in it
/// or just before it (as in runGame).
void BM_GameReplayReference200(benchmark::State& state) {
    btAlignedAllocSetCustom(countedBulletAlloc, bulletFree);
    engine::Log::setEnabled(false);
    std::string error;
    const std::string path = std::string(BRICKLOFT_SOURCE_DIR) + "/bench/reference-200.replay";
    const std::optional<engine::ReplayFile> reference = engine::ReplayFile::load(path, error);
    CommandLine options;
    options.headless = true;
    options.replay = path;
    if (!reference || !ReplayOptions::apply(*reference, options, error)) {
        state.SkipWithError(("cannot replay " + path + ": " + error).c_str());
        return;
    }
    for (auto _ : state) {
        engine::MemoryPreferenceStore prefs;
        GameHost host(options, {.prefs = &prefs}, {.replay = &*reference});
        host.addBotsIfAsked();
        engine::App& app = host.app();
        engine::World& world = host.world();
        const engine::PhysicsWorld& physics = host.loop().physics().physicsWorld();
        std::vector<float> frames, bullet, fullSteps, fullStepFrames;
        frames.reserve(reference->frames);
        bullet.reserve(reference->frames);
        fullSteps.reserve(reference->frames);
        fullStepFrames.reserve(reference->frames);
        std::uint64_t allocs = 0, steadyAllocs = 0, steadyFrames = 0;
        int lastScore = -1;
        for (std::uint64_t f = 0; f < reference->frames; ++f) {
            const TheStack* stack = TheStack::instance.get();
            const int score = stack ? stack->Score() : -1;
            const std::size_t nodesBefore = world.activeScene().rootCount();
            const std::uint64_t before = bench::allocCount();
            if (!app.tick()) break;
            const std::uint64_t made = bench::allocCount() - before;
            allocs += made;
            frames.push_back(app.frameMicros().back());
            bullet.push_back(physics.lastBulletMicros());
            if (!physics.lastStepCoasted()) {
                fullSteps.push_back(physics.lastBulletMicros());
                fullStepFrames.push_back(frames.back());
            }
            stack = TheStack::instance.get();
            const bool placedBefore = lastScore != score;
            lastScore = score;
            if (stack && !placedBefore && stack->Score() == score &&
                world.activeScene().rootCount() == nodesBefore) {
                ++steadyFrames;
                steadyAllocs += made;
            }
        }
        if (host.endSession() != 0 ||
            host.replayPlayer()->verdict() != engine::ReplayPlayer::Verdict::Matched) {
            state.SkipWithError(
                ("the reference session no longer matches this build: " + host.replayPlayer()->problem())
                    .c_str());
            break;
        }
        const TheStack* stack = TheStack::instance.get();
        const double frameMedian = median(frames), bulletMedian = median(bullet);
        // Frames with a body falling step Bullet in full; the others only coast (its broadphase).
        const double fullStepMedian = median(fullSteps), fullStepFrameMedian = median(fullStepFrames);
        const double fullStepRatio = fullStepMedian > 0 ? fullStepFrameMedian / fullStepMedian : 0;
        const double allocsPerSteady =
            steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0;
        const ProcessFigures processes = processFigures(path);
        state.counters["tiles"] = stack ? stack->Score() : 0;
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["median_us"] = frameMedian;
        state.counters["p99_us"] = percentile(frames, 0.99f);
        state.counters["longest_frame_us"] =
            frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
        state.counters["bullet_median_us"] = bulletMedian;
        state.counters["bullet_p99_us"] = percentile(bullet, 0.99f);
        state.counters["frame_over_bullet"] = bulletMedian > 0 ? frameMedian / bulletMedian : 0;
        state.counters["bullet_full_step_median_us"] = fullStepMedian;
        state.counters["frames_full_step"] = static_cast<double>(fullSteps.size());
        state.counters["frame_median_us_full_step"] = fullStepFrameMedian;
        state.counters["frame_over_full_bullet_step"] = fullStepRatio;
        state.counters["allocs_per_frame"] =
            frames.empty() ? 0 : static_cast<double>(allocs) / static_cast<double>(frames.size());
        state.counters["allocs_per_steady_frame"] = allocsPerSteady;
        state.counters["steady_frames"] = static_cast<double>(steadyFrames);
        state.counters["peak_rss_mib"] = processes.replayPeakRssMiB;
        state.counters["first_frame_headless_ms"] = processes.firstFrameHeadlessMs;
        state.counters["first_frame_windowed_ms"] = processes.firstFrameWindowedMs;
        std::printf(
            "reference session, %zu frames, %d tiles:\n"
            "  whole frame     median %8.2f us   p99 %8.2f us   longest %8.0f us\n"
            "  Bullet's step   median %8.2f us   p99 %8.2f us   frame / Bullet %.1f\n"
            "  full steps      %zu frames (the rest coast): Bullet median %.2f us, frame median %.2f us, "
            "frame / Bullet %.1f\n"
            "  allocations     %.4f per frame, %.4f per steady frame (%llu steady frames)\n"
            "  peak RSS        %.1f MiB (the replay in a process of its own)\n"
            "  first frame     %.1f ms headless, %.1f ms windowed (offscreen GL; 0: none)\n",
            frames.size(), stack ? stack->Score() : 0, frameMedian, percentile(frames, 0.99f),
            frames.empty() ? 0.0 : static_cast<double>(*std::max_element(frames.begin(), frames.end())),
            bulletMedian, percentile(bullet, 0.99f), bulletMedian > 0 ? frameMedian / bulletMedian : 0.0,
            fullSteps.size(), fullStepMedian, fullStepFrameMedian, fullStepRatio,
            frames.empty() ? 0.0 : static_cast<double>(allocs) / static_cast<double>(frames.size()),
            allocsPerSteady, static_cast<unsigned long long>(steadyFrames), processes.replayPeakRssMiB,
            processes.firstFrameHeadlessMs, processes.firstFrameWindowedMs);
    }
    engine::Log::setEnabled(true);
}
BENCHMARK(BM_GameReplayReference200)->Iterations(1)->Unit(benchmark::kMillisecond);

/// A long headless session in a process of its own (the default bot, seed 3, instant ad loads): its
/// peak memory after 10,000 frames and after 60,000. The same flags play the same frames, so the
/// difference is what the last 50,000 frames added.
void BM_GameSessionMemory60k(benchmark::State& state) {
    for (auto _ : state) {
        const auto peakAfter = [](int frames) {
            bench::BenchDataDir data;
            const bench::GameProcessRun run =
                bench::GameProcess::run({"--headless", "--autoplay", "--seed", "3", "--ad-load-seconds", "0",
                                         "--frames", std::to_string(frames), "--data-dir", data.path()});
            return run.ok ? run.peakRssMiB : 0.0;
        };
        const double first = peakAfter(10000), whole = peakAfter(60000);
        if (first <= 0 || whole <= 0) {
            state.SkipWithError("the game did not run to its end");
            break;
        }
        state.counters["peak_rss_10k_mib"] = first;
        state.counters["peak_rss_60k_mib"] = whole;
        state.counters["growth_mib"] = whole - first;
        std::printf(
            "60,000-frame headless session: peak RSS %.2f MiB (%.2f MiB after 10,000 frames, %+.2f MiB "
            "since)\n",
            whole, first, whole - first);
    }
}
BENCHMARK(BM_GameSessionMemory60k)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The --autoplay default (sloppiness up to 0.1 of the width): many cuts and rubble, until the miss.
void BM_GameRunDefaultBot(benchmark::State& state) {
    runGame(state, 0.1f, false, 100000);
}
BENCHMARK(BM_GameRunDefaultBot)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
