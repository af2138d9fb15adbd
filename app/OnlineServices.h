// The online-service backends of the shipped game: web requests, the games service, the app
// services and the cross-promotion's as the desktop (or the browser) provides them, and the engine
// systems that drive them.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "GameBackends.h"
#include "services/ServicesPlatform.h"

namespace engine {
class Clipboard;
class Clock;
class EngineLoop;
class GamesService;
class PreferenceStore;
class ServerGamesService;
class UrlOpener;
class WebRequests;
} // namespace engine

/// Made before the game and kept until it is gone; its systems are added to the loop first in
/// the frame's opening stage (finished downloads, then the hand-over to the main thread).
class OnlineServices {
public:
    /// A recorded or replayed session's stand-in for the web requests, made on the platform's (or
    /// the given) service: the remote configuration and the promotion then use it.
    using SessionWeb = std::function<std::unique_ptr<engine::WebRequests>(engine::WebRequests& real)>;

    /// What the games service of the leaderboard server needs of the session being played.
    struct Session {
        /// Hands over the session's replay up to the end of the current frame (none: cannot be had).
        std::function<void(std::function<void(std::optional<std::string>)>)> replay;
        /// The session is a replay: nothing is sent to the server.
        bool replaying = false;
        /// The game's stored values (the services keep what a replay must start from there).
        engine::PreferenceStore* prefs = nullptr;
        /// Where the promotion keeps the pictures it fetched (none: fetched on every launch).
        std::filesystem::path cacheDir;
    };

    /// The backends `given` brings are used, the others made here. `windowed`: a window exists, so
    /// the system clipboard can be had. `clock` times the
    /// services' own threads and must outlive them. With --server the games service is the
    /// leaderboard server's, else the one on this machine.
    OnlineServices(const CommandLine& options, const std::filesystem::path& dataDir, bool windowed,
                   const GameBackends& given, const SessionWeb& sessionWeb, engine::Clock& clock,
                   const Session& session);
    ~OnlineServices();
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    void addTo(engine::EngineLoop& loop);
    void removeFrom(engine::EngineLoop& loop);
    /// What the game's service wrappers are installed on.
    const PW::ServicesPlatform& platform() const { return m_platform; }
    /// The web requests the services use (the curl service, or the one a test brought).
    engine::WebRequests& web() const;
    /// The leaderboard server's games service, or null without --server (or with a test's service).
    engine::ServerGamesService* server() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    PW::ServicesPlatform m_platform;
};
