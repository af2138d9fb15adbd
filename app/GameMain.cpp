// runGame: the game as the command line asks, through the one game host.
#include "GameMain.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "GameHost.h"
#include "InstanceLock.h"
#include "ReplayOptions.h"
#include "engine/prefs/StorageHealth.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayWriter.h"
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

int runGame(const CommandLine& given, std::ostream& out) {
    CommandLine options = given;
    GameHost::Session session;
    std::optional<engine::ReplayFile> replay;
    std::string error;
    if (!options.replay.empty()) {
        replay = engine::ReplayFile::load(options.replay, error);
        if (!replay || !ReplayOptions::apply(*replay, options, error)) {
            engine::Log::playerError("brickloft: cannot replay " + options.replay + ": " + error);
            return 2;
        }
        session.replay = &*replay;
    }
    const QuitSignalsForTheRun signals;
    // Held until the host has saved and closed everything. A replay without --data-dir plays in a
    // scratch folder of its own and leaves the player's folder alone.
    std::optional<engine::DataDirLock> dataFolder;
    if (!replay || !options.dataDir.empty()) {
        dataFolder = InstanceLock::claim(GameHost::DataPathsFor(options).dataDir());
        if (!dataFolder) return InstanceLock::kAlreadyRunningExitCode;
    }
    std::unique_ptr<engine::ReplayWriter> writer;
    if (!options.record.empty()) {
        writer = engine::ReplayWriter::open(options.record, error);
        if (!writer) {
            engine::Log::playerError("brickloft: cannot record to " + options.record + ": " + error);
            return 2;
        }
        session.record = writer.get();
    }
    if (!options.screenshot.empty()) {
        if (const std::string problem = screenshotPathProblem(options.screenshot); !problem.empty()) {
            engine::Log::playerError("brickloft: --screenshot: cannot write there: " + problem);
            return 1;
        }
    }
    engine::StorageHealth::resetLostChanges();
    int code = 0;
    {
        GameHost host(options, {}, session);
        code = host.runAsAsked(out);
    }
    // Counted once every store has closed and made its last attempt to save.
    const std::size_t lost = engine::StorageHealth::lostChanges();
    if (lost == 0 || code != 0) return code;
    engine::Log::playerError("brickloft: " + std::to_string(lost) +
                             " changes could not be saved; the warnings above say why");
    return kUnsavedChangesExitCode;
}
