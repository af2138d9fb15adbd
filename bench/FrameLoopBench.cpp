// Frame-loop overhead: 1,000 nodes, each with a trivial updating component, headless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "SteadyFrames.h"
#include "engine/host/App.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace {

// Measures frame-loop cost on a world of 1,000 nodes whose components each do one small move per
// update. Ten warm-up frames run first, the shared steady-frame helper does the timed ticking, and
// the app's own frame times then give a median.
class Spinner : public engine::Behaviour<Spinner> {
public:
    float angle = 0;
    void update() override {
        angle += 90.0f * engine::Time::deltaTime();
        node()->setLocalPosition({angle, 0, 0});
    }
};

void BM_FrameLoop1000Nodes(benchmark::State& state) {
    engine::Time::reset();
    engine::World world;
    engine::HeadlessBackend backend;
    engine::App app(world, backend);
    for (int i = 0; i < 1000; ++i)
        world.createNode("n")->addComponent<Spinner>();
    app.run(10); // starts and list growth happen here
    bench::tickSteadyFrames(state, app);
    // Skips the ten warm-up times at the front, which needs frameMicros() to hold at least ten
    // entries.
    std::vector<float> samples(app.frameMicros().begin() + 10, app.frameMicros().end());
    if (!samples.empty()) {
        // A partial sort is enough to put the middle element in place.
        std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
        state.counters["median_us"] = samples[samples.size() / 2];
    }
}
BENCHMARK(BM_FrameLoop1000Nodes)->Iterations(20000);

} // namespace
