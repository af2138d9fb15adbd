// Composition root: the only place that knows every subsystem.
#include "GameMain.h"

#include <ostream>

#include "engine/runtime/App.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "SummaryLine.h"

int runGame(const CommandLine& options, std::ostream& out) {
    engine::Time::reset();
    engine::Random::seed(options.seed);
    engine::World world;
    engine::HeadlessBackend backend;
    engine::App app(world, backend);

    app.run(options.frames);

    SummaryLine summary;
    summary.add("frames", static_cast<long long>(app.framesRun()));
    summary.add("frame_us_median", app.medianFrameMicros());
    out << summary.str() << '\n';
    return 0;
}
