// Whole-game headless frames through the game host (UI, ads, Bullet, rendering, skeletons, particles):
// a bot playing 200 tiles, and the recorded 200-tile reference session replayed, so every build is
// measured on the same work.
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "BenchDataDir.h"
#include "GameHost.h"
#include "ReplayOptions.h"
#include "autoplay/AutoPlayer.h"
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

/// One run from the loaded scene to `target` placed tiles (or the end of the run), frame by frame. A
/// frame is quiet when nothing was created or destroyed in it or just before it: no tile placed
/// in this frame or the last (a placement makes rubble and rings, whose meshes and bodies are made
/// in the next frame), no rubble caught and no ring finished.
void runGame(benchmark::State& state, float botError, bool patientBot, int target) {
    btAlignedAllocSetCustom(countedBulletAlloc, bulletFree);
    engine::Log::setEnabled(false);
    engine::MemoryPreferenceStore prefs;
    constexpr int kMaxFrames = 60 * 60 * 10;

    for (auto _ : state) {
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

        std::vector<float> all, withRubble;
        std::uint64_t quietFrames = 0, quietAllocs = 0, allocs = 0;
        std::size_t rubbleMax = 0, bodiesMax = 0;
        int particlesMax = 0;
        int frames = 0, lastScore = -1;
        TheStack* stack = TheStack::instance.get();
        while (stack && !stack->Dead() && stack->Score() < target && frames < kMaxFrames) {
            const int score = stack->Score();
            const std::size_t nodesBefore = world.activeScene().rootCount();
            const std::uint64_t before = bench::allocCount();
            app.tick();
            const std::uint64_t made = bench::allocCount() - before;
            ++frames;
            allocs += made;
            const float us = app.frameMicros().back();
            all.push_back(us);
            const std::size_t rubble = rubbleAlive(world);
            if (rubble > 0) withRubble.push_back(us);
            rubbleMax = std::max(rubbleMax, rubble);
            bodiesMax = std::max(bodiesMax, physics.physicsWorld().bodyCount());
            particlesMax = std::max(particlesMax, particlesAlive(world));
            const bool placedBefore = lastScore != score;
            lastScore = score;
            if (!placedBefore && stack->Score() == score && world.activeScene().rootCount() == nodesBefore) {
                ++quietFrames;
                quietAllocs += made;
            }
        }
        state.counters["tiles"] = stack ? stack->Score() : 0;
        state.counters["frames"] = frames;
        state.counters["median_us"] = median(all);
        state.counters["p90_us"] = percentile(all, 0.9f);
        state.counters["median_us_rubble_alive"] = median(withRubble);
        state.counters["frames_rubble_alive"] = static_cast<double>(withRubble.size());
        state.counters["rubble_max"] = static_cast<double>(rubbleMax);
        state.counters["bodies_max"] = static_cast<double>(bodiesMax);
        state.counters["particles_max"] = particlesMax;
        state.counters["allocs_per_quiet_frame"] =
            quietFrames ? static_cast<double>(quietAllocs) / static_cast<double>(quietFrames) : 0;
        state.counters["quiet_frames"] = static_cast<double>(quietFrames);
        state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
        state.counters["allocs_per_tile"] =
            stack && stack->Score() ? static_cast<double>(allocs) / stack->Score() : 0;
    }
    engine::Log::setEnabled(true);
}
/// A patient, precise bot: long combos (many rings), few cuts, 200 tiles.
void BM_GameRun200Tiles(benchmark::State& state) {
    runGame(state, 0.0f, true, 200);
}
BENCHMARK(BM_GameRun200Tiles)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The reference session (bench/reference-200.replay: the patient, precise bot's 200 tiles, seed 1,
/// the ad networks' own timing), replayed frame by frame. The replay checks the game's state every
/// 300 frames against the recording: a build that plays differently is reported, not measured.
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
        std::vector<float> frames;
        frames.reserve(reference->frames);
        std::uint64_t allocs = 0;
        for (std::uint64_t f = 0; f < reference->frames; ++f) {
            const std::uint64_t before = bench::allocCount();
            if (!app.tick()) break;
            allocs += bench::allocCount() - before;
            frames.push_back(app.frameMicros().back());
        }
        if (host.endSession() != 0 ||
            host.replayPlayer()->verdict() != engine::ReplayPlayer::Verdict::Matched) {
            state.SkipWithError(
                ("the reference session no longer matches this build: " + host.replayPlayer()->problem())
                    .c_str());
            break;
        }
        const TheStack* stack = TheStack::instance.get();
        state.counters["tiles"] = stack ? stack->Score() : 0;
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["median_us"] = median(frames);
        state.counters["p99_us"] = percentile(frames, 0.99f);
        state.counters["allocs_per_frame"] =
            frames.empty() ? 0 : static_cast<double>(allocs) / static_cast<double>(frames.size());
    }
    engine::Log::setEnabled(true);
}
BENCHMARK(BM_GameReplayReference200)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The --autoplay default (sloppiness up to 0.1 of the width): many cuts and rubble, until the miss.
void BM_GameRunDefaultBot(benchmark::State& state) {
    runGame(state, 0.1f, false, 100000);
}
BENCHMARK(BM_GameRunDefaultBot)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
