// Frame cost against the number of reward coins in flight: the whole game headless, a run started,
// then one payment of N coins; the frames while all N are up are measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "StartedRun.h"
#include "engine/host/App.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "game/TheStack.h"

namespace {

float median(std::vector<float> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

/// The median frame while `coins` coins fly (from when the last one has appeared, half a second
/// after the payment, until the first could land), or a negative value if the run did not start.
float frameWithCoinsInFlight(int coins) {
    engine::MemoryPreferenceStore prefs;
    bench::StartedRun run(prefs);
    GameHost& host = run.host;
    TheStack* stack = run.stack;
    if (!stack) return -1;
    host.run(30);
    // Several rounds so each count is measured over a few hundred frames; the run keeps going
    // (the tile swings, nothing is dropped: the tower may sink, which does not end the payment).
    std::vector<float> frames;
    for (int round = 0; round < 4 && !stack->Dead(); ++round) {
        stack->GiveCoins(engine::Vec3(0), coins);
        for (int f = 0; f < 4 * 60; ++f) {
            host.tick();
            if (f >= 35 && f < 95) frames.push_back(host.app().frameMicros().back());
        }
    }
    return median(frames);
}

/// One table: the frame with 0, 10, 20 and 40 coins up, and the cost of each coin over none.
void BM_CoinsInFlightScaling(benchmark::State& state) {
    engine::Log::setEnabled(false);
    for (auto _ : state) {
        const int counts[] = {0, 10, 20, 40};
        float base = 0;
        std::printf("coins in flight   frame median   per coin over none\n");
        for (const int n : counts) {
            const float us = frameWithCoinsInFlight(n);
            if (us < 0) {
                state.SkipWithError("the run did not start");
                break;
            }
            if (n == 0) base = us;
            const float perCoin = n > 0 ? (us - base) / static_cast<float>(n) : 0.0f;
            std::printf("%15d   %9.2f us   %9.3f us\n", n, us, perCoin);
            state.counters["median_us_" + std::to_string(n)] = us;
            if (n > 0) state.counters["us_per_coin_" + std::to_string(n)] = perCoin;
        }
    }
    engine::Log::setEnabled(true);
}
BENCHMARK(BM_CoinsInFlightScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
