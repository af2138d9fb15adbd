// Composition root: the only place that knows every subsystem.
#include "GameMain.h"

#include <ostream>
#include <string>

#include "SummaryLine.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "scenes/LogoScene.h"
#include "scenes/UiScenes.h"

int runGame(const CommandLine& options, std::ostream& out) {
    engine::Time::reset();
    engine::Random::seed(options.seed);
    engine::World world;
    engine::UiSystem ui(world);
    engine::HeadlessBackend backend;
    engine::App app(world, backend);
    app.addSystem(&ui);

    UiScenes::Register(world, ui);
    world.loadSceneNow(LogoScene::kName);
    app.run(options.frames);

    SummaryLine summary;
    summary.add("frames", static_cast<long long>(app.framesRun()));
    summary.add("frame_us_median", app.medianFrameMicros());
    summary.add("scene", UiScenes::ActiveSceneName(world));
    if (const std::string page = UiScenes::CurrentPageName(); page.empty())
        summary.addNull("page");
    else
        summary.add("page", page);
    out << summary.str() << '\n';
    return 0;
}
