// ManualGamesService: sign-in completions raised from a thread of their own.
#include "engine/platform/games/ManualGamesService.h"

#include <thread>

namespace engine {

// Sign-ins of either kind just count themselves and queue their completion, and finishSignIn()
// later answers the whole queue with one result. Score and achievement calls are answered before
// they return, with the signed-in state as their outcome.
void ManualGamesService::authenticate(Done done) {
    ++interactiveSignIns;
    m_waiting.push_back(std::move(done));
}

void ManualGamesService::silentSignIn(Done done) {
    ++silentSignIns;
    m_waiting.push_back(std::move(done));
}

bool ManualGamesService::finishSignIn(bool success) {
    if (m_waiting.empty()) return false;
    if (success) authenticated = true;
    // Taken out before the completions run, so one that asks to sign in again waits for the next
    // finishSignIn().
    std::vector<Done> waiting = std::move(m_waiting);
    m_waiting.clear();
    std::thread sdk([&waiting, success] {
        for (Done& d : waiting)
            if (d) d(success);
    });
    sdk.join();
    return true;
}

void ManualGamesService::reportScore(const std::string& leaderboardId, std::int64_t score, Done done) {
    if (authenticated) scores.push_back({leaderboardId, score});
    if (done) done(authenticated);
}

void ManualGamesService::incrementAchievement(const std::string& achievementId, int steps, Done done) {
    if (authenticated) achievements.push_back({achievementId, steps});
    if (done) done(authenticated);
}

} // namespace engine
