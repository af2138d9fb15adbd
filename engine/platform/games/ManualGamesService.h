// A games service for tests: records every call; sign-ins end when the test says so.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/games/GamesService.h"

namespace engine {

/// Score reports and increments succeed at once (while signed in) and are recorded. A sign-in
/// waits until finishSignIn(), which raises its completion on another thread (joined before it
/// returns), as a platform SDK would.
class ManualGamesService : public GamesService {
public:
    struct Report {
        std::string id;
        std::int64_t value = 0;
    };

    void initialize(const GamesClientConfig&) override { ++initializeCalls; }
    void setDebugLog(bool enabled) override { debugLog = enabled; }
    void activate() override { active = true; }
    bool isAuthenticated() const override { return authenticated; }
    void authenticate(Done done) override;
    void silentSignIn(Done done) override;
    void signOut() override { authenticated = false; }
    void reportScore(const std::string& leaderboardId, std::int64_t score, Done done) override;
    void incrementAchievement(const std::string& achievementId, int steps, Done done) override;
    void setDefaultLeaderboardForUI(const std::string& leaderboardId) override {
        defaultLeaderboard = leaderboardId;
    }
    void showLeaderboardUI() override { ++leaderboardScreens; }
    void showAchievementsUI() override { ++achievementScreens; }

    /// Ends every sign-in still waiting; false when none waits.
    bool finishSignIn(bool success);
    std::size_t signInsWaiting() const { return m_waiting.size(); }

    int initializeCalls = 0;
    bool debugLog = false;
    bool active = false;
    bool authenticated = false;
    int interactiveSignIns = 0;
    int silentSignIns = 0;
    std::vector<Report> scores;
    std::vector<Report> achievements;
    std::string defaultLeaderboard;
    int leaderboardScreens = 0;
    int achievementScreens = 0;

private:
    std::vector<Done> m_waiting;
};

} // namespace engine
