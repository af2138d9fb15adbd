// The games service seen from the game: sign-in, scores and achievements that wait for a sign-in,
// and the leaderboard screen.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/GamesServiceLink.h"

namespace engine {
class GamesService;
}

namespace PW {

/// A plain object with one lazily made instance, main thread only. Scores and achievement steps
/// submitted while signed out wait in the pending maps, reduced to the best per identifier, and
/// are sent on the next successful sign-in. A screen asked for while signed out is opened after
/// the sign-in it starts. Sign-in completions arrive on the service's thread and are handed to the
/// main thread before OnSignInResult runs.
class PWGPGSHandler : public GamesServiceLink {
public:
    static PWGPGSHandler* Instance();
    /// Drops the instance (a new platform was installed; tests).
    static void ReleaseInstance();
    static bool HasInstance() { return static_cast<bool>(_instance); }

    bool Authenticating() const { return m_bAuthenticating; }
    bool Authenticated() const;
    const std::string& DefaultLeaderboardForUI() const { return m_sDefaultLeaderboardForUI; }
    void DefaultLeaderboardForUI(const std::string& id) { m_sDefaultLeaderboardForUI = id; }

    void Authenticate(bool bAuto);
    void TrySilentSignIn() override;
    void OnSignInResult(bool bSuccess);
    void ShowLeaderboardUI();
    void ShowAchievementsUI();
    void SetDefaultLeaderboardForUI(const std::string& sLeaderboardID) override;
    void SignOut();
    /// The name page on the player's current name (the settings bar's name button).
    void ChangePlayerName();

    void SubmitLeaderboard(const std::string& sLeaderID, int score) override;
    void AddPendingLeaderboard(const std::string& sLeaderID, int score);
    void SubmitPendingLeaderboards();
    void SubmitAchievement(const std::string& szAchievementID, int nPercent);
    void AddPendingAchievement(const std::string& szAchievementID, int nPercent);
    void SubmitPendingAchievements();
    void LazyInit();

    bool m_bAuthenticating = false;
    bool m_bSingedIn = false;
    std::string m_sDefaultLeaderboardForUI;
    std::optional<std::map<std::string, int>> m_leaderboardsPending;
    std::optional<std::map<std::string, int>> m_achievementsPending;
    bool m_bShowLeaderboardUI = false;
    bool m_bShowAchieUI = false;

    ~PWGPGSHandler() override = default;
    PWGPGSHandler(const PWGPGSHandler&) = delete;
    PWGPGSHandler& operator=(const PWGPGSHandler&) = delete;

private:
    PWGPGSHandler();
    /// The sign-in completion, handed to the main thread and to this instance only while it lives.
    std::function<void(bool)> SignInDone();

    static inline std::shared_ptr<PWGPGSHandler> _instance;
    static inline std::function<void(bool)> s_onScoreReported;
    static inline std::function<void(bool)> s_onAchievementIncremented;
    engine::GamesService* m_service;
};

} // namespace PW
