// Composition root: the only place that knows every subsystem.
#include "GameMain.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "core/PlayerPrefs.h"
#include "engine/platform/DataPaths.h"
#include "engine/prefs/OpenPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "SummaryLine.h"

int runGame(const CommandLine& options, std::ostream& out) {
    engine::Time::reset();
    engine::Random::seed(options.seed);
    std::optional<std::filesystem::path> dataDirOverride;
    if (!options.dataDir.empty()) dataDirOverride = options.dataDir;
    const engine::DataPaths paths = engine::DataPaths::fromEnvironment("brickloft", dataDirOverride);
    std::unique_ptr<engine::PreferenceStore> prefs = engine::openPreferenceStore(paths.dataDir() / "prefs.sqlite3");
    PlayerPrefs::Install(prefs.get());

    engine::World world;
    engine::HeadlessBackend backend;
    engine::App app(world, backend);

    app.run(options.frames);

    SummaryLine summary;
    summary.add("frames", static_cast<long long>(app.framesRun()));
    summary.add("frame_us_median", app.medianFrameMicros());
    out << summary.str() << '\n';
    PlayerPrefs::Install(nullptr);
    return 0;
}
