// Frame cost deep into a perfect combo, and how it scales with tower height apart from the combo:
// the whole game headless, one drop per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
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

/// Puts the moving tile `offset` beside the one below (0: exactly over it) and taps (the tap is
/// read in the next frame).
void drop(TheStack& stack, float offset = 0.0f) {
    engine::SceneNode* tile = stack.MovingTile();
    const int axis = stack.m_bIsMovingOnX ? 0 : 2;
    engine::Vec3 p = tile->localPosition();
    p[axis] = stack.m_vLastTilePosition[axis] + offset;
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
            drop(*stack);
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

/// The frame median over 20 drops at each of `heights` tiles, in one run. With `comboCap` > 0 every
/// (comboCap + 1)-th drop lands a little off (cut, rubble, the combo back to 0) and the perfect
/// drops between win the width back; with 0 every drop is perfect and the combo is the height.
/// Empty when the run did not start or ended early.
template <std::size_t N>
std::vector<float> mediansAtHeights(const std::array<int, N>& heights, int comboCap) {
    engine::MemoryPreferenceStore prefs;
    bench::StartedRun run(prefs);
    TheStack* stack = run.stack;
    if (!stack) return {};
    run.host.run(30);
    engine::App& app = run.host.app();
    // Past the perfect margin, well inside what the perfect drops after it win back.
    const float cut = 1.5f * stack->ERROR_MARGIN;
    std::vector<float> medians;
    std::vector<float> frames;
    for (int dropped = 0; medians.size() < N && !stack->Dead(); ++dropped) {
        const int height = heights[medians.size()];
        const bool measuring = dropped >= height;
        const bool offBeat = comboCap > 0 && dropped % (comboCap + 1) == 0;
        drop(*stack, offBeat ? (dropped % 2 ? cut : -cut) : 0.0f);
        for (int f = 0; f < kFramesPerDrop; ++f) {
            run.host.tick();
            if (measuring) frames.push_back(app.frameMicros().back());
        }
        if (measuring && frames.size() >= static_cast<std::size_t>(20 * kFramesPerDrop)) {
            medians.push_back(median(frames));
            frames.clear();
        }
    }
    if (medians.size() < N) medians.clear();
    return medians;
}

/// How a frame's cost grows with the tower's height, and with the combo on top of it: the same
/// heights played once with short combos (at most 6) and once with every drop perfect.
void BM_FrameScalingWithHeightAndCombo(benchmark::State& state) {
    constexpr std::array<int, 4> kHeights{25, 100, 200, 300};
    engine::Log::setEnabled(false);
    for (auto _ : state) {
        const std::vector<float> shortCombos = mediansAtHeights(kHeights, 6);
        const std::vector<float> perfect = mediansAtHeights(kHeights, 0);
        if (shortCombos.empty() || perfect.empty()) {
            state.SkipWithError("a run did not reach the last height");
            break;
        }
        std::printf("tiles   frame median, combo <= 6   frame median, combo = tiles   combo's share\n");
        for (std::size_t i = 0; i < kHeights.size(); ++i) {
            std::printf("%5d   %16.2f us   %21.2f us   %+11.2f us\n", kHeights[i], shortCombos[i], perfect[i],
                        perfect[i] - shortCombos[i]);
            const std::string at = std::to_string(kHeights[i]);
            state.counters["median_us_short_combo_" + at] = shortCombos[i];
            state.counters["median_us_combo_" + at] = perfect[i];
        }
        // Growth per 100 tiles between the lowest and the highest height: flat is 0.
        const float span = static_cast<float>(kHeights.back() - kHeights.front()) / 100.0f;
        const float heightSlope = (shortCombos.back() - shortCombos.front()) / span;
        const float comboSlope = (perfect.back() - perfect.front()) / span;
        std::printf(
            "per 100 tiles: %+.3f us with short combos, %+.3f us with the combo as long as the tower\n",
            heightSlope, comboSlope);
        state.counters["us_per_100_tiles"] = heightSlope;
        state.counters["us_per_100_combo"] = comboSlope;
    }
    engine::Log::setEnabled(true);
}
BENCHMARK(BM_FrameScalingWithHeightAndCombo)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
