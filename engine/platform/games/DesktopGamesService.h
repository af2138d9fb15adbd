// The games service on this machine: a local player and a local leaderboard in SQLite.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/games/DesktopGamesSettings.h"
#include "engine/platform/games/GamesScreenPresenter.h"
#include "engine/platform/games/GamesService.h"
#include "engine/runtime/MainThreadInbox.h"
#include "engine/runtime/TaskThread.h"

namespace engine {

/// Every file access runs on the service's own thread, in the order of the calls, and every
/// completion is raised there. An interactive sign-in creates the local player; a silent one
/// succeeds only for a player who signed in before and has not signed out. Screens are handed to
/// the presenter through `uiThread` (drained on the main thread). Destruction joins the thread;
/// completions still waiting are dropped.
class DesktopGamesService : public GamesService {
public:
    /// `clock` times sign-ins and the service's thread (the wall clock unless given) and must
    /// outlive the service.
    DesktopGamesService(DesktopGamesSettings settings, GamesScreenPresenter& presenter,
                        std::shared_ptr<MainThreadInbox> uiThread, Clock& clock = RealClock::shared());
    ~DesktopGamesService() override;

    void initialize(const GamesClientConfig& config) override;
    void setDebugLog(bool enabled) override { m_debugLog = enabled; }
    void activate() override { m_active = true; }

    bool isAuthenticated() const override { return m_authenticated.load(); }
    void authenticate(Done done) override;
    void silentSignIn(Done done) override;
    void signOut() override;

    void reportScore(const std::string& leaderboardId, std::int64_t score, Done done) override;
    void incrementAchievement(const std::string& achievementId, int steps, Done done) override;

    void setDefaultLeaderboardForUI(const std::string& leaderboardId) override;
    void showLeaderboardUI() override;
    void showAchievementsUI() override;

    bool hasPlayerNames() const override { return true; }
    /// The local player's name on this machine's board, from the name page.
    void changePlayerName(Done done) override;

    /// Blocks until the service's thread has nothing left to do (tests, shutdown).
    bool waitIdle(TaskThread::Seconds timeout) const { return m_thread.waitIdle(timeout); }
    bool active() const { return m_active; }

private:
    /// On the service's thread: opens the file on first use; null when it cannot be had.
    LocalLeaderboard* board();
    void signIn(bool interactive, Done done);
    void debug(const std::string& line) const;

    DesktopGamesSettings m_settings;
    GamesScreenPresenter& m_presenter;
    std::shared_ptr<MainThreadInbox> m_uiThread;
    std::unique_ptr<LocalLeaderboard> m_board; ///< service thread only
    bool m_boardTried = false;                 ///< service thread only
    std::atomic<bool> m_authenticated{false};
    std::atomic<bool> m_debugLog{false};
    bool m_active = false;
    bool m_initialized = false;
    mutable std::mutex m_mutex;
    std::string m_defaultLeaderboard; ///< guarded by m_mutex
    std::string m_playerName;         ///< guarded by m_mutex
    TaskThread m_thread;              ///< last: stops before anything above goes away
};

} // namespace engine
