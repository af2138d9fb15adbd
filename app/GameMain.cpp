// runGame: the game as the command line asks, through the one game host.
#include "GameMain.h"

#include <filesystem>
#include <optional>
#include <string>

#include "GameHost.h"
#include "InstanceLock.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/QuitSignals.h"

namespace {

/// Why a screenshot could not be written where asked, found before the run rather than after it.
std::string screenshotPathProblem(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    if (fs::is_directory(file, ec)) return path + " is a folder";
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
    return {};
}

/// SIGTERM and Ctrl-C end the run cleanly while it lasts (installed before any window opens).
struct QuitSignalsForTheRun {
    QuitSignalsForTheRun() { engine::QuitSignals::install(); }
    ~QuitSignalsForTheRun() { engine::QuitSignals::uninstall(); }
    QuitSignalsForTheRun(const QuitSignalsForTheRun&) = delete;
    QuitSignalsForTheRun& operator=(const QuitSignalsForTheRun&) = delete;
};

} // namespace

int runGame(const CommandLine& options, std::ostream& out) {
    const QuitSignalsForTheRun signals;
    // Held until the host has saved and closed everything.
    const std::optional<engine::DataDirLock> dataFolder =
        InstanceLock::claim(GameHost::DataPathsFor(options).dataDir());
    if (!dataFolder) return InstanceLock::kAlreadyRunningExitCode;
    if (!options.screenshot.empty()) {
        if (const std::string problem = screenshotPathProblem(options.screenshot); !problem.empty()) {
            engine::Log::playerError("brickloft: --screenshot: cannot write there: " + problem);
            return 1;
        }
    }
    GameHost host(options);
    return host.runAsAsked(out);
}
