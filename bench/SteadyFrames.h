// The benchmark loop of a steady game frame: one App tick per iteration, with allocations counted.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocCounter.h"
#include "engine/host/App.h"

namespace bench {

/// Ticks `app` once per benchmark iteration and reports "allocs_per_frame" (heap allocations of
/// the measured frames divided by their number).
inline void tickSteadyFrames(benchmark::State& state, engine::App& app) {
    const std::uint64_t before = allocCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        app.tick();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocCount() - before) / static_cast<double>(frames) : 0;
}

} // namespace bench
