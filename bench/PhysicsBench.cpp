// Physics cost of the game's busiest moment: 300 rubble boxes raining onto a moving 50-tile tower.
#include "AllocCounter.h"
#include "engine/physics/PhysicsWorld.h"

#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <random>
#include <vector>

namespace {

using namespace engine;

void* countedBulletAlloc(std::size_t size) {
    bench::countAllocation();
    return std::malloc(size);
}
void bulletFree(void* memory) {
    std::free(memory);
}

/// Bullet allocates through malloc, out of sight of operator new; route it through the counter.
void countBulletAllocations() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(countedBulletAlloc, bulletFree);
        return true;
    }();
    (void)installed;
}

constexpr float kFrame = 1.0f / 60.0f;

/// A tower of kinematic tiles on a holder that spins and bobs like the game's, with rubble of random
/// sizes dropped from above onto it and the ground around it.
class RubbleScene {
public:
    static constexpr int kTiles = 50;
    static constexpr int kRubble = 300;
    static constexpr float kTileHeight = 0.1f;

    /// The rain falls on a square around (dropX, 0) reaching `spread` metres out along X and Z.
    explicit RubbleScene(float dropX = 0.0f, float spread = 1.5f) {
        countBulletAllocations();
        std::mt19937 random(7);
        std::uniform_real_distribution<float> offset(-0.2f, 0.2f), across(-spread, spread),
            height(6.0f, 25.0f), side(0.05f, 0.5f), turn(0.0f, 6.2831853f);
        m_world.createBody(box(BodyKind::Static, {0, -0.5f, 0}, {30, 0.5f, 30}, {1, 0, 0, 0}));
        for (int i = 0; i < kTiles; ++i) {
            m_tileOffsets.push_back({offset(random), (i + 0.5f) * kTileHeight, offset(random)});
            m_tiles.push_back(m_world.createBody(
                box(BodyKind::Kinematic, m_tileOffsets.back(), {0.5f, kTileHeight / 2, 0.5f}, {1, 0, 0, 0})));
        }
        for (int i = 0; i < kRubble; ++i)
            m_rubble.push_back(m_world.createBody(
                box(BodyKind::Dynamic, {dropX + across(random), height(random), across(random)},
                    {side(random), kTileHeight / 2, side(random)}, glm::angleAxis(turn(random), axis::up))));
    }

    /// One game frame of physics: the holder moves the tiles, then the world steps.
    void frame() {
        m_time += kFrame;
        const Quat spin = glm::angleAxis(glm::radians(31.25f * m_time), axis::up);
        const Vec3 holder(0, 0.3f * std::sin(m_time * 0.5f), 0);
        for (int i = 0; i < kTiles; ++i)
            m_world.setKinematicTarget(m_tiles[i], holder + spin * m_tileOffsets[i], spin);
        m_world.step(kFrame);
    }

    const PhysicsWorld& world() const { return m_world; }

    int sleepingBodies() const {
        return static_cast<int>(std::count_if(m_rubble.begin(), m_rubble.end(),
                                              [&](BodyId id) { return m_world.isSleeping(id); }));
    }

private:
    static BodyDesc box(BodyKind kind, Vec3 position, Vec3 halfExtents, Quat rotation) {
        BodyDesc desc;
        desc.kind = kind;
        desc.position = position;
        desc.halfExtents = halfExtents;
        desc.rotation = rotation;
        return desc;
    }

    PhysicsWorld m_world;
    std::vector<BodyId> m_tiles;
    std::vector<BodyId> m_rubble;
    std::vector<Vec3> m_tileOffsets;
    float m_time = 0.0f;
};

/// Times each frame on its own (Google Benchmark reports the mean; a step's cost is better told by
/// its median) and counts the allocations made inside the frames only.
void timeFrames(benchmark::State& state, RubbleScene& scene) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocCount();
        const Clock::time_point start = Clock::now();
        scene.frame();
        const Clock::time_point end = Clock::now();
        allocations += bench::allocCount() - before;
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p95_us"] = micros[micros.size() * 95 / 100];
    state.counters["max_us"] = micros.back();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(micros.size());
    state.counters["touching_pairs"] = static_cast<double>(scene.world().touchingPairCount());
    state.counters["sleeping"] = scene.sleepingBodies();
}

/// The first ten seconds after the drop: everything falls, lands and piles up.
void BM_PhysicsRubbleRainingOnMovingTower(benchmark::State& state) {
    RubbleScene scene;
    timeFrames(state, scene);
}
BENCHMARK(BM_PhysicsRubbleRainingOnMovingTower)->Iterations(600)->Unit(benchmark::kMicrosecond);

/// After the pile has settled: the tower keeps turning inside the resting rubble.
void BM_PhysicsRubbleSettledAroundMovingTower(benchmark::State& state) {
    RubbleScene scene;
    for (int i = 0; i < 900; ++i)
        scene.frame();
    timeFrames(state, scene);
}
BENCHMARK(BM_PhysicsRubbleSettledAroundMovingTower)->Iterations(600)->Unit(benchmark::kMicrosecond);

/// The same rubble scattered on the ground away from the tower: resting pieces fall asleep and cost
/// next to nothing. (Piled up, hundreds of thin boxes keep shifting and one island never sleeps.)
void BM_PhysicsRubbleScatteredAsleepBesideMovingTower(benchmark::State& state) {
    RubbleScene scene(15.0f, 10.0f);
    for (int i = 0; i < 900; ++i)
        scene.frame();
    timeFrames(state, scene);
}
BENCHMARK(BM_PhysicsRubbleScatteredAsleepBesideMovingTower)->Iterations(600)->Unit(benchmark::kMicrosecond);

/// Screen-touch rays straight down into the settled scene.
void BM_PhysicsRayCastIntoRubble(benchmark::State& state) {
    RubbleScene scene;
    for (int i = 0; i < 900; ++i)
        scene.frame();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-3.0f, 3.0f);
    std::uint64_t allocations = 0, hits = 0, rays = 0;
    for (auto _ : state) {
        const Vec3 origin(spread(random), 30, spread(random));
        const std::uint64_t before = bench::allocCount();
        const auto hit = scene.world().rayCast(origin, {0, -1, 0}, 100);
        allocations += bench::allocCount() - before;
        hits += hit.has_value();
        ++rays;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["allocs_per_ray"] = static_cast<double>(allocations) / static_cast<double>(rays);
    state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(rays);
}
BENCHMARK(BM_PhysicsRayCastIntoRubble);

} // namespace
