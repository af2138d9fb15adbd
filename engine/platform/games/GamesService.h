// The online games service: sign-in, score reports, achievements and their screens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

/// Client options; the defaults are what a game without saved games or friends lists asks for.
struct GamesClientConfig {
    bool savedGames = false;
    bool hidePopups = false;
};

/// Called from the main thread. Completions (`Done`) may arrive on any thread, also before the
/// call that started them has returned; whoever touches main-thread state from them hands over
/// first. The screens are drawn on the main thread by the service itself.
class GamesService {
public:
    using Done = std::function<void(bool success)>;

    virtual ~GamesService() = default;
    virtual void initialize(const GamesClientConfig& config) = 0;
    virtual void setDebugLog(bool enabled) = 0;
    /// Makes this service the one the game's social calls go to.
    virtual void activate() = 0;

    /// The local player is signed in.
    virtual bool isAuthenticated() const = 0;
    /// Sign-in that may ask the player.
    virtual void authenticate(Done done) = 0;
    /// Sign-in without any user interface: succeeds only for a player who signed in before.
    virtual void silentSignIn(Done done) = 0;
    virtual void signOut() = 0;

    /// The service keeps the best score per player itself.
    virtual void reportScore(const std::string& leaderboardId, std::int64_t score, Done done) = 0;
    virtual void incrementAchievement(const std::string& achievementId, int steps, Done done) = 0;

    virtual void setDefaultLeaderboardForUI(const std::string& leaderboardId) = 0;
    /// Opens the leaderboard screen on the default leaderboard; nothing while signed out.
    virtual void showLeaderboardUI() = 0;
    virtual void showAchievementsUI() = 0;

    /// A service on which players are known by a name they choose (a shared online board).
    virtual bool hasPlayerNames() const { return false; }
    /// Opens the name page on the current name and keeps what the player confirms; `done` says
    /// whether a name was changed. Nothing on a service without names.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): a service with names keeps it
    virtual void changePlayerName(Done done) {
        if (done) done(false);
    }
};

} // namespace engine
