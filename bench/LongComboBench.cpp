// Frame cost deep into a perfect combo: the whole game headless, every drop perfect, one per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "StartedRun.h"
#include "core/PlayerPrefs.h"
#include "engine/host/App.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/World.h"
#include "game/TheStack.h"

namespace {

/// A player who never misses: one perfect drop every `kFramesPerDrop` frames.
constexpr int kFramesPerDrop = 60;

float median(std::vector<float> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

float worst(const std::vector<float>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

/// Puts the moving tile exactly over the one below and taps (the tap is read in the next frame).
void perfectDrop(TheStack& stack) {
    engine::SceneNode* tile = stack.MovingTile();
    const int axis = stack.m_bIsMovingOnX ? 0 : 2;
    engine::Vec3 p = tile->localPosition();
    p[axis] = stack.m_vLastTilePosition[axis];
    tile->setLocalPosition(p);
    engine::Input::injectTap({0.5f * static_cast<float>(engine::Screen::width()),
                              0.3f * static_cast<float>(engine::Screen::height())});
}

/// Plays perfect drops up to the combo `state.range(0)`, then measures the frames of the next 20
/// drops (still perfect) at that depth.
void BM_FrameAtCombo(benchmark::State& state) {
    const int combo = static_cast<int>(state.range(0));
    engine::Log::setEnabled(false);
    engine::MemoryPreferenceStore prefs;
    for (auto _ : state) {
        bench::StartedRun run(prefs);
        GameHost& host = run.host;
        engine::World& world = host.world();
        TheStack* stack = run.stack;
        if (!stack) {
            state.SkipWithError("the run did not start");
            break;
        }
        host.run(30);
        engine::App& app = host.app();

        std::vector<float> frames;
        const int measuredDrops = 20;
        while (!stack->Dead() && stack->m_nCombo < combo + measuredDrops) {
            const bool measuring = stack->m_nCombo >= combo;
            perfectDrop(*stack);
            for (int f = 0; f < kFramesPerDrop; ++f) {
                host.tick();
                if (measuring) frames.push_back(app.frameMicros().back());
            }
        }
        state.counters["combo"] = stack->m_nCombo;
        state.counters["median_us"] = median(frames);
        state.counters["worst_us"] = worst(frames);
        state.counters["ticking"] = static_cast<double>(world.tickingCount());
    }
    engine::Log::setEnabled(true);
}
BENCHMARK(BM_FrameAtCombo)->Arg(100)->Arg(200)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
