// PWGPGSHandler: the two sign-in paths, their completion, the pending maps and the screens.
#include "services/PWGPGSHandler.h"

#include <algorithm>
#include <utility>

#include "engine/platform/games/GamesService.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "services/ServicesPlatform.h"

namespace PW {

// Parks scores and achievement steps while the player is signed out and sends them once a sign-in
// succeeds. Both sign-in paths end in OnSignInResult, which empties the two pending maps through
// the ordinary submit methods and then opens a screen that was waiting. The pending maps and the
// screen flags are main-thread state without locks, so completions reach them only through the
// inbox.
PWGPGSHandler* PWGPGSHandler::Instance() {
    if (!_instance) _instance.reset(new PWGPGSHandler());
    return _instance.get();
}

void PWGPGSHandler::ReleaseInstance() {
    _instance.reset();
}

// The service pointer is read once here, so an instance keeps its backend for life;
// ServicesPlatform::Install releases the instance so that the next Instance() call picks up the
// new one.
PWGPGSHandler::PWGPGSHandler() : m_service(ServicesPlatform::Current().games) {
    LazyInit();
    if (m_service) {
        m_service->initialize(engine::GamesClientConfig{});
        m_service->setDebugLog(true);
        m_service->activate();
    }
    engine::Log::info("PWGPGSHandler2");
}

bool PWGPGSHandler::Authenticated() const {
    // True implies a non-null m_service, which is why callers that have checked this use the
    // pointer without testing it again.
    return m_service && m_service->isAuthenticated();
}

std::function<void(bool)> PWGPGSHandler::SignInDone() {
    // A weak pointer, so a sign-in still under way neither keeps a released handler alive nor
    // calls into it; its result is then dropped.
    std::weak_ptr<PWGPGSHandler> self = _instance;
    return ServicesPlatform::HandOver(std::function<void(bool)>([self](bool ok) {
        if (const auto handler = self.lock()) handler->OnSignInResult(ok);
    }));
}

void PWGPGSHandler::Authenticate(bool bAuto) {
    if (Authenticated() || m_bAuthenticating) {
        engine::Log::warning("Ignoring repeated call to Authenticate().");
        return;
    }
    // An automatic request goes through only if Authenticate has not started an attempt before.
    // The flag records the attempt, not its success, so a failed first try also stops later
    // automatic ones, while a call with false still gets through.
    if (bAuto && m_bSingedIn) return;
    m_bAuthenticating = true;
    m_bSingedIn = true;
    if (m_service)
        m_service->authenticate(SignInDone());
    else
        SignInDone()(false); // no service on this platform: the sign-in fails like any other
}

void PWGPGSHandler::TrySilentSignIn() {
    if (m_bAuthenticating || Authenticated()) {
        engine::Log::warning("Ignoring repeated call to Authenticate().");
        return;
    }
    engine::Log::info("TrySilentSignIn");
    engine::Screen::setSleepTimeout(engine::Screen::kNeverSleep);
    if (m_service)
        m_service->silentSignIn(SignInDone());
    else
        SignInDone()(false);
}

void PWGPGSHandler::OnSignInResult(bool bSuccess) {
    // Cleared before anything else, so that a screen or submission below that finds the player
    // signed out can start a new sign-in.
    m_bAuthenticating = false;
    if (bSuccess) {
        engine::Log::info("Login successful!");
        SubmitPendingLeaderboards();
        SubmitPendingAchievements();
        // When both screens are waiting, the leaderboard wins.
        if (m_bShowLeaderboardUI)
            ShowLeaderboardUI();
        else if (m_bShowAchieUI)
            ShowAchievementsUI();
    } else {
        engine::Log::warning("Failed to sign in with Google Play Games.");
        m_bShowLeaderboardUI = false;
        m_bShowAchieUI = false;
    }
}

void PWGPGSHandler::ShowLeaderboardUI() {
    if (Authenticated()) {
        m_service->showLeaderboardUI();
        m_bShowLeaderboardUI = false;
    } else {
        Authenticate(false);
        // Setting the flag after Authenticate is early enough, because even an immediate failure
        // is posted to the inbox and runs at a later drain. If a sign-in was already running, the
        // call is ignored and the screen opens when that one succeeds.
        m_bShowLeaderboardUI = true;
    }
}

void PWGPGSHandler::ShowAchievementsUI() {
    if (Authenticated()) {
        m_bShowAchieUI = false;
        m_service->showAchievementsUI();
    } else {
        Authenticate(false);
        m_bShowAchieUI = true;
    }
}

void PWGPGSHandler::SetDefaultLeaderboardForUI(const std::string& sLeaderboardID) {
    if (m_service) m_service->setDefaultLeaderboardForUI(sLeaderboardID);
}

void PWGPGSHandler::ChangePlayerName() {
    if (m_service) m_service->changePlayerName(nullptr);
}

void PWGPGSHandler::SignOut() {
    if (m_service) m_service->signOut();
}

void PWGPGSHandler::SubmitLeaderboard(const std::string& sLeaderID, int score) {
    if (!Authenticated()) {
        engine::Log::warning("Dont login to google play services yet!!!");
        AddPendingLeaderboard(sLeaderID, score);
        return;
    }
    engine::Log::info("SubmitLeaderboard + " + sLeaderID + " " + std::to_string(score));
    // One shared callback that ignores the outcome, made on first use; a score the service rejects
    // is not parked again.
    if (!s_onScoreReported) s_onScoreReported = [](bool) {};
    m_service->reportScore(sLeaderID, static_cast<std::int64_t>(score), s_onScoreReported);
}

void PWGPGSHandler::AddPendingLeaderboard(const std::string& sLeaderID, int score) {
    LazyInit();
    auto [it, added] = m_leaderboardsPending->try_emplace(sLeaderID, score);
    // Keeps the higher score: with 120 waiting, 90 changes nothing and 150 replaces it.
    if (!added) it->second = std::max(it->second, score);
}

void PWGPGSHandler::SubmitPendingLeaderboards() {
    engine::Log::info("SubmitPendingLeaderboards");
    LazyInit();
    // Taken out first: a submission that finds the player signed out again parks itself anew.
    const std::map<std::string, int> pending = std::exchange(*m_leaderboardsPending, {});
    for (const auto& [id, score] : pending)
        SubmitLeaderboard(id, score);
}

void PWGPGSHandler::SubmitAchievement(const std::string& szAchievementID, int nPercent) {
    LazyInit();
    if (!Authenticated()) {
        engine::Log::warning("Dont login to google play services yet!!!");
        AddPendingAchievement(szAchievementID, nPercent);
        return;
    }
    if (!s_onAchievementIncremented) s_onAchievementIncremented = [](bool) {};
    m_service->incrementAchievement(szAchievementID, nPercent, s_onAchievementIncremented);
}

void PWGPGSHandler::AddPendingAchievement(const std::string& szAchievementID, int nPercent) {
    LazyInit();
    auto [it, added] = m_achievementsPending->try_emplace(szAchievementID, nPercent);
    if (!added) it->second = std::max(it->second, nPercent);
}

void PWGPGSHandler::SubmitPendingAchievements() {
    LazyInit();
    // Emptied before the loop for the same reason as the leaderboards: SubmitAchievement may
    // insert into the member map while this copy is being walked.
    const std::map<std::string, int> pending = std::exchange(*m_achievementsPending, {});
    for (const auto& [id, steps] : pending)
        SubmitAchievement(id, steps);
}

void PWGPGSHandler::LazyInit() {
    // Creates a map only where there is none, so repeated calls keep waiting entries; callers run
    // this before dereferencing the optionals.
    if (!m_leaderboardsPending) m_leaderboardsPending.emplace();
    if (!m_achievementsPending) m_achievementsPending.emplace();
}

} // namespace PW
