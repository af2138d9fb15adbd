// The one assembly of the game: platform backends, the engine loop and the game on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommandLine.h"
#include "GameBackends.h"
#include "engine/platform/DataPaths.h"
#include "engine/prefs/PreferenceValue.h"
#include "engine/runtime/FrameSystem.h"

namespace engine {
class App;
class AudioDevice;
class Backend;
class Clipboard;
class EngineLoop;
class GamesService;
class Haptics;
class ParticleSystem;
class PreferenceStore;
class Renderer;
class ReplayFile;
class ReplayPlayer;
class ReplayRecorder;
class ReplayWriter;
class SimulatedClock;
class UrlOpener;
class WebRequests;
class Window;
class World;
} // namespace engine

namespace PW {
class GamesServiceLink;
}

class BrickloftGame;
class OnlineServices;
struct LocalAdNetworks;

/// What `brickloft` runs, and what every whole-game test and benchmark runs: they may swap the
/// platform backends below, never a part of the game. Construction sets the process's engine
/// state (time, random seed, input, screen) for a new run, opens the backends the options ask for,
/// makes the loop, puts the game on it and opens the logo scene.
class GameHost {
public:
    /// Platform backends a test or a benchmark brings (null entries are made as the shipped game
    /// makes them); the online services read their part of the same record.
    using Backends = GameBackends;

    /// The game's preference store on `file`, merging by the game's rules when saving had to wait.
    static std::unique_ptr<engine::PreferenceStore> OpenPreferences(const std::filesystem::path& file);

    /// Where the options put the game's data and cache (the shipped game locks that data folder).
    static engine::DataPaths DataPathsFor(const CommandLine& options);

    /// A session to record or to play again (at most one of them). Not owned; each outlives the host.
    struct Session {
        /// Opened, not yet begun: the host writes the start, the frames and, at endSession, the end.
        engine::ReplayWriter* record = nullptr;
        /// Read and checked (ReplayOptions::apply has set the options from it). The stored values
        /// start as recorded, in a store in memory unless Backends brings one (which is cleared).
        const engine::ReplayFile* replay = nullptr;
    };

    explicit GameHost(const CommandLine& options);
    GameHost(const CommandLine& options, const Backends& backends);
    GameHost(const CommandLine& options, const Backends& backends, const Session& session);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    /// Adds the --autoplay bots (the tower player and the advert closer) if the options ask.
    void addBotsIfAsked();

    /// The frames the options ask for (a screenshot of the last one if asked), the end of the
    /// session, then the summary line on `out`. The exit code of the run: 0, also when a quit
    /// signal ended it; 1 when the screenshot asked for could not be taken, a replay did not go as
    /// recorded or a recording could not be written (the reason goes to stderr, and a recording
    /// says where it is).
    int runAsAsked(std::ostream& out);

    /// Ends the session: a recording writes its end, a replay compares its end and says on stderr
    /// how it went. Once (later calls return 0); the destructor ends a session nobody ended. 0, or
    /// 1 for a replay that did not go as recorded or a recording that could not be written.
    int endSession();
    /// The replay being played, or null.
    const engine::ReplayPlayer* replayPlayer() const { return m_player.get(); }
    /// Where the session's replay is being written, or "" when none is.
    std::string recordingPath() const;
    /// The session's replay as it stands at the end of the frame being played, handed to `done`
    /// at the next frame boundary (every session but a replay is recorded, in memory at least);
    /// none during a replay or when the session outgrew what is kept.
    void requestSessionReplay(std::function<void(std::optional<std::string>)> done);
    /// The online services the host made (the leaderboard server's games service among them).
    OnlineServices& online() { return *m_online; }

    /// One JSON line with the run's figures; scripts read its keys, so they stay stable.
    std::string summary();

    bool tick();
    std::uint64_t run(std::uint64_t frames);

    engine::EngineLoop& loop() { return *m_loop; }
    engine::World& world();
    engine::App& app();
    const CommandLine& options() const { return m_options; }

private:
    struct Display;

    int runFrames(std::ostream& out);
    void openPrefs(engine::PreferenceStore* given);
    void startFromRecordedPrefs(const engine::ReplayFile& replay);
    void openDisplay(const Backends& backends, std::optional<std::pair<int, int>> size);
    /// The backend the loop runs on: the platform's, or a recorder or player in front of it.
    engine::Backend& sessionBackend(const Session& session);
    /// The stand-in web requests of a recorded or replayed session (empty for other sessions).
    std::function<std::unique_ptr<engine::WebRequests>(engine::WebRequests&)>
    sessionWeb(const Session& session);
    const char* replayVerdictName() const;
    /// Makes an engine system, adds it to the loop and keeps it until the loop goes: a system the
    /// platform brings is this one line where the loop is made.
    template <class System, class... Args> System& addSystem(Args&&... args) {
        auto system = std::make_unique<System>(std::forward<Args>(args)...);
        System& added = *system;
        keepSystem(std::move(system));
        return added;
    }
    void keepSystem(std::unique_ptr<engine::FrameSystem> system);
    /// The stored values a replay starts from and checks at its end.
    engine::PreferenceEntries storedValuesOfPlay() const;

    CommandLine m_options;
    std::filesystem::path m_scratchDir; ///< a replay's data folder of its own, removed at the end
    std::filesystem::path m_dataDir;
    std::unique_ptr<engine::PreferenceStore> m_ownedPrefs;
    engine::PreferenceStore* m_prefs = nullptr; ///< the store in use, owned or given
    std::unique_ptr<engine::AudioDevice> m_audio;
    std::unique_ptr<Display> m_display;
    engine::Window* m_window = nullptr;
    engine::Renderer* m_renderer = nullptr;
    std::unique_ptr<engine::Backend> m_ownedBackend;
    std::unique_ptr<engine::Haptics> m_ownedHaptics;
    engine::Backend* m_backend = nullptr;                 ///< the backend in use, owned or given
    engine::ReplayWriter* m_writer = nullptr;             ///< the --record file's writer
    std::unique_ptr<engine::ReplayWriter> m_memoryWriter; ///< the session in memory, without --record
    std::unique_ptr<engine::ReplayRecorder> m_recorder;
    std::unique_ptr<engine::ReplayPlayer> m_player;
    bool m_sessionEnded = false;
    /// The game's clock for timers off the frame loop: headless runs, recordings and replays give
    /// it to the ad networks and the online services.
    std::unique_ptr<engine::SimulatedClock> m_clock;
    std::unique_ptr<LocalAdNetworks> m_ads;
    std::unique_ptr<OnlineServices> m_online;
    std::unique_ptr<engine::EngineLoop> m_loop;
    /// The engine systems the host adds to the loop, in the order added; removed in reverse before
    /// the loop goes (the particles draw through its render system).
    std::vector<std::unique_ptr<engine::FrameSystem>> m_systems;
    std::unique_ptr<BrickloftGame> m_game;
};
