// The one assembly of the game: platform backends, the engine loop and the game on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "CommandLine.h"
#include "engine/platform/DataPaths.h"

namespace engine {
class App;
class AudioDevice;
class Backend;
class Clipboard;
class EngineLoop;
class GamesService;
class ParticleSystem;
class PreferenceStore;
class Renderer;
class SkeletonSystem;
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
struct CrossPromotionBackends;

/// What `brickloft` runs, and what every whole-game test and benchmark runs: they may swap the
/// platform backends below, never a part of the game. Construction sets the process's engine
/// state (time, random seed, input, screen) for a new run, opens the backends the options ask for,
/// makes the loop, puts the game on it and opens the logo scene.
class GameHost {
public:
    /// Platform backends a test or a benchmark brings; each null entry is made as the shipped game
    /// makes it. Not owned; each must outlive the host.
    struct Backends {
        /// Null: the SQLite file in the data directory (or --data-dir).
        engine::PreferenceStore* prefs = nullptr;
        /// Null: the game's own games-service handler on `games` (a test's recorder replaces it).
        PW::GamesServiceLink* gamesService = nullptr;
        /// Null: the local games service with its leaderboard file in the data directory.
        engine::GamesService* games = nullptr;
        /// Null: curl.
        engine::WebRequests* webRequests = nullptr;
        /// Null: xdg-open.
        engine::UrlOpener* urlOpener = nullptr;
        /// Null: the window system's clipboard (one held in memory without a window).
        engine::Clipboard* clipboard = nullptr;
        /// A window with its GL renderer (e.g. a screenshot test's); null: as the options say.
        engine::Window* window = nullptr;
        engine::Renderer* renderer = nullptr;
    };

    /// Where the options put the game's data and cache (the shipped game locks that data folder).
    static engine::DataPaths DataPathsFor(const CommandLine& options);

    explicit GameHost(const CommandLine& options);
    GameHost(const CommandLine& options, const Backends& backends);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    /// Adds the --autoplay bots (the tower player and the advert closer) if the options ask.
    void addBotsIfAsked();

    /// The frames the options ask for (a screenshot of the last one if asked), then the summary
    /// line on `out`. The exit code of the run: 0, also when a quit signal ended it; 1 when the
    /// screenshot asked for could not be taken (the reason goes to stderr).
    int runAsAsked(std::ostream& out);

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

    void openPrefs(engine::PreferenceStore* given);
    void openDisplay(const Backends& backends);

    CommandLine m_options;
    std::filesystem::path m_dataDir;
    std::unique_ptr<engine::PreferenceStore> m_ownedPrefs;
    engine::PreferenceStore* m_prefs = nullptr; ///< the store in use, owned or given
    std::unique_ptr<engine::AudioDevice> m_audio;
    std::unique_ptr<Display> m_display;
    engine::Window* m_window = nullptr;
    engine::Renderer* m_renderer = nullptr;
    std::unique_ptr<engine::Backend> m_backend;
    std::unique_ptr<LocalAdNetworks> m_ads;
    std::unique_ptr<OnlineServices> m_online;
    std::unique_ptr<CrossPromotionBackends> m_promotion;
    std::unique_ptr<engine::EngineLoop> m_loop;
    std::unique_ptr<engine::SkeletonSystem> m_skeletons;
    std::unique_ptr<engine::ParticleSystem> m_particles; ///< draws through the loop's render system
    std::unique_ptr<BrickloftGame> m_game;
};
